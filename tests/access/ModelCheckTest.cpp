#include "access/core/AccessEdits.h"
#include "access/core/AccessFile.h"
#include "access/core/AccessModelCheck.h"
#include "access/core/AccessOperations.h"
#include "access/core/AccessValidation.h"
#include "access/core/Catalog.h"
#include "access/core/SclImpact.h"
#include "base/TextNumbers.h"
#include "base/TextTable.h"
#include "support/RelayFixture.h"
#include <gtest/gtest.h>

using namespace RelayFixture;

namespace {

QStringList lines(const Problems& problems, const TextTable& texts)
{
    QStringList out;
    for (const Problem& p : problems)
        out << p.line(texts);
    return out;
}

} // namespace

TEST(ModelCheck, VariableRowsMustBeAsTheirDevicesModelSaysAndNameBothSides)
{
    const TextTable texts;
    struct Case {
        const char* name;
        Attrs row;
        QString line; // empty: the row passes
        bool modelAttribute = false; // the mismatch names the model's attribute
    };
    const Case cases[] = {
        {"as in the model", variable("FLOAT32", "Relay1LD0/MMXU1.TotW.mag.f", 10), {}},
        {"reference not in the model", variable("FLOAT32", "Relay1LD0/MMXU1.Volts.mag.f", 10),
            "row 1: Reference: Error row 1!! Relay1LD0/MMXU1.Volts.mag.f is not in Relay1 (relay.cid)"},
        {"another IED's reference", variable("FLOAT32", "Relay2LD0/MMXU1.TotW.mag.f", 10),
            "row 1: Reference: Error row 1!! Relay2LD0/MMXU1.TotW.mag.f is not in Relay1 (relay.cid)"},
        {"type changed", variable("FLOAT32", "Relay1LD0/GGIO1.AnIn1.mag.i", 10),
            "row 1: bType: Error row 1!! Relay1LD0/GGIO1.AnIn1.mag.i is INT32 in Relay1 (relay.cid), the row says FLOAT32", true},
        {"bType in another case", variable("Float32", "Relay1LD0/MMXU1.TotW.mag.f", 10),
            "row 1: bType: Error row 1!! Relay1LD0/MMXU1.TotW.mag.f is FLOAT32 in Relay1 (relay.cid), the row says Float32",
            true},
        {"fc changed", With(variable("FLOAT32", "Relay1LD0/MMXU1.TotW.mag.f", 10), {{"fc", "ST"}}),
            "row 1: fc: Error row 1!! Relay1LD0/MMXU1.TotW.mag.f has fc MX in Relay1 (relay.cid), the row says ST", true},
        {"structured attribute", variable("FLOAT32", "Relay1LD0/MMXU1.TotW.mag", 10),
            "row 1: bType: Error row 1!! Relay1LD0/MMXU1.TotW.mag is Struct in Relay1 (relay.cid), the row says FLOAT32", true},
        {"no device", With(variable("FLOAT32", "Relay1LD0/MMXU1.TotW.mag.f", 10), {{"Index", "1"}}),
            "row 1: Index: Error row 1!! Index 1 is not a device of the access list"},
        {"empty bType skipped", variable("", "Relay1LD0/MMXU1.Volts.mag.f", 10), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Project project;
        writeConfiguration(project, "v1", accessFile({c.row}, {}));
        AccessFileModel model;
        ASSERT_TRUE(readAccessFileModel(project.paths().accessFile(), model));
        const QStringList found = lines(checkRowsAgainstCatalog(model, project.paths().catalogFolder(), texts), texts);
        EXPECT_EQ(found, c.line.isEmpty() ? QStringList() : QStringList{c.line});

        AccessList access;
        AccessFileReport report;
        ASSERT_TRUE(loadAccessFile(project.paths().accessFile(), project.paths().catalogFolder(), access, report));
        const auto mismatches = variablesAgainstModels(accessFileModelOf(access).variables, access.devices, texts);
        ASSERT_EQ(mismatches.size(), c.line.isEmpty() ? 0u : 1u);
        if (!mismatches.empty()) {
            EXPECT_EQ(mismatches[0].row, 1);
            EXPECT_EQ(mismatches[0].attribute != nullptr, c.modelAttribute);
            if (mismatches[0].attribute) {
                EXPECT_EQ(mismatches[0].attribute->reference, c.row[3].second);
            }
        }
        // The window's OK refuses the row with the same message.
        const Result ok = validateAccessList(access, u'.', texts);
        EXPECT_EQ(ok.ok, c.line.isEmpty());
        if (!ok.ok) {
            EXPECT_TRUE(c.line.endsWith(texts.message(ok))) << texts.message(ok).toStdString();
        }
    }
}

TEST(ModelCheck, AFailedModelCheckPointsAtItsColumn)
{
    const TextTable texts;
    Project project;
    writeConfiguration(project, "v2");
    AccessList access;
    AccessFileReport report;
    ASSERT_TRUE(loadAccessFile(project.paths().accessFile(), project.paths().catalogFolder(), access, report));
    std::vector<int> columns;
    for (const VariableMismatch& m : variablesAgainstModels(accessFileModelOf(access).variables, access.devices, texts)) {
        const GridCell cell = cellOfRowError(m.problem.what, texts);
        EXPECT_EQ(cell.row, m.row);
        columns.push_back(cell.col);
    }
    EXPECT_EQ(columns, (std::vector<int>{VariableColumn::Reference, VariableColumn::BType}));
}

TEST(ModelCheck, UpdateToModelTakesTypeAndFcAndTheTypeRuleAndIsUndone)
{
    AccessList access;
    StringGrid& grid = access.variableGrid;
    grid.setRowCount(3);
    const QStringList before[] = {{"0", "INT32", "MX", "R/A.mag.i", "0", "4"}, {"0", "VisString255", "DC", "R/B.d", "2", "10"}};
    for (int row = 1; row <= 2; ++row)
        for (int col = 0; col < before[row - 1].size(); ++col)
            grid.setCell(col + 1, row, before[row - 1][col]);
    setStartNumByte(grid);
    DataAttribute floating{"R/A.mag.i", "MX", "FLOAT32", "i", {}};
    DataAttribute flag{"R/B.d", "ST", "BOOLEAN", "d", {}};
    Removal update = updateVariableRows(grid, {{2, &flag}, {1, &floating}, {7, &flag}});
    EXPECT_EQ(update.rows, (std::vector<int>{1, 2}));
    const auto row = [&grid](int r) {
        QStringList cells;
        for (int col = VariableColumn::BType; col <= VariableColumn::NumByte; ++col)
            cells << grid.cell(col, r);
        return cells;
    };
    EXPECT_EQ(row(1), QStringList({"FLOAT32", "MX", "R/A.mag.i", "0", "4"}));
    EXPECT_EQ(row(2), QStringList({"BOOLEAN", "ST", "R/B.d", "0", "1"}));
    EXPECT_TRUE(grid.isLocked(VariableColumn::NumByte, 2)) << "a fixed size is the type's";
    EXPECT_TRUE(updateVariableRows(grid, {{1, &floating}}).rows.empty()) << "a row as its model changes nothing";

    undoRemoval(access, update);
    EXPECT_EQ(row(1), QStringList({"INT32", "MX", "R/A.mag.i", "0", "4"}));
    EXPECT_EQ(row(2), QStringList({"VisString255", "DC", "R/B.d", "2", "10"}));
    EXPECT_FALSE(grid.isLocked(VariableColumn::NumByte, 2)) << "a string's bytes are the engineer's again";
}

TEST(SclImpact, ListsWhatReplacingTheCatalogCopyDoesToItsRows)
{
    const TextTable texts;
    const QString heading = QStringLiteral("Replacing relay.cid in the catalog with %1:");
    struct Case {
        const char* version;
        QStringList lines; // after the heading
        bool affected;
    };
    const Case cases[] = {
        {"v1", {"Rows that stay as they are: 5"}, false},
        {"v2",
            {"Rows whose reference disappears:", "  row 2: Relay1LD0/MMXU1.Hz.mag.f", "Rows whose type or fc changes:",
                "  row 3: Relay1LD0/GGIO1.AnIn1.mag.i: INT32 MX -> FLOAT32 MX", "Data sets whose members change:",
                "  DataSet row 1: Relay1LD0/LLN0.Measures: member 3: none -> Timestamp Relay1LD0/GGIO1.AnIn1.t",
                "Rows that stay as they are: 2"},
            true},
        {"renamed",
            {"%1 holds no IED Relay1 (it holds Relay2): every row of Relay1 loses its reference.",
                "Rows whose reference disappears:", "  row 1: Relay1LD0/MMXU1.TotW.mag.f", "  row 2: Relay1LD0/MMXU1.Hz.mag.f",
                "  row 3: Relay1LD0/GGIO1.AnIn1.mag.i", "  row 4: Relay1LD0/MMXU1.TotW.q",
                "  DataSet row 1: Relay1LD0/LLN0.Measures", "Rows that stay as they are: 0"},
            true},
        {"station",
            {"%1 holds no IED Relay1 (it holds Client1, Relay9): every row of Relay1 loses its reference.",
                "Rows whose reference disappears:", "  row 1: Relay1LD0/MMXU1.TotW.mag.f", "  row 2: Relay1LD0/MMXU1.Hz.mag.f",
                "  row 3: Relay1LD0/GGIO1.AnIn1.mag.i", "  row 4: Relay1LD0/MMXU1.TotW.q",
                "  DataSet row 1: Relay1LD0/LLN0.Measures", "Rows that stay as they are: 0"},
            true},
    };
    Project project;
    writeConfiguration(project, "v1");
    AccessFileModel model;
    ASSERT_TRUE(readAccessFileModel(project.paths().accessFile(), model));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        const QString path = relayFile(c.version);
        SclImpact impact;
        ASSERT_TRUE(sclImpact(model, "relay.cid", readTestFile(path), path, impact));
        const QString native = QDir::toNativeSeparators(path);
        QStringList expected{heading.arg(native)};
        for (const QString& line : c.lines)
            expected << QString(line).replace(QStringLiteral("%1"), native);
        EXPECT_EQ(impact.lines(texts), expected);
        EXPECT_EQ(impact.affectsRows(), c.affected);
        EXPECT_EQ(impact.rowsUsingFile, 5);
    }

    SclImpact impact;
    ASSERT_TRUE(sclImpact(model, "other.cid", readTestFile(relayFile("v2")), relayFile("v2"), impact));
    EXPECT_FALSE(impact.affectsRows());
    EXPECT_EQ(impact.lines(texts).value(1), "No row uses other.cid: replacing it changes no row.");

    ASSERT_TRUE(sclImpact(model, "relay.cid", readTestFile(relayFile("v2")), relayFile("v2"), impact));
    const std::vector<QStringList> csv = {{"Page", "Row", "Reference", "Change", "Member", "Before", "After"},
        {"Variables", "2", "Relay1LD0/MMXU1.Hz.mag.f", "reference disappears", "", "", ""},
        {"Variables", "3", "Relay1LD0/GGIO1.AnIn1.mag.i", "type or fc changes", "", "INT32 MX", "FLOAT32 MX"},
        {"DataSet", "1", "Relay1LD0/LLN0.Measures", "members change", "3", "", "Timestamp Relay1LD0/GGIO1.AnIn1.t"}};
    EXPECT_EQ(impact.csvRecords(), csv);

    const QByteArray broken = "<SCL><IED name=\"Relay1\">";
    EXPECT_FALSE(sclImpact(model, "relay.cid", broken, "broken.cid", impact).ok) << "a file that is no XML is an error";
}

