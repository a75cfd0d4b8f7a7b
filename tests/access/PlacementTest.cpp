#include "access/core/Placement.h"
#include "access/core/AccessOperations.h"
#include "base/TextTable.h"
#include "support/TestSupport.h"
#include <gtest/gtest.h>

namespace {

// A variable row of a case; rows are numbered from 1 in the order given.
struct Row {
    const char* bType;
    const char* position = "";
    const char* startBit = "0";
    const char* numByte = "";
    bool chosen = true;
};
Row other(const char* bType, const char* position, const char* startBit = "0", const char* numByte = "")
{
    return {bType, position, startBit, numByte, false};
}

struct PlacementCase {
    const char* name;
    std::vector<Row> rows;
    int from;
    bool pack;
    // Per chosen row, in order: "position.bit", or "-" when it keeps its place.
    QStringList expected;
};

QStringList column(const StringGrid& grid, int col)
{
    QStringList cells;
    for (int row = 1; row < grid.rowCount(); ++row)
        cells << grid.cell(col, row);
    return cells;
}

std::ostream& operator<<(std::ostream& out, const PlacementCase& c) { return out << c.name; }

class PlacementRule : public testing::TestWithParam<PlacementCase> { };

std::vector<ArrayEntry> entriesOf(const std::vector<Row>& rows, std::vector<ArrayUser>& chosen)
{
    std::vector<ArrayEntry> entries;
    int row = 0;
    for (const Row& r : rows) {
        entries.push_back({{ArrayUser::Variable, ++row, 0}, r.bType, r.position, r.startBit, r.numByte});
        if (r.chosen)
            chosen.push_back(entries.back().user);
    }
    return entries;
}

} // namespace

TEST_P(PlacementRule, ChosenRowsTakeTheNextFreeBytes)
{
    const PlacementCase& c = GetParam();
    std::vector<ArrayUser> chosen;
    std::vector<ArrayEntry> entries = entriesOf(c.rows, chosen);
    const Placement placement = planPlacement(entries, chosen, c.from, c.pack);

    QStringList got;
    size_t placed = 0;
    for (const ArrayUser& user : chosen) {
        if (placed < placement.placed.size() && placement.placed[placed].user == user) {
            got << QStringLiteral("%1.%2").arg(placement.placed[placed].position).arg(placement.placed[placed].startBit);
            ++placed;
        } else
            got << QStringLiteral("-");
    }
    EXPECT_EQ(got, c.expected);
    EXPECT_EQ(placed + placement.notPlaced.size(), chosen.size()) << "every chosen row is placed or named";

    // What moved shares no bit with anything, and runs past no end: the checks of OK agree.
    for (const PlacedEntry& p : placement.placed) {
        ArrayEntry& entry = entries[static_cast<size_t>(p.user.row - 1)];
        entry.position = QString::number(p.position);
        entry.startBit = QString::number(p.startBit);
    }
    const auto occupancy = std::make_unique<Occupancy>();
    computeOccupancy(entries, *occupancy);
    for (const ArrayProblem& problem : occupancy->problems) {
        const auto involves = [&problem](const PlacedEntry& p) { return p.user == problem.user || p.user == problem.other; };
        EXPECT_TRUE(std::none_of(placement.placed.begin(), placement.placed.end(), involves))
            << "row " << problem.user.row << " at " << problem.position;
    }
}

INSTANTIATE_TEST_SUITE_P(Placement, PlacementRule,
    testing::ValuesIn(std::vector<PlacementCase>{
        {"TypesTakeTheSizesOfTheDataArrayPage",
            {{"FLOAT32"}, {"INT16U"}, {"FLOAT64"}, {"BOOLEAN"}, {"VisString255", "", "0", "10"}, {"Octet64", "", "0", "64"},
                {"Quality"}, {"VisString255", "", "0", "x"}, {"Timestamp"}, {"Enum"}},
            10, false, {"10.0", "14.0", "16.0", "24.0", "25.0", "35.0", "99.0", "103.0", "104.0", "105.0"}},
        {"CellsOfOtherRowsAreSkipped", {other("INT32", "12"), {"FLOAT32"}, {"INT8"}, other("INT8", "21"), {"INT16"}}, 10, false,
            {"16.0", "20.0", "22.0"}},
        {"AByteWithOneBitOfAnotherRowIsUsed", {other("BOOLEAN", "0", "5"), other("INT16", "2", "4"), {"INT8"}, {"INT8"}}, 0,
            false, {"1.0", "5.0"}},
        {"NItselfOccupied", {other("BOOLEAN", "5", "3"), {"INT8U"}}, 5, false, {"6.0"}},
        {"TheChosenRowsOwnPlacesAreFree", {{"FLOAT32", "2"}, {"INT32", "0"}, other("INT8", "8")}, 0, false, {"0.0", "4.0"}},
        {"RowsWithoutAPositionBlockNothing", {other("FLOAT32", "abc"), other("FLOAT32", ""), {"FLOAT32"}}, 0, false, {"0.0"}},
        {"BooleansTakeAByteEachUnlessPacked", {{"BOOLEAN"}, {"BOOLEAN"}, {"BOOLEAN"}}, 7, false, {"7.0", "8.0", "9.0"}},
        {"PackedBooleansFillAByteThenTheNext",
            {{"BOOLEAN"}, {"BOOLEAN"}, {"BOOLEAN"}, {"BOOLEAN"}, {"BOOLEAN"}, {"BOOLEAN"}, {"BOOLEAN"}, {"BOOLEAN"}, {"BOOLEAN"},
                {"Boolean"}},
            0, true, {"0.0", "0.1", "0.2", "0.3", "0.4", "0.5", "0.6", "0.7", "1.0", "1.1"}},
        {"AnotherTypeClosesThePackedByte", {{"BOOLEAN"}, {"BOOLEAN"}, {"INT16"}, {"BOOLEAN"}, {"BOOLEAN"}}, 20, true,
            {"20.0", "20.1", "21.0", "23.0", "23.1"}},
        {"PackedBooleansSkipABytePartlyUsed", {other("BOOLEAN", "30", "0"), {"BOOLEAN"}, {"BOOLEAN"}}, 30, true,
            {"31.0", "31.1"}},
        {"UnchosenRowsBetweenPackedBooleansKeepThePack", {{"BOOLEAN"}, other("FLOAT32", "40"), {"BOOLEAN"}}, 50, true,
            {"50.0", "50.1"}},
        {"TheEndOfTheArray", {{"INT16"}, {"FLOAT32"}, {"INT8"}, {"INT8"}}, 1397, false, {"1397.0", "-", "1399.0", "-"}},
        {"ARowPastTheEndIsCutAtTheEnd", {other("VisString255", "1390", "0", "20"), {"INT8"}}, 1385, false, {"1385.0"}},
        {"NoRoomLeftForAnyone", {other("VisString255", "1300", "0", "100"), {"FLOAT32", "5"}, {"BOOLEAN", "6"}}, 1300, true,
            {"-", "-"}},
        {"PastTheLastPosition", {{"INT8", "3"}}, 1400, false, {"-"}},
        {"NegativeStart", {{"INT8", "3"}}, -1, false, {"-"}},
    }),
    [](const testing::TestParamInfo<PlacementCase>& param) { return std::string(param.param.name); });

