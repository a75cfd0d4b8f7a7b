#include "access/core/ClassOnlyDataSets.h"
#include "base/TextNumbers.h"
#include "base/TextTable.h"
#include <utility>

namespace {

using namespace AccessItem;

bool storedAs(const std::vector<StoredMember>& stored, const std::vector<DataAttribute*>& members)
{
    if (stored.size() != members.size())
        return false;
    for (size_t i = 0; i < stored.size(); ++i)
        if (stored[i][MBType].text != members[i]->bType || stored[i][MReference].text != members[i]->reference)
            return false;
    return true;
}

bool isClassOnly(const DataSet& dataSet, const QString& reference, const std::vector<StoredMember>& members)
{
    if (!dataSet.classOnly || (reference != dataSet.reference && reference != dataSet.classOnly->reference))
        return false;
    // As stored now (a class-only reading that happens to equal it) is no earlier reading.
    if (reference == dataSet.reference && storedAs(members, dataSet.attributes))
        return false;
    return storedAs(members, dataSet.classOnly->members());
}

QString memberText(const QString& bType, const QString& reference) { return bType + u' ' + reference; }

// Member lines stand indented under their data set's line.
QString memberLine(const TextTable& texts, int textNo, const QStringList& args)
{
    return QStringLiteral("  ") + fillPlaceholders(texts[textNo], args);
}

} // namespace

DataSet* classOnlyDataSet(const Ied& device, const QString& reference, const std::vector<StoredMember>& members)
{
    // Several nodes of one class may hold data sets of one name, which earlier versions gave
    // one reference: the one whose members were stored is meant.
    for (const auto& ld : device.logicalDevices)
        for (const auto& ln : ld->logicalNodes)
            for (const auto& ds : ln->dataSets)
                if (isClassOnly(*ds, reference, members))
                    return ds.get();
    return nullptr;
}

Problem classOnlyWarning(int row, const QString& storedReference, const DataSet& dataSet, const TextTable& texts)
{
    return {Problem::Severity::Warning, {}, fillPlaceholders(texts[Text::ProblemDataSetRow], {QString::number(row)}),
        QStringLiteral("Reference"), Result::failed(Text::WarningDataSetClassOnly, {storedReference, dataSet.reference})};
}

bool hasClassOnlyDataSets(const AccessList& access)
{
    for (const auto& entry : access.dataSets)
        if (entry->classOnly && entry->dataSet)
            return true;
    return false;
}

namespace {

// The new members of a marked entry, each with the entry member whose cells it takes over
// (null: empty cells), and the entry members that go.
struct MemberPlan {
    std::vector<std::pair<DataAttribute*, const DataSetMember*>> members;
    std::vector<std::pair<int, const DataSetMember*>> dropped; // number from 1, member
};

MemberPlan planOf(const DataSetEntry& entry)
{
    MemberPlan plan;
    const DataSet::ClassOnlyReading& classOnly = *entry.dataSet->classOnly;
    size_t stored = 0; // the entry's members are the class-only members in order
    for (const auto& [member, classOnlyMember] : classOnly.pairs) {
        const DataSetMember* from = nullptr;
        if (classOnlyMember && stored < entry.members.size())
            from = entry.members[stored++].get();
        if (member)
            plan.members.emplace_back(member, from);
        else if (from)
            plan.dropped.emplace_back(static_cast<int>(stored), from);
    }
    return plan;
}

} // namespace

QStringList classOnlyChanges(const AccessList& access, const TextTable& texts)
{
    QStringList lines;
    for (size_t i = 0; i < access.dataSets.size(); ++i) {
        const DataSetEntry& entry = *access.dataSets[i];
        if (!entry.classOnly || !entry.dataSet || !entry.dataSet->classOnly)
            continue;
        const int row = static_cast<int>(i) + 1;
        lines << fillPlaceholders(texts[Text::ClassOnlyDataSetLine],
            {QString::number(row), access.dataSetGrid.cell(DataSetColumn::Reference, row), entry.dataSet->reference});
        const MemberPlan plan = planOf(entry);
        for (size_t k = 0; k < plan.members.size(); ++k) {
            const auto& [member, from] = plan.members[k];
            const QString now = memberText(member->bType, member->reference);
            if (!from)
                lines << memberLine(texts, Text::ClassOnlyMemberAdded, {QString::number(k + 1), now});
            else if (from->bType() != member->bType || from->reference() != member->reference)
                lines << memberLine(texts, Text::ClassOnlyMemberChanged,
                    {QString::number(k + 1), memberText(from->bType(), from->reference()), now});
        }
        for (const auto& [number, from] : plan.dropped)
            lines << memberLine(
                texts, Text::ClassOnlyMemberDropped, {QString::number(number), memberText(from->bType(), from->reference())});
    }
    return lines;
}

Removal updateClassOnlyDataSets(AccessList& access)
{
    Removal before;
    before.dataSets = true;
    before.inPlace = true;
    StringGrid& grid = access.dataSetGrid;
    for (size_t i = 0; i < access.dataSets.size(); ++i) {
        std::unique_ptr<DataSetEntry>& entry = access.dataSets[i];
        if (!entry->classOnly || !entry->dataSet || !entry->dataSet->classOnly)
            continue;
        const int row = static_cast<int>(i) + 1;
        auto updated = std::make_unique<DataSetEntry>();
        updated->dataSet = entry->dataSet;
        for (const auto& [member, from] : planOf(*entry).members) {
            auto da = from ? std::make_unique<DataSetMember>(*from) : std::make_unique<DataSetMember>();
            da->attribute = member;
            da->storedBType.clear();
            da->storedReference.clear();
            updated->members.push_back(std::move(da));
        }
        QStringList cells;
        for (int col = 1; col < grid.colCount(); ++col)
            cells << grid.cell(col, row);
        before.rows.push_back(row);
        before.cells.push_back(cells);
        grid.setCell(DataSetColumn::Reference, row, updated->dataSet->reference);
        before.entries.push_back(std::exchange(entry, std::move(updated)));
    }
    return before;
}