TEST(SclImpact, TheImportShowsItBeforeReplacingAndReadsTheReplacedCopyAgain)
{
    const TextTable texts;
    Project project;
    writeConfiguration(project, "v1");
    const QString copy = joinPath(project.paths().catalogFolder(), "relay.cid");
    AccessList access;
    AccessFileReport report;
    ASSERT_TRUE(loadAccessFile(project.paths().accessFile(), project.paths().catalogFolder(), access, report));
    ASSERT_TRUE(validateAccessList(access, u'.', texts));

    int asked = 0;
    const auto import = [&](bool replace) {
        return importSclFile(
            access, project.state.configurationFolder, relayFile("v2"), [] { return OverwriteAnswer::Yes; }, {},
            [&](const SclImpact& impact) {
                ++asked;
                EXPECT_EQ(impact.rows.size(), 3u);
                return replace;
            });
    };
    EXPECT_TRUE(import(false));
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(readTestFile(copy), readTestFile(relayFile("v1"))) << "Cancel writes nothing";
    EXPECT_EQ(access.devices.size(), 1u);
    EXPECT_TRUE(validateAccessList(access, u'.', texts));

    // Replace: the listed device is the new copy's, so that the rows are checked against it.
    const Result replaced = import(true);
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(readTestFile(copy), readTestFile(relayFile("v2")));
    EXPECT_EQ(replaced.textNumber, Text::ErrorDeviceListedCopyReplaced);
    ASSERT_EQ(access.devices.size(), 1u);
    EXPECT_EQ(lines(checkRowsAgainstModels(accessFileModelOf(access), access.devices, texts), texts),
        QStringList({"row 2: Reference: Error row 2!! Relay1LD0/MMXU1.Hz.mag.f is not in Relay1 (relay.cid)",
            "row 3: bType: Error row 3!! Relay1LD0/GGIO1.AnIn1.mag.i is FLOAT32 in Relay1 (relay.cid), the row says INT32",
            "DataSet row 1: DataSet_List_DAs: Error DataSet row 1!! Member 3, Timestamp Relay1LD0/GGIO1.AnIn1.t, of the SCL "
            "file is missing"}));
    // Members that still match are linked to the new model; the entry is the new data set's.
    ASSERT_EQ(access.dataSets.size(), 1u);
    EXPECT_NE(access.dataSets[0]->dataSet, nullptr);
    EXPECT_NE(access.dataSets[0]->members[0]->attribute, nullptr);

    // A copy of no row's device is replaced without a question.
    writeTestFile(joinPath(project.paths().catalogFolder(), "feeder.icd"), readTestFile(Fixture("scl/feeder.icd")));
    EXPECT_TRUE(importSclFile(
        access, project.state.configurationFolder, Fixture("scl/feeder.icd"), [] { return OverwriteAnswer::Yes; }, {},
        [&](const SclImpact&) { return ++asked, false; }));
    EXPECT_EQ(asked, 2);
}

