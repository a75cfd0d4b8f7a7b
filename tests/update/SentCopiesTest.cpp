#include "base/TextNumbers.h"
#include "base/TextTable.h"
#include "configuration/core/ConfigurationFolders.h"
#include "configuration/core/ConfigurationLock.h"
#include "support/ImageTestSupport.h"
#include "update/core/SentCopies.h"
#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace ImageTest;

namespace {

const QDateTime firstRun(QDate(2026, 3, 4), QTime(10, 20, 30));

// A configuration with both files, a catalog and built images.
struct Sent : Project {
    Sent()
    {
        p().writeParGenFile(defaultCommunicationSettings());
        p().writeAccess(accessFileXml({exampleVariable()}, dataSet(exampleDataSet(), exampleMembers())));
        build();
    }
    const Project& p() const { return *this; }
    void build() const
    {
        Image::DeviceImage image;
        ASSERT_TRUE(Image::buildAndWriteImages(image, state, u'.').ok);
    }
    SentFiles take(const QDateTime& started = firstRun) const
    {
        SentFiles files;
        EXPECT_TRUE(takeSentFiles(paths(), files).ok);
        files.started = started;
        files.address = "127.0.0.1";
        files.option = 2;
        return files;
    }
    void keep(const QDateTime& started = firstRun, int most = keptSentRuns) const
    {
        ASSERT_TRUE(keepSentCopy(paths(), take(started), "exit code 0", most).ok);
    }
    QStringList copyNames() const
    {
        QStringList names;
        for (const QString& folder : sentCopyFolders(paths()))
            names << QFileInfo(folder).fileName();
        return names;
    }
};

TEST(SentCopies, ACopyHoldsWhatWasSentAndItsRecord)
{
    Sent s;
    s.keep();
    ASSERT_EQ(s.copyNames(), QStringList{"2026-03-04_10-20-30"});
    const ConfigurationPaths copy(sentCopyFolders(s.paths()).first());
    for (const auto& [original, kept] :
        {std::pair{s.paths().communicationFile(), copy.communicationFile()}, {s.paths().accessFile(), copy.accessFile()},
            {s.paths().bank1File(), copy.bank1File()}, {s.paths().bank2File(), copy.bank2File()}}) {
        SCOPED_TRACE(kept.toStdString());
        EXPECT_EQ(readTestFile(kept), readTestFile(original));
    }
    SentCopy read;
    ASSERT_TRUE(readSentCopy(copy.folder(), read).ok);
    EXPECT_EQ(read.started, firstRun);
    EXPECT_EQ(read.outcome, "exit code 0");
    EXPECT_EQ(read.address, "127.0.0.1");
    EXPECT_EQ(read.option, 2);
    ASSERT_EQ(read.content.catalog.size(), 1u);
    EXPECT_EQ(read.content.catalog.begin()->first, "Example.icd");
    // Nothing but the copy was made: no temporary of a write is left.
    EXPECT_EQ(QDir(s.paths().sentFolder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
        QStringList{"2026-03-04_10-20-30"});
}

// The newest copies are kept, in the order of their runs; two runs in one second both stay.
TEST(SentCopies, TheLastFiveRunsAreKept)
{
    Sent s;
    QDir(s.paths().sentFolder()).mkpath(".partial-left-by-a-crash/bin");
    for (int i = 0; i < 7; ++i)
        s.keep(firstRun.addSecs(60 * i));
    s.keep(firstRun.addSecs(60 * 6));
    EXPECT_EQ(s.copyNames(),
        (QStringList{"2026-03-04_10-23-30", "2026-03-04_10-24-30", "2026-03-04_10-25-30", "2026-03-04_10-26-30",
            "2026-03-04_10-26-30_2"}));
    EXPECT_FALSE(QFileInfo::exists(joinPath(s.paths().sentFolder(), ".partial-left-by-a-crash")));
}

TEST(SentCopies, ACopyThatCannotBeWrittenLeavesNothing)
{
    Sent s;
    writeTestFile(s.paths().sentFolder(), "a file where the folder of copies goes");
    EXPECT_FALSE(keepSentCopy(s.paths(), s.take(), "exit code 0").ok);
    EXPECT_TRUE(sentCopyFolders(s.paths()).isEmpty());
    QFile::remove(s.paths().sentFolder());
    // Images that cannot be read are no copy either.
    QFile::remove(s.paths().bank2File());
    SentFiles files;
    EXPECT_FALSE(takeSentFiles(s.paths(), files).ok);
}

struct SummaryCase {
    const char* name;
    std::function<void(Sent&)> before; // what happened before the summary is shown
    QStringList lines;
    bool beginsOnly = false; // the line begins with the one expected
};
void PrintTo(const SummaryCase& c, std::ostream* out) { *out << c.name; }

const SummaryCase summaryCases[] = {
    {"NoEarlierUpdate", [](Sent&) {},
        {"No earlier update of this configuration has ended successfully: nothing to compare with."}},
    {"NothingChanged", [](Sent& s) { s.keep(); }, {"Nothing changed since the last successful update (2026-03-04 10:20:30)."}},
    {"Changes",
        [](Sent& s) {
            s.keep(firstRun.addDays(-1));
            s.keep();
            CommunicationSettings set = defaultCommunicationSettings();
            for (const char* key : {"EtherNetIP_IP4", "EtherNetIP_IP3", "IEC61850_Client_IP4"})
                set[CommunicationKey::find(key).value()] = "7";
            s.writeParGenFile(set);
            s.writeAccess(accessFileXml({With(exampleVariable(), {{"Position", "12"}}),
                With(exampleVariable(), {{"Reference", "LD0/MMXU1.TotVAr.mag.f"}})}));
        },
        {"Changed since the last successful update (2026-03-04 10:20:30): 3 settings, 0 catalog files, 0 devices, 2 "
         "variables, 1 data sets",
            "setting IEC61850_Client_IP4: 10 -> 7", "setting EtherNetIP_IP3: 0 -> 7", "setting EtherNetIP_IP4: 5 -> 7",
            "variable LD0/MMXU1.TotW.mag.f: Position: 10 -> 12", "variable LD0/MMXU1.TotVAr.mag.f: added", "... and 1 more"}},
    // The one line then begins so, and names the file and why.
    {"CopyNotReadable",
        [](Sent& s) {
            s.keep();
            writeTestFile(ConfigurationPaths(sentCopyFolders(s.paths()).last()).sentRecordFile(), "time\nfoo,bar\n");
        },
        {"The last successful update cannot be compared: "}, true},
};

class SentSummaryCases : public testing::TestWithParam<SummaryCase> { };

TEST_P(SentSummaryCases, SaysWhatChangedSinceTheLastSuccessfulUpdate)
{
    Sent s;
    GetParam().before(s);
    const QStringList lines = changesSinceSentText(changesSinceSent(s.paths()), TextTable());
    if (GetParam().beginsOnly) {
        ASSERT_EQ(lines.size(), 1);
        EXPECT_TRUE(lines[0].startsWith(GetParam().lines[0])) << lines[0].toStdString();
        EXPECT_TRUE(lines[0].contains("sent.csv: line 1 is not a record")) << lines[0].toStdString();
        return;
    }
    EXPECT_EQ(lines, GetParam().lines);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SentSummaryCases, testing::ValuesIn(summaryCases), [](const auto& row) { return std::string(row.param.name); });

// The folder of copies is no configuration of its own to whatever walks a configuration folder.
TEST(SentCopies, TheFolderOfCopiesDisturbsNothingThatWalksTheConfiguration)
{
    Sent s;
    s.keep();
    const QString folder = s.state.configurationFolder;
    EXPECT_TRUE(checkConfigurationFolder(folder).ok) << englishMessage(checkConfigurationFolder(folder)).toStdString();

    // Opening removes interrupted saves, never a copy.
    removeStaleConfigurationTemporaries(s.paths());
    EXPECT_EQ(sentCopyFolders(s.paths()).size(), 1);

    // The catalog holds the SCL files, not the copies.
    ConfigurationContent content;
    ASSERT_TRUE(readConfigurationContent(s.paths(), content).ok);
    ASSERT_EQ(content.catalog.size(), 1u);

    // The lock is taken and let go as before.
    {
        ConfigurationLock lock(folder);
        EXPECT_TRUE(lock.acquire().ok);
    }
    EXPECT_TRUE(checkConfigurationFree(folder).ok);

    // A duplicate takes the copies along and is a configuration like its original; renaming and
    // deleting take them as well.
    const QString projects = s.state.projectsFolder;
    ASSERT_TRUE(duplicateConfiguration(projects, "Plant", "Plant (2)").ok);
    const ConfigurationPaths copy(joinPath(projects, "Plant (2)"));
    EXPECT_EQ(sentCopyFolders(copy).size(), 1);
    EXPECT_TRUE(checkConfigurationFolder(copy.folder()).ok);
    EXPECT_EQ(changesSinceSent(copy).state, ChangesSinceSent::State::Unchanged);
    ASSERT_TRUE(renameConfiguration(projects, "Plant (2)", "Plant 3").ok);
    EXPECT_EQ(sentCopyFolders(ConfigurationPaths(joinPath(projects, "Plant 3"))).size(), 1);
    ASSERT_TRUE(deleteConfigurationFolder(joinPath(projects, "Plant 3")).ok);
    EXPECT_FALSE(QFileInfo::exists(joinPath(projects, "Plant 3")));
    EXPECT_EQ(QDir(projects).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{"Plant"});
}

} // namespace
