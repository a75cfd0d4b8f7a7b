#include "access/core/AccessEdits.h"
#include "access/core/AccessFile.h"
#include "access/core/AccessModelCheck.h"
#include "access/core/AccessValidation.h"
#include "access/core/Catalog.h"
#include "access/core/ClassOnlyDataSets.h"
#include "base/TextTable.h"
#include "configuration/core/ConfigurationPaths.h"
#include "scl/SclTestData.h"
#include "support/TestSupport.h"
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct Project {
    QTemporaryDir Dir;
    QString Catalog = ConfigurationPaths(Dir.path()).catalogFolder();
    QString file = Dir.filePath("IEC_61850_Client.xml");
    AccessList access;
    AccessFileReport report;

    Project() { QDir().mkpath(Catalog); }
    void addScl(const QString& fileName, const QByteArray& content) { writeTestFile(Catalog + "/" + fileName, content); }
    Result load(const QByteArray& xml)
    {
        writeTestFile(file, xml);
        return loadAccessFile(file, Catalog, access, report);
    }
};

QByteArray member(const char* bType, const char* reference, const char* position)
{
    return QByteArray(R"(<DataSet_DA_Item bType=")") + bType + R"(" Reference=")" + reference + R"(" Position=")" + position
        + R"(" StartBit="0" Convertion="None" MoltFact="None" Mnemonic="m)" + position + R"("/>)";
}

QByteArray dataSetItem(const char* reference, const QByteArray& members)
{
    return QByteArray(R"(<DataSet_Item Index="0" Reference=")") + reference
        + R"(" GooseName="" EnGoose="N" IPAddress="10.0.0.2" Port="102" Time="1000" Mnemonic="ds"><DataSet_List_DAs>)" + members
        + "</DataSet_List_DAs></DataSet_Item>";
}

// nodes.scd as an earlier version stored it: every member from CSWI1, and the data set of
// Q0CSWI3 under its class alone.
const QByteArray storedByClass
    = R"(<IEC_68850_Client><List_ICD_Files><ICD_File Name="N" FileName="nodes.scd"/></List_ICD_Files><List_DA_Selected/><List_DataSet_Selected>)"
    + dataSetItem("NCTRL/LLN0.Positions",
        member("Dbpos", "NCTRL/CSWI1.Pos.stVal", "10") + member("Dbpos", "NCTRL/CSWI1.Pos.stVal", "11")
            + member("Dbpos", "NCTRL/CSWI1.Pos.stVal", "12") + member("BOOLEAN", "NCTRL/CSWI1.Pos.Oper.ctlVal", "13"))
    + dataSetItem("NCTRL/CSWI.Local", member("Quality", "NCTRL/CSWI1.Pos.q", "20") + member("Quality", "NCTRL/CSWI1.Pos.q", "22"))
    + "</List_DataSet_Selected></IEC_68850_Client><!--SW_VERSION = 1.000-->";

QStringList membersOf(const DataSetEntry& entry)
{
    QStringList list;
    for (const auto& m : entry.members)
        list << m->reference() + " @" + m->position + " " + m->mnemonic;
    return list;
}