TEST(SclImpact, AReplacedCopyWithoutTheStoredIedKeepsTheDeviceAsAPlaceholder)
{
    const TextTable texts;
    Project project;
    writeConfiguration(project, "v1");
    AccessList access;
    AccessFileReport report;
    ASSERT_TRUE(loadAccessFile(project.paths().accessFile(), project.paths().catalogFolder(), access, report));
    importSclFile(
        access, project.state.configurationFolder, relayFile("station"), [] { return OverwriteAnswer::Yes; },
        [](const std::vector<IedSummary>& ieds, bool) { return std::optional<int>(int(ieds.size()) - 1); },
        [](const SclImpact&) { return true; });
    ASSERT_GE(access.devices.size(), 1u);
    EXPECT_TRUE(access.devices[0]->fileMissing);
    EXPECT_EQ(access.devices[0]->name, "Relay1") << "nothing is stored under another name";
    EXPECT_EQ(access.devices[0]->fileError, "relay.cid holds no IED Relay1");
    EXPECT_EQ(access.variableGrid.rowCount(), 5) << "the rows stay";
    EXPECT_EQ(access.dataSets[0]->members.size(), 2u);
    EXPECT_EQ(access.dataSets[0]->members[1]->reference(), "Relay1LD0/GGIO1.AnIn1.q");
}

