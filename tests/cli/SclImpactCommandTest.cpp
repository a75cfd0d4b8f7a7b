#include "cli/CheckCommand.h"
#include "cli/CommandRun.h"
#include "support/RelayFixture.h"
#include <gtest/gtest.h>

extern const Command sclImpactCommand;

using namespace RelayFixture;

// The relay's rows in a configuration whose catalog copy is v1, checked after the copy became
// another version (as an overwrite in the catalog leaves it), and the list before it does.
TEST(CliModelCheck, CheckNamesRowsThatTheCurrentModelRefusesAndImpactListsThemFirst)
{
    const QString access = QStringLiteral("IEC_61850_Client.xml: ");
    const QString gone = access + "row 2: Reference: Error row 2!! Relay1LD0/MMXU1.Hz.mag.f is not in Relay1 (relay.cid)";
    struct Case {
        const char* version;
        QStringList checkLines; // as `check` prints them, the copy replaced
        int impactExit;
    };
    const Case cases[] = {
        {"v1", {}, 0},
        {"v2",
            {gone,
                access
                    + "row 3: bType: Error row 3!! Relay1LD0/GGIO1.AnIn1.mag.i is FLOAT32 in Relay1 (relay.cid), the row says "
                      "INT32",
                access
                    + "DataSet row 1: DataSet_List_DAs: Error DataSet row 1!! Member 3, Timestamp Relay1LD0/GGIO1.AnIn1.t, of "
                      "the SCL file is missing"},
            1},
        // The stored IED is no longer in the file: the rows say so as long as the file is read
        // under another name.
        {"renamed", {}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        Project p;
        writeConfiguration(p, "v1");
        const CommandRun impact = runCommand(sclImpactCommand, {p.state.configurationFolder, relayFile(c.version)});
        EXPECT_EQ(impact.exitCode, c.impactExit) << impact.out.toStdString() << impact.err.toStdString();
        EXPECT_TRUE(impact.out.startsWith("Replacing relay.cid in the catalog with ")) << impact.out.toStdString();
        EXPECT_TRUE(impact.err.isEmpty()) << impact.err.toStdString();

        writeCatalogCopy(p.state.configurationFolder, c.version);
        const CommandRun check = runCommand(checkCommand, {p.state.configurationFolder});
        EXPECT_EQ(check.exitCode, c.impactExit ? 1 : 0);
        if (QStringLiteral("renamed") != QLatin1String(c.version)) {
            EXPECT_EQ(check.out, c.checkLines.isEmpty() ? QString() : c.checkLines.join(u'\n') + u'\n');
        }
    }
}

TEST(CliModelCheck, ImpactExitsWithTwoOnAnError)
{
    Project p;
    writeConfiguration(p, "v1");
    const QString broken = p.file("broken.cid");
    writeTestFile(broken, "<SCL><IED name=\"Relay1\">");
    const QStringList failing[] = {{p.state.configurationFolder, p.file("missing.cid")}, {p.state.configurationFolder, broken},
        {p.file("nowhere"), relayFile("v2")}, {p.state.configurationFolder}};
    for (const QStringList& args : failing) {
        SCOPED_TRACE(args.join(u' ').toStdString());
        const CommandRun run = runCommand(sclImpactCommand, args);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();
        EXPECT_FALSE(run.err.isEmpty());
    }
    // A file that no row uses changes nothing.
    const CommandRun other = runCommand(sclImpactCommand, {p.state.configurationFolder, Fixture("scl/feeder.icd")});
    EXPECT_EQ(other.exitCode, 0);
    EXPECT_EQ(other.out.split(u'\n').value(1), "No row uses feeder.icd: replacing it changes no row.");
}
