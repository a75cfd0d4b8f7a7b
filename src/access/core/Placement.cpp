#include "access/core/Placement.h"
#include "base/TextNumbers.h"
#include "base/TextTable.h"
#include <algorithm>
#include <array>
#include <map>
#include <set>
#include <tuple>

namespace {

auto keyOf(const ArrayUser& user) { return std::tuple{user.kind, user.row, user.member}; }

bool isBoolean(const ArrayEntry& entry) { return entry.bType.toUpper() == u"BOOLEAN"; }

// The bytes the entry takes when it starts at a byte edge: the size rule of the data array page.
int byteCount(const ArrayEntry& entry)
{
    ArrayEntry probe = entry;
    probe.position = QStringLiteral("0");
    probe.startBit = QStringLiteral("0");
    BitExtent extent;
    entryExtent(probe, extent);
    return (extent.bitCount + 7) / 8;
}

} // namespace

Placement planPlacement(const std::vector<ArrayEntry>& entries, const std::vector<ArrayUser>& chosen, int from, bool packBooleans)
{
    std::set<std::tuple<ArrayUser::Kind, int, int>> wanted;
    for (const ArrayUser& user : chosen)
        wanted.insert(keyOf(user));

    // The bytes of the entries that stay where they are.
    std::array<bool, dataArrayBytes> used{};
    for (const ArrayEntry& entry : entries) {
        BitExtent extent;
        if (wanted.contains(keyOf(entry.user)) || !entryExtent(entry, extent))
            continue;
        for (int byte = extent.firstBit / 8; byte <= std::min(extent.lastByte(), dataArrayBytes - 1); ++byte)
            used[static_cast<size_t>(byte)] = true;
    }
    // The first byte at or after `start` of a free run of `count` bytes, or -1.
    const auto freeRun = [&used](int start, int count) {
        int run = 0;
        for (int byte = start; byte < dataArrayBytes; ++byte) {
            run = used[static_cast<size_t>(byte)] ? 0 : run + 1;
            if (run == count)
                return byte - count + 1;
        }
        return -1;
    };

    Placement placement;
    int next = from; // the first byte after the last entry placed
    int packByte = -1, packBit = 0; // the byte that packed BOOLEANs are filling
    for (const ArrayEntry& entry : entries) {
        if (!wanted.contains(keyOf(entry.user)))
            continue;
        const bool packed = packBooleans && isBoolean(entry);
        if (packed && packByte >= 0 && packBit < 8) {
            placement.placed.push_back({entry.user, packByte, packBit++});
            continue;
        }
        packByte = -1;
        const int start = from >= 0 && from < dataArrayBytes ? freeRun(next, byteCount(entry)) : -1;
        if (start < 0) {
            placement.notPlaced.push_back(entry.user);
            continue;
        }
        placement.placed.push_back({entry.user, start, 0});
        next = start + byteCount(entry);
        if (packed) {
            packByte = start;
            packBit = 1;
        }
    }
    return placement;
}

namespace {

// Sets `field` to `value`; true when it changed.
bool setField(QString& field, int value)
{
    const QString text = QString::number(value);
    if (field == text)
        return false;
    field = text;
    return true;
}

Removal placeVariables(StringGrid& grid, const std::vector<PlacedEntry>& placed)
{
    Removal before;
    before.inPlace = true;
    for (const PlacedEntry& p : placed) {
        const int row = p.user.row;
        if (p.user.kind != ArrayUser::Variable || row < 1 || row >= grid.rowCount())
            continue;
        const QStringList cells = grid.rowCells(row);
        QString position = grid.cell(VariableColumn::Position, row), startBit = grid.cell(VariableColumn::StartBit, row);
        const bool movedPosition = setField(position, p.position);
        if (!setField(startBit, p.startBit) && !movedPosition)
            continue;
        before.rows.push_back(row);
        before.cells.push_back(cells);
        grid.setCell(VariableColumn::Position, row, position);
        grid.setCell(VariableColumn::StartBit, row, startBit);
    }
    return before;
}

Removal placeMembers(AccessList& access, const std::vector<PlacedEntry>& placed)
{
    std::map<int, std::vector<const PlacedEntry*>> byDataSet;
    for (const PlacedEntry& p : placed)
        if (p.user.kind == ArrayUser::Member)
            byDataSet[p.user.row].push_back(&p);
    Removal before;
    before.dataSets = true;
    before.inPlace = true;
    for (const auto& [row, members] : byDataSet) {
        if (row < 1 || row > static_cast<int>(access.dataSets.size()))
            continue;
        std::unique_ptr<DataSetEntry>& entry = access.dataSets[static_cast<size_t>(row - 1)];
        // A copy takes the new places, so that the old entry can come back whole.
        auto moved = std::make_unique<DataSetEntry>();
        moved->dataSet = entry->dataSet;
        moved->classOnly = entry->classOnly;
        for (const auto& member : entry->members)
            moved->members.push_back(std::make_unique<DataSetMember>(*member));
        bool changed = false;
        for (const PlacedEntry* p : members) {
            if (p->user.member < 1 || p->user.member > static_cast<int>(moved->members.size()))
                continue;
            DataSetMember& member = *moved->members[static_cast<size_t>(p->user.member - 1)];
            changed |= setField(member.position, p->position);
            changed |= setField(member.bitAddress, p->startBit);
        }
        if (!changed)
            continue;
        before.rows.push_back(row);
        before.cells.push_back(access.dataSetGrid.rowCells(row));
        before.entries.push_back(std::exchange(entry, std::move(moved)));
    }
    return before;
}

} // namespace

Removal applyPlacement(AccessList& access, const Placement& placement)
{
    if (placement.placed.empty())
        return {};
    if (placement.placed.front().user.kind == ArrayUser::Member)
        return placeMembers(access, placement.placed);
    return placeVariables(access.variableGrid, placement.placed);
}

Result notPlacedMessage(const Placement& placement, const TextTable& texts)
{
    if (placement.notPlaced.empty())
        return Result::success();
    QStringList users;
    for (const ArrayUser& user : placement.notPlaced)
        users << userText(user, texts);
    return Result::failed(Text::ErrorPlacementPastEnd, {users.join(QStringLiteral(", "))});
}