TEST(ClassOnlyDataSets, StoredByClassLoadsWholeWarnsAndUpdatesOnRequest)
{
    Project p;
    p.addScl("nodes.scd", readTestFile(Fixture("scl/nodes.scd")));
    ASSERT_TRUE(p.load(storedByClass).ok);
    const TextTable texts;

    // Nothing lost, nothing reported as unmatched: both entries are linked and marked.
    EXPECT_TRUE(p.report.unmatchedMembers.isEmpty());
    ASSERT_EQ(p.access.dataSets.size(), 2u);
    for (const auto& entry : p.access.dataSets) {
        EXPECT_TRUE(entry->classOnly);
        ASSERT_NE(entry->dataSet, nullptr);
    }
    EXPECT_EQ(membersOf(*p.access.dataSets[0]).size(), 4);
    EXPECT_EQ(membersOf(*p.access.dataSets[1]).size(), 2);

    // A warning per data set, no error: OK saves, and saving writes the rows as they are.
    const Problems problems = checkRowsAgainstModels(accessFileModelOf(p.access), p.access.devices, texts);
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_EQ(problems[1].line(texts),
        "warning: DataSet row 2: Reference: NCTRL/CSWI.Local was stored with each member taken from the first logical node "
        "of its class; the SCL file gives NCTRL/Q0CSWI3.Local: update the data set in the access window");
    EXPECT_FALSE(hasErrors(problems));
    EXPECT_TRUE(validateAccessList(p.access, '.', texts).ok);
    ASSERT_TRUE(saveAccessFile(p.access, p.file).ok);
    EXPECT_EQ(readTestFile(p.file), storedByClass);

    // One confirmation lists every change.
    EXPECT_EQ(classOnlyChanges(p.access, texts),
        QStringList({"DataSet row 1: NCTRL/LLN0.Positions -> NCTRL/LLN0.Positions",
            "  member 2: Dbpos NCTRL/CSWI1.Pos.stVal -> Dbpos NCTRL/CSWI2.Pos.stVal",
            "  member 3: Dbpos NCTRL/CSWI1.Pos.stVal -> Dbpos NCTRL/Q0CSWI3.Pos.stVal",
            "  member 4: BOOLEAN NCTRL/CSWI1.Pos.Oper.ctlVal -> Dbpos NCTRL/CSWI2.Pos.stVal",
            "  member 5: BOOLEAN NCTRL/CSWI2.BlkOpn.stVal (added)", "DataSet row 2: NCTRL/CSWI.Local -> NCTRL/Q0CSWI3.Local",
            "  member 1: Quality NCTRL/CSWI1.Pos.q -> Quality NCTRL/Q0CSWI3.Pos.q",
            "  member 2: Quality NCTRL/CSWI1.Pos.q (removed)"}));

    // The update keeps each FCDA's cells; the check is then clean; Undo gives the rows back.
    Removal before = updateClassOnlyDataSets(p.access);
    EXPECT_FALSE(hasClassOnlyDataSets(p.access));
    EXPECT_EQ(membersOf(*p.access.dataSets[0]),
        QStringList({"NCTRL/CSWI1.Pos.stVal @10 m10", "NCTRL/CSWI2.Pos.stVal @11 m11", "NCTRL/Q0CSWI3.Pos.stVal @12 m12",
            "NCTRL/CSWI2.Pos.stVal @13 m13", "NCTRL/CSWI2.BlkOpn.stVal @ "}));
    EXPECT_EQ(membersOf(*p.access.dataSets[1]), QStringList({"NCTRL/Q0CSWI3.Pos.q @20 m20"}));
    EXPECT_EQ(p.access.dataSetGrid.cell(DataSetColumn::Reference, 2), "NCTRL/Q0CSWI3.Local");
    const Problems after = checkRowsAgainstModels(accessFileModelOf(p.access), p.access.devices, texts);
    EXPECT_TRUE(after.empty()) << after.front().line(texts).toStdString();
    undoRemoval(p.access, before);
    EXPECT_TRUE(hasClassOnlyDataSets(p.access));
    ASSERT_TRUE(saveAccessFile(p.access, p.file).ok);
    EXPECT_EQ(readTestFile(p.file), storedByClass);
}

