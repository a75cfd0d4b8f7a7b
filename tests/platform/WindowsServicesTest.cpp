#include "platform/Platform.h"
#include "platform/SystemServices.h"
#include "support/TestSupport.h"
#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

// The system's ICMP service, as the reachability check uses it, against the loopback address
// only (Wine answers through the host's loopback).
TEST(IcmpEchoWindows, LoopbackAnswers)
{
    const auto echo = makeSystemIcmpEcho();
    for (const char* address : {"127.0.0.1", "127.000.000.001"}) {
        SCOPED_TRACE(address);
        const IcmpEcho::Reply reply = echo->echo(QString::fromLatin1(address));
        EXPECT_EQ(reply.result, IcmpEcho::EchoStatus::Answered) << reply.error.toStdString();
    }
}

TEST(IcmpEchoWindows, AddressThatIsNotNumericIsAnErrorWithoutLookUp)
{
    const auto echo = makeSystemIcmpEcho();
    for (const char* text : {"127.0.0.300", "localhost", "127.0.1", ""}) {
        SCOPED_TRACE(text);
        const IcmpEcho::Reply reply = echo->echo(QString::fromLatin1(text));
        EXPECT_EQ(reply.result, IcmpEcho::EchoStatus::Error);
        EXPECT_TRUE(reply.error.contains("not a numeric IPv4 address")) << reply.error.toStdString();
    }
}

// A configuration sent to the recycle bin is gone from its place, or, where the system takes
// nothing, stays whole: never half moved.
TEST(SystemTrashWindows, ConfigurationGoesWholeOrStays)
{
    QTemporaryDir dir;
    const QString configuration = dir.filePath("Plant");
    ASSERT_TRUE(QDir().mkpath(configuration + "/ICD_Catalog"));
    writeTestFile(configuration + "/IEC_61850_Client.xml", "access");
    writeTestFile(configuration + "/ICD_Catalog/relay.cid", "scl");

    const bool moved = makeSystemTrash()->moveToTrash(configuration);
    if (moved) {
        EXPECT_FALSE(QFileInfo::exists(configuration));
    } else {
        EXPECT_EQ(readTestFile(configuration + "/IEC_61850_Client.xml"), "access");
        EXPECT_EQ(readTestFile(configuration + "/ICD_Catalog/relay.cid"), "scl");
    }
    RecordProperty("moved to the recycle bin", moved ? "yes" : "no");
}