TEST(Placement, MembersCountTheSizeThePageGivesThem)
{
    // A member has no Num Byte: a string member takes one byte, as on the data array page.
    const std::vector<ArrayEntry> entries = {{{ArrayUser::Member, 1, 1}, "VisString255", "", "", {}},
        {{ArrayUser::Member, 1, 2}, "FLOAT32", "", "", {}}, {{ArrayUser::Member, 2, 1}, "INT8", "4", "0", {}}};
    const Placement placement = planPlacement(entries, {entries[0].user, entries[1].user}, 3, false);
    EXPECT_EQ(placement.placed, std::vector<PlacedEntry>({{entries[0].user, 3, 0}, {entries[1].user, 5, 0}}));
}

TEST(Placement, AppliedRowsAndMembersComeBackWithUndo)
{
    DataAttribute f, b;
    f.bType = "FLOAT32";
    b.bType = "BOOLEAN";
    DataSet ds;
    ds.attributes = {&b, &b, &f};
    AccessList access;
    for (const DataAttribute* da : {&f, &b, &b}) {
        const int row = addVariable(access.variableGrid, *da, 0);
        access.variableGrid.setCell(VariableColumn::Position, row, QString::number(row * 100));
        access.variableGrid.setCell(VariableColumn::StartBit, row, "3");
    }
    addDataSet(access, ds, 0);
    access.dataSets[0]->members[2]->position = "70";
    const QByteArray before = accessSnapshot(access);

    // Variables: rows 1 and 3, packed from 10; row 2 keeps its cells.
    Placement placement
        = planPlacement(arrayEntries(access), {{ArrayUser::Variable, 1, 0}, {ArrayUser::Variable, 3, 0}}, 10, true);
    Removal step = applyPlacement(access, placement);
    EXPECT_EQ(column(access.variableGrid, VariableColumn::Position), QStringList({"10", "200", "14"}));
    EXPECT_EQ(column(access.variableGrid, VariableColumn::StartBit), QStringList({"0", "3", "0"}));
    EXPECT_EQ(step.rows, std::vector<int>({1, 3}));
    undoRemoval(access, step);
    EXPECT_EQ(accessSnapshot(access), before);

    // Members: the two BOOLEANs packed into byte 0, the FLOAT32 after them.
    placement = planPlacement(
        arrayEntries(access), {{ArrayUser::Member, 1, 1}, {ArrayUser::Member, 1, 2}, {ArrayUser::Member, 1, 3}}, 0, true);
    step = applyPlacement(access, placement);
    const auto& members = access.dataSets[0]->members;
    EXPECT_EQ(QStringList({members[0]->position, members[0]->bitAddress, members[1]->position, members[1]->bitAddress,
                  members[2]->position}),
        QStringList({"0", "0", "0", "1", "1"}));
    EXPECT_EQ(members[0]->attribute, &b) << "the members keep their attributes";
    undoRemoval(access, step);
    EXPECT_EQ(accessSnapshot(access), before);

    // Placing rows where they already are changes nothing, and leaves nothing to undo.
    placement = planPlacement(arrayEntries(access), {{ArrayUser::Variable, 1, 0}}, 100, false);
    access.variableGrid.setCell(VariableColumn::StartBit, 1, "0");
    EXPECT_TRUE(applyPlacement(access, placement).isEmpty());
}

TEST(Placement, TheEngineerIsToldWhichRowsDidNotFit)
{
    TextTable texts;
    Placement placement;
    EXPECT_TRUE(notPlacedMessage(placement, texts).ok);
    placement.notPlaced = {{ArrayUser::Variable, 3, 0}, {ArrayUser::Member, 1, 2}};
    EXPECT_EQ(texts.message(notPlacedMessage(placement, texts)),
        "These entries do not fit before the end of the internal data array and keep their places: "
        "Variables row 3, DataSet row 1 member 2");
}
