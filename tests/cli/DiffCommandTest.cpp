#include "cli/CliRun.h"
#include "support/ImageTestSupport.h"
#include "update/core/SentCopies.h"
#include <gtest/gtest.h>

using namespace ImageTest;

namespace {

// Two configurations side by side, with their images built.
struct Pair {
    QTemporaryDir dir;
    QString a = dir.filePath("A"), b = dir.filePath("B");

    Pair()
    {
        for (const QString& folder : {a, b}) {
            QDir().mkpath(ConfigurationPaths(folder).imageFolder());
            ::writeParGenFile(ConfigurationPaths(folder).communicationFile(), defaultCommunicationSettings());
            writeExampleCatalog(folder);
            writeTestFile(ConfigurationPaths(folder).accessFile(), accessFileXml({exampleVariable()}));
        }
    }
    static void build(const QString& folder)
    {
        ProgramState state;
        state.configurationFolder = folder;
        Image::DeviceImage image;
        ASSERT_TRUE(Image::buildAndWriteImages(image, state, u'.').ok);
    }
};

struct ExitCase {
    const char* name;
    std::function<QStringList(Pair&)> args; // after changing what the case changes
    int status;
    QByteArray out;
    QByteArray errStart;
};

TEST(DiffCommand, ExitsAsDiffDoes)
{
    const ExitCase cases[] = {
        {"equal",
            [](Pair& p) {
                return QStringList{"diff", p.a, p.b};
            },
            0, "", ""},
        {"different",
            [](Pair& p) {
                writeTestFile(ConfigurationPaths(p.b).accessFile(), accessFileXml({With(exampleVariable(), {{"Time", "750"}})}));
                return QStringList{"diff", p.a, p.b};
            },
            1, "variable LD0/MMXU1.TotW.mag.f: Time: 500 -> 750\n", ""},
        {"csv, the format as a separate argument",
            [](Pair& p) {
                CommunicationSettings set = defaultCommunicationSettings();
                set["IEC61850_Client_VLAN"] = "12";
                ::writeParGenFile(ConfigurationPaths(p.b).communicationFile(), set);
                return QStringList{"diff", "--format", "csv", p.a, p.b};
            },
            1, "part,item,change,field,old,new\nsetting,IEC61850_Client_VLAN,changed,,0,12\n", ""},
        {"csv of equal configurations",
            [](Pair& p) {
                return QStringList{"diff", "--format=csv", p.a, p.b};
            },
            0, "part,item,change,field,old,new\n", ""},
        {"missing configuration",
            [](Pair& p) {
                return QStringList{"diff", p.a, p.dir.filePath("none")};
            },
            2, "", "swquelmor-cli diff: "},
        {"unreadable access file",
            [](Pair& p) {
                writeTestFile(ConfigurationPaths(p.b).accessFile(), "<IEC_68850_Client>");
                return QStringList{"diff", p.a, p.b};
            },
            2, "", "swquelmor-cli diff: "},
        {"unknown format",
            [](Pair& p) {
                return QStringList{"diff", "--format=xml", p.a, p.b};
            },
            2, "", "usage: "},
        {"one configuration only",
            [](Pair& p) {
                return QStringList{"diff", p.a};
            },
            2, "", "usage: "},
        {"nothing sent yet",
            [](Pair& p) {
                return QStringList{"diff", "--sent", p.a};
            },
            2, "", "swquelmor-cli diff: Nothing has been sent from "},
        {"images differing in one field",
            [](Pair& p) {
                writeTestFile(
                    ConfigurationPaths(p.b).accessFile(), accessFileXml({With(exampleVariable(), {{"Position", "16"}})}));
                Pair::build(p.a);
                Pair::build(p.b);
                return QStringList{"diff", "--images", ConfigurationPaths(p.a).bank2File(), ConfigurationPaths(p.b).bank2File()};
            },
            1, "image Variable 1: position: 10 -> 16\n", ""},
        {"images of two configurations",
            [](Pair& p) {
                Pair::build(p.a);
                Pair::build(p.b);
                return QStringList{"diff", "--images", p.a, p.b};
            },
            0, "", ""},
        {"images of two kinds",
            [](Pair& p) {
                Pair::build(p.a);
                return QStringList{"diff", "--images", ConfigurationPaths(p.a).bank1File(), ConfigurationPaths(p.a).bank2File()};
            },
            2, "", "swquelmor-cli diff: "},
        {"image missing",
            [](Pair& p) {
                return QStringList{"diff", "--images", p.a, p.b};
            },
            2, "", "swquelmor-cli diff: "},
    };
    for (const ExitCase& c : cases) {
        SCOPED_TRACE(c.name);
        Pair p;
        const CliRun run = runCli(c.args(p));
        EXPECT_EQ(run.status, c.status) << run.Err.toStdString();
        EXPECT_EQ(run.out, c.out);
        EXPECT_TRUE(run.Err.startsWith(c.errStart)) << run.Err.toStdString();
    }
}

// diff --sent compares with the copy of the last run that ended with exit code 0.
TEST(DiffCommand, SentComparesWithTheLastCopy)
{
    Pair p;
    Pair::build(p.a);
    const ConfigurationPaths a(p.a);
    SentFiles files;
    ASSERT_TRUE(takeSentFiles(a, files).ok);
    files.started = QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5));
    ASSERT_TRUE(keepSentCopy(a, files, "exit code 0").ok);

    CliRun run = runCli({"diff", "--sent", p.a});
    EXPECT_EQ(run.status, 0) << run.Err.toStdString();
    EXPECT_EQ(run.out, "");

    writeTestFile(joinPath(a.catalogFolder(), "Relay.cid"), "<SCL/>");
    writeTestFile(a.accessFile(), accessFileXml({}));
    run = runCli({"diff", "--sent", p.a});
    EXPECT_EQ(run.status, 1) << run.Err.toStdString();
    EXPECT_EQ(run.out, "catalog file Relay.cid: added\nvariable LD0/MMXU1.TotW.mag.f: removed\n");

    // The copy's images against those built now.
    run = runCli({"diff", "--sent", "--images", p.a});
    EXPECT_EQ(run.status, 0) << run.Err.toStdString();
    Pair::build(p.a);
    run = runCli({"diff", "--images", "--sent", p.a});
    EXPECT_EQ(run.status, 1) << run.Err.toStdString();
    EXPECT_TRUE(run.out.startsWith("image bank2.bin Header: nVariable: 1 -> 0\n")) << run.out.toStdString();

    // The copy itself can be named as a configuration: its catalog is the one recorded.
    run = runCli({"diff", sentCopyFolders(a).last(), p.b});
    EXPECT_EQ(run.status, 0) << run.out.toStdString() << run.Err.toStdString();
}

} // namespace
