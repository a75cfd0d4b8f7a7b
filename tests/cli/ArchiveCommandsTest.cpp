#include "cli/CliRun.h"
#include "support/TestSupport.h"
#include <QDirIterator>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QStringList treeOf(const QString& folder)
{
    QStringList tree;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext())
        tree << QDir(folder).relativeFilePath(it.next());
    tree.sort();
    return tree;
}

// The fixture configuration "Plant" (the installer test builds it too) as PROJECTS/Plant of `projects`.
QString copyPlant(const QString& projects)
{
    const QString plant = projects + "/Plant";
    QDir().mkpath(plant + "/bin");
    QDir().mkpath(plant + "/ICD_Catalog");
    for (const char* file : {"ParGen.xml", "IEC_61850_Client.xml", "ICD_Catalog/Example.icd"})
        QFile::copy(Fixture(QStringLiteral("configuration/Plant/") + file), plant + '/' + file);
    return plant;
}

} // namespace

// A fixture that its own checks refuse tests nothing but the refusal: the Plant configuration
// passes `check` and builds both images.
TEST(ArchiveCommands, ThePlantFixtureIsAConfigurationThatBuilds)
{
    QTemporaryDir dir;
    const QString plant = copyPlant(dir.filePath("PROJECTS"));
    const CliRun checked = runCli({"check", plant});
    EXPECT_EQ(checked.status, 0) << checked.Err.toStdString();
    const CliRun built = runCli({"build", plant});
    ASSERT_EQ(built.status, 0) << built.Err.toStdString();
    EXPECT_TRUE(QFileInfo::exists(plant + "/bin/bank1.bin"));
    EXPECT_TRUE(QFileInfo::exists(plant + "/bin/bank2.bin"));
}

TEST(ArchiveCommands, ArchiveThenUnarchiveGivesTheSameFiles)
{
    QTemporaryDir dir;
    const QString projects = dir.filePath("PROJECTS");
    copyPlant(projects);
    writeTestFile(projects + "/Plant/bin/bank1.bin", QByteArray(2048, '\x5A'));
    const QString archive = dir.filePath("plant.zip");

    const CliRun archived = runCli({"archive", projects + "/Plant", archive});
    ASSERT_EQ(archived.status, 0) << archived.Err.toStdString();
    EXPECT_EQ(archived.out, QDir::toNativeSeparators(archive).toUtf8() + '\n');

    const CliRun unarchived = runCli({"unarchive", archive, projects + "/Plant 2"});
    ASSERT_EQ(unarchived.status, 0) << unarchived.Err.toStdString();
    EXPECT_EQ(unarchived.out, QDir::toNativeSeparators(projects + "/Plant 2").toUtf8() + '\n');
    EXPECT_EQ(treeOf(projects + "/Plant 2"), treeOf(projects + "/Plant"));
    for (const QString& file : treeOf(projects + "/Plant"))
        if (QFileInfo(projects + "/Plant/" + file).isFile()) {
            EXPECT_EQ(readTestFile(projects + "/Plant 2/" + file), readTestFile(projects + "/Plant/" + file))
                << file.toStdString();
        }
    // What was unpacked is a configuration the other commands take.
    EXPECT_EQ(runCli({"check", projects + "/Plant 2"}).status, runCli({"check", projects + "/Plant"}).status);
}

TEST(ArchiveCommands, RefusalsExitWithOneAndWriteNothing)
{
    QTemporaryDir dir;
    const QString projects = dir.filePath("PROJECTS");
    QDir().mkpath(projects + "/Plant/bin");
    writeTestFile(projects + "/Plant/ParGen.xml", "<ParGen/>");
    const QString archive = dir.filePath("plant.zip");
    ASSERT_EQ(runCli({"archive", projects + "/Plant", archive}).status, 0);
    writeTestFile(dir.filePath("notes.zip"), "not a zip");

    const struct {
        const char* name;
        QStringList args;
        int status;
        QByteArray err; // the start of what stderr says
    } cases[] = {
        {"existing name", {"unarchive", archive, projects + "/plant"}, 1,
            "swquelmor-cli unarchive: Error! Name project is not valid because the configuration Plant already exists"},
        {"reserved name", {"unarchive", archive, projects + "/CON"}, 1,
            "swquelmor-cli unarchive: Error! Name project is not valid"},
        {"no zip", {"unarchive", dir.filePath("notes.zip"), projects + "/Notes"}, 1,
            "swquelmor-cli unarchive: " + QDir::toNativeSeparators(dir.filePath("notes.zip")).toUtf8() + " is not a zip archive"},
        {"no such folder", {"unarchive", archive, dir.filePath("nowhere/Plant 2")}, 1, "swquelmor-cli unarchive: "},
        {"no configuration", {"archive", projects, dir.filePath("all.zip")}, 1, "swquelmor-cli archive: "},
        {"missing argument", {"unarchive", archive}, 2, "usage: swquelmor-cli unarchive FILE.zip NEW_PROJECT_FOLDER\n"},
        {"unknown option", {"archive", "--all", projects + "/Plant", archive}, 2, "swquelmor-cli archive: unknown option --all"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CliRun run = runCli(c.args);
        EXPECT_EQ(run.status, c.status);
        EXPECT_TRUE(run.Err.startsWith(c.err)) << run.Err.toStdString();
        EXPECT_TRUE(run.out.isEmpty());
        EXPECT_EQ(QDir(projects).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{"Plant"});
    }
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("all.zip")));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("nowhere")));
}

TEST(ArchiveCommands, HelpNamesBothCommands)
{
    const CliRun help = runCli({"--help"});
    EXPECT_TRUE(help.out.contains("  archive ")) << help.out.toStdString();
    EXPECT_TRUE(help.out.contains("  unarchive ")) << help.out.toStdString();
    const CliRun own = runCli({"unarchive", "--help"});
    EXPECT_EQ(own.status, 0);
    EXPECT_TRUE(own.out.startsWith("Usage: swquelmor-cli unarchive FILE.zip NEW_PROJECT_FOLDER\n")) << own.out.toStdString();
}