// Stored as the SCL file reads now, or matching neither reading: no mark, the rule as before.
TEST(ClassOnlyDataSets, OnlyTheExactClassOnlyReadingIsMarked)
{
    struct Case {
        const char* name;
        QByteArray item;
        bool marked;
        bool error; // of the check, as for any other stored data set
    };
    const Case cases[] = {
        {"as read now", dataSetItem("NCTRL/Q0CSWI3.Local", member("Quality", "NCTRL/Q0CSWI3.Pos.q", "1")), false, false},
        {"reference of now, members by class",
            dataSetItem(
                "NCTRL/Q0CSWI3.Local", member("Quality", "NCTRL/CSWI1.Pos.q", "1") + member("Quality", "NCTRL/CSWI1.Pos.q", "2")),
            true, false},
        {"one member short", dataSetItem("NCTRL/CSWI.Local", member("Quality", "NCTRL/CSWI1.Pos.q", "1")), false, true},
        {"another type",
            dataSetItem(
                "NCTRL/CSWI.Local", member("Quality", "NCTRL/CSWI1.Pos.q", "1") + member("INT32", "NCTRL/CSWI1.Pos.q", "2")),
            false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Project p;
        p.addScl("nodes.scd", readTestFile(Fixture("scl/nodes.scd")));
        ASSERT_TRUE(
            p.load(
                 R"(<IEC_68850_Client><List_ICD_Files><ICD_File Name="N" FileName="nodes.scd"/></List_ICD_Files><List_DA_Selected/><List_DataSet_Selected>)"
                 + c.item + "</List_DataSet_Selected></IEC_68850_Client>")
                .ok);
        EXPECT_EQ(p.access.dataSets[0]->classOnly, c.marked);
        EXPECT_EQ(hasErrors(checkRowsAgainstModels(accessFileModelOf(p.access), p.access.devices, TextTable())), c.error);
    }
}

// A stored IED name that the catalog file no longer holds: the device stays a placeholder under
// its name, with its rows, reported; without a stored name the first IED is read as before.
TEST(StoredIedName, AnIedTheFileNoLongerHoldsKeepsItsPlaceholder)
{
    struct Case {
        const char* stored;
        const char* shownName;
        bool placeholder;
    };
    const Case cases[] = {{"RELAY", "RELAY", true}, {"Relay", "Relay", false}, {"", "Client1", false}};
    const TextTable texts;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        Project p;
        p.addScl("relay.cid", readTestFile(Fixture("scl/station.scd")));
        const QByteArray xml = QByteArray(R"(<IEC_68850_Client><List_ICD_Files><ICD_File Name=")") + c.stored
            + R"(" FileName="relay.cid"/></List_ICD_Files><List_DA_Selected><DA_Item Index="0" bType="BOOLEAN" fc="ST" Reference="RELAYPROT/PTOC1.Op.general" StartByte="0" NumByte="1" IPAddress="10.0.0.5" Port="102" OnChange="Y" OnCMD="N" OnTimer="N" Time="" Position="0" StartBit="0" ReadWrite="Read" Convertion="None" MoltFact="None" Mnemonic=""/></List_DA_Selected><List_DataSet_Selected/></IEC_68850_Client>)";
        ASSERT_TRUE(p.load(xml).ok);
        ASSERT_EQ(p.access.devices.size(), 1u);
        const Ied& device = *p.access.devices[0];
        EXPECT_EQ(device.name, c.shownName);
        EXPECT_EQ(device.iedNotInFile, c.placeholder);
        EXPECT_EQ(device.fileMissing, c.placeholder);
        EXPECT_EQ(p.access.variableGrid.cell(VariableColumn::Reference, 1), "RELAYPROT/PTOC1.Op.general");
        if (!c.placeholder) {
            EXPECT_TRUE(p.report.unreadableFiles.isEmpty());
            continue;
        }
        EXPECT_EQ(device.fileError, "The SCL file relay.cid no longer holds the IED RELAY (its IEDs: Client1, Relay, Meter)");
        EXPECT_EQ(deviceListText(device, texts), "RELAY [not in relay.cid]");
        ASSERT_EQ(p.report.unreadableFiles.size(), 1);
        EXPECT_EQ(texts.message(p.report.unreadableFiles[0]), device.fileError);
        // The check names both; a save keeps the stored name and the row.
        AccessFileModel stored;
        ASSERT_TRUE(readAccessFileModel(p.file, stored).ok);
        const Problems problems = checkRowsAgainstCatalog(stored, p.Catalog, texts);
        ASSERT_EQ(problems.size(), 1u);
        EXPECT_EQ(englishMessage(problems[0].what),
            "Error row 1!! The SCL file relay.cid no longer holds the IED RELAY (its IEDs: Client1, Relay, Meter): the device "
            "stays as stored, with its rows, until the file holds it again");
        ASSERT_TRUE(saveAccessFile(p.access, p.file).ok);
        EXPECT_EQ(readTestFile(p.file), xml + "<!--SW_VERSION = 1.000-->");
    }
}

} // namespace