TEST(ModelCheck, AReferenceGivenTwiceMatchesEitherAttribute)
{
    // Two type definitions of one id both add their components: one reference, two types.
    const TextTable texts;
    std::vector<std::unique_ptr<Ied>> devices;
    devices.push_back(std::make_unique<Ied>());
    devices[0]->name = "IED1";
    devices[0]->fileName = "twice.icd";
    auto& dataObject = *devices[0]
                            ->logicalDevices.emplace_back(std::make_unique<LogicalDevice>())
                            ->logicalNodes.emplace_back(std::make_unique<LogicalNode>())
                            ->dataObjects.emplace_back(std::make_unique<DataObject>());
    for (const char* bType : {"INT32", "FLOAT32"})
        dataObject.attributes.push_back(
            std::make_unique<DataAttribute>(DataAttribute{"IED1LD0/GGIO1.AnIn1.v", "MX", bType, "v", {}}));
    std::vector<StoredVariable> rows(3);
    const char* bTypes[] = {"INT32", "FLOAT32", "BOOLEAN"};
    for (size_t i = 0; i < rows.size(); ++i) {
        rows[i].attributes[AccessItem::Index] = {"0", true, 0};
        rows[i].attributes[AccessItem::BType] = {bTypes[i], true, {}};
        rows[i].attributes[AccessItem::Fc] = {"MX", true, {}};
        rows[i].attributes[AccessItem::Reference] = {"IED1LD0/GGIO1.AnIn1.v", true, {}};
    }
    const auto mismatches = variablesAgainstModels(rows, devices, texts);
    ASSERT_EQ(mismatches.size(), 1u);
    EXPECT_EQ(mismatches[0].row, 3);
    EXPECT_EQ(texts.message(mismatches[0].problem.what),
        "Error row 3!! IED1LD0/GGIO1.AnIn1.v is INT32 in IED1 (twice.icd), the row says BOOLEAN");
}
