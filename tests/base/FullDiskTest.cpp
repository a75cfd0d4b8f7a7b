// Run under Wine by tests/base/run-full-disk, with the size of every file the process writes
// capped by the shell (ulimit -f): the Linux kernel under Wine refuses the bytes beyond the cap,
// as a full disk refuses them, and Windows' calls report the failure.
#include "base/Files.h"
#include "base/TextTable.h"
#include "support/TestSupport.h"
#include <gtest/gtest.h>

namespace {

// The cap the runner set, in bytes; every write here is larger.
qint64 diskRoom() { return qEnvironmentVariableIntValue("SWQ_DISK_ROOM"); }

} // namespace

TEST(FullDisk, RunsWithTheDiskCapped) { ASSERT_GT(diskRoom(), 0) << "run through run-full-disk"; }

TEST(FullDisk, FailedReplaceKeepsTheOldFileAndLeavesNoTemporary)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("IEC_61850_Client.xml");
    writeTestFile(path, "old");
    const Result result = writeFileAtomically(path, QByteArray(int(4 * diskRoom()), 'n'));
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(englishMessage(result).startsWith("Cannot write " + QDir::toNativeSeparators(path) + ": "))
        << englishMessage(result).toStdString();
    EXPECT_EQ(readTestFile(path), "old");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"IEC_61850_Client.xml"});

    // What fits still replaces the file.
    ASSERT_TRUE(writeFileAtomically(path, "new").ok);
    EXPECT_EQ(readTestFile(path), "new");
}

TEST(FullDisk, ImagesAreReplacedTogetherOrNotAtAll)
{
    QTemporaryDir dir;
    const QString first = dir.filePath("bank1.bin"), second = dir.filePath("bank2.bin");
    writeTestFile(first, "old first");
    writeTestFile(second, "old second");
    const FileContents files[] = {{first, QByteArray(int(diskRoom() / 2), '1')}, {second, QByteArray(int(4 * diskRoom()), '2')}};
    EXPECT_FALSE(writeFilesAtomically(files).ok);
    EXPECT_EQ(readTestFile(first), "old first");
    EXPECT_EQ(readTestFile(second), "old second");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList({"bank1.bin", "bank2.bin"}));
}
