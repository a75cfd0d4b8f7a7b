#include "access/core/SclImpact.h"
#include "access/core/AccessFile.h"
#include "access/core/AccessModelCheck.h"
#include "access/core/AccessValidation.h"
#include "base/TextNumbers.h"
#include "base/TextTable.h"
#include "scl/core/SclIedList.h"
#include "scl/core/SclReader.h"
#include <QDir>
#include <map>
#include <memory>

namespace {

using namespace AccessItem;

Result listIeds(const QByteArray* data, const QString& path, std::vector<IedSummary>& ieds)
{
    return data ? listSclIeds(*data, path, ieds) : listSclIedsOfFile(path, ieds);
}

// The IED of the new file that a device of the catalog copy names, read once per name.
class NewModels {
public:
    // From `fileData` when given, else from the file at `filePath`, read in pieces.
    NewModels(const QByteArray* fileData, const QString& filePath, SclImpact& into)
        : data(fileData)
        , path(filePath)
        , impact(into)
    {
    }

    // The model of `iedName` in the new file; null when the file does not hold that IED.
    Result model(const QString& iedName, const Ied*& device, const ReferenceIndex*& index)
    {
        auto found = models.find(iedName);
        if (found == models.end()) {
            Entry entry;
            if (Result read = readModel(iedName, entry.device); !read)
                return read;
            if (entry.device)
                entry.index = std::make_unique<ReferenceIndex>(*entry.device);
            found = models.emplace(iedName, std::move(entry)).first;
        }
        device = found->second.device.get();
        index = found->second.index.get();
        return Result::success();
    }

private:
    struct Entry {
        std::unique_ptr<Ied> device;
        std::unique_ptr<ReferenceIndex> index;
    };

    Result readModel(const QString& iedName, std::unique_ptr<Ied>& device)
    {
        const Result read = data ? readSclData(*data, path, iedName, device) : readSclFile(path, iedName, device);
        // Without a stored name the reader's first IED is the one the next load reads.
        if (read && device && (iedName.isEmpty() || device->name == iedName))
            return read;
        device.reset();
        // Read under another name, or refused: the list of the file's IEDs tells a missing IED
        // from a file that cannot be read.
        std::vector<IedSummary> ieds;
        if (Result listed = listIeds(data, path, ieds); !listed)
            return read.ok ? listed : read;
        QStringList names;
        for (const IedSummary& ied : ieds)
            names << ied.name;
        if (names.contains(iedName) && !read.ok)
            return read;
        impact.missingIeds << iedName;
        impact.newFileIeds = names;
        return Result::success();
    }

    const QByteArray* data;
    const QString& path;
    SclImpact& impact;
    std::map<QString, Entry> models;
};

QString typeAndFc(const QString& bType, const QString& fc) { return fc.isEmpty() ? bType : bType + u' ' + fc; }

QString memberText(const QString& bType, const QString& reference) { return bType + u' ' + reference; }

// The first member where the stored members and the new file's differ: its number from 1 and
// both sides (empty where one side has no such member); 0 when they agree.
int firstMemberDifference(const std::vector<StoredMember>& stored, const DataSet& dataSet, QString& before, QString& after)
{
    const std::vector<DataAttribute*>& members = dataSet.attributes;
    for (size_t i = 0; i < std::max(stored.size(), members.size()); ++i) {
        const bool inStored = i < stored.size(), inNew = i < members.size();
        if (inStored && inNew && stored[i][MBType].text == members[i]->bType
            && stored[i][MReference].text == members[i]->reference)
            continue;
        before = inStored ? memberText(stored[i][MBType].text, stored[i][MReference].text) : QString();
        after = inNew ? memberText(members[i]->bType, members[i]->reference) : QString();
        return static_cast<int>(i) + 1;
    }
    return 0;
}

Result impactOf(const AccessFileModel& model, const QString& catalogFile, const QByteArray* newData, const QString& newPath,
    SclImpact& impact)
{
    impact = SclImpact{};
    impact.catalogFile = catalogFile;
    impact.newFile = newPath;
    NewModels models(newData, newPath, impact);
    // The device of a row when it is one of the catalog copy's, else null.
    const auto deviceOf = [&](const StoredAttribute& index) -> const StoredDevice* {
        const qint32 i = index.numberOr(-1);
        if (i < 0 || i >= static_cast<qint32>(model.devices.size()))
            return nullptr;
        const StoredDevice& device = model.devices[static_cast<size_t>(i)];
        return device[1].text == catalogFile ? &device : nullptr;
    };

    for (size_t i = 0; i < model.variables.size(); ++i) {
        const StoredVariable& item = model.variables[i];
        const StoredDevice* stored = item[BType].text.isEmpty() ? nullptr : deviceOf(item[Index]);
        if (!stored)
            continue;
        ++impact.rowsUsingFile;
        const Ied* device = nullptr;
        const ReferenceIndex* index = nullptr;
        if (Result read = models.model((*stored)[0].text, device, index); !read)
            return read;
        SclImpact::Row row{SclImpact::Change::ReferenceGone, false, static_cast<int>(i) + 1, item[Reference].text, {}, {}, 0};
        const DataAttribute* attribute = index ? index->find(item[Reference].text, item[BType].text, item[Fc].text) : nullptr;
        if (attribute) {
            if (attribute->bType == item[BType].text && attribute->fc == item[Fc].text) {
                ++impact.unchangedRows;
                continue;
            }
            row.change = SclImpact::Change::TypeChanged;
            row.before = typeAndFc(item[BType].text, item[Fc].text);
            row.after = typeAndFc(attribute->bType, attribute->fc);
        }
        impact.rows.push_back(row);
    }

    for (size_t i = 0; i < model.dataSets.size(); ++i) {
        const StoredDataSet& item = model.dataSets[i];
        const StoredDevice* stored = deviceOf(item[DsIndex]);
        if (!stored)
            continue;
        ++impact.rowsUsingFile;
        const Ied* device = nullptr;
        const ReferenceIndex* index = nullptr;
        if (Result read = models.model((*stored)[0].text, device, index); !read)
            return read;
        SclImpact::Row row{SclImpact::Change::ReferenceGone, true, static_cast<int>(i) + 1, item[DsReference].text, {}, {}, 0};
        if (const DataSet* dataSet = device ? findDataSet(*device, item[DsReference].text) : nullptr) {
            // A data set stored without members keeps none whatever the file holds.
            row.member = item.members.empty() ? 0 : firstMemberDifference(item.members, *dataSet, row.before, row.after);
            if (row.member == 0) {
                ++impact.unchangedRows;
                continue;
            }
            row.change = SclImpact::Change::MembersChanged;
        }
        impact.rows.push_back(row);
    }
    // A file that no row reads was not parsed yet: one that cannot be is an error all the same.
    if (impact.rowsUsingFile == 0) {
        std::vector<IedSummary> ieds;
        return listIeds(newData, newPath, ieds);
    }
    return Result::success();
}

AccessFileModel modelOf(const AccessList& access)
{
    AccessFileModel model = accessFileModelOf(access);
    for (const auto& device : access.devices) {
        StoredDevice& item = model.devices.emplace_back();
        item.attributes[0].text = device->name;
        item.attributes[1].text = device->fileName;
    }
    return model;
}

} // namespace

Result sclImpact(const AccessFileModel& model, const QString& catalogFile, const QByteArray& newData, const QString& newPath,
    SclImpact& impact)
{
    return impactOf(model, catalogFile, &newData, newPath, impact);
}

Result sclImpact(
    const AccessList& access, const QString& catalogFile, const QByteArray& newData, const QString& newPath, SclImpact& impact)
{
    return impactOf(modelOf(access), catalogFile, &newData, newPath, impact);
}

Result sclImpactOfFile(const AccessList& access, const QString& catalogFile, const QString& newPath, SclImpact& impact)
{
    return impactOf(modelOf(access), catalogFile, nullptr, newPath, impact);
}

QStringList SclImpact::lines(const TextTable& texts) const
{
    QStringList out{fillPlaceholders(texts[Text::ImpactHeading], {catalogFile, QDir::toNativeSeparators(newFile)})};
    if (rowsUsingFile == 0) {
        out << fillPlaceholders(texts[Text::ImpactNoRowUsesFile], {catalogFile});
        return out;
    }
    for (const QString& ied : missingIeds)
        out << fillPlaceholders(
            texts[Text::ImpactIedMissing], {QDir::toNativeSeparators(newFile), ied, newFileIeds.join(QStringLiteral(", "))});
    const auto where = [&texts](const Row& row) {
        return fillPlaceholders(texts[row.dataSet ? Text::ProblemDataSetRow : Text::ProblemRow], {QString::number(row.row)});
    };
    const auto orNone = [&texts](const QString& text) { return text.isEmpty() ? texts[Text::ImpactNoMember] : text; };
    const std::pair<Change, int> sections[] = {{Change::ReferenceGone, Text::ImpactReferencesGone},
        {Change::TypeChanged, Text::ImpactTypesChanged}, {Change::MembersChanged, Text::ImpactMembersChanged}};
    for (const auto& [change, heading] : sections) {
        QStringList section;
        for (const Row& row : rows) {
            if (row.change != change)
                continue;
            if (change == Change::ReferenceGone)
                section << fillPlaceholders(texts[Text::ImpactLineGone], {where(row), row.reference});
            else if (change == Change::TypeChanged)
                section << fillPlaceholders(texts[Text::ImpactLineChanged], {where(row), row.reference, row.before, row.after});
            else
                section << fillPlaceholders(texts[Text::ImpactLineMember],
                    {where(row), row.reference, QString::number(row.member), orNone(row.before), orNone(row.after)});
        }
        if (section.isEmpty())
            continue;
        out << texts[heading];
        for (const QString& line : section)
            out << QStringLiteral("  ") + line;
    }
    out << fillPlaceholders(texts[Text::ImpactUnchanged], {QString::number(unchangedRows)});
    return out;
}

std::vector<QStringList> SclImpact::csvRecords() const
{
    // The page names are the window's own fixed captions; the changes are words of the list.
    std::vector<QStringList> records{{"Page", "Row", "Reference", "Change", "Member", "Before", "After"}};
    for (const Row& row : rows) {
        const char* change = row.change == Change::ReferenceGone ? "reference disappears"
            : row.change == Change::TypeChanged                  ? "type or fc changes"
                                                                 : "members change";
        records.push_back(
            {row.dataSet ? QStringLiteral("DataSet") : QStringLiteral("Variables"), QString::number(row.row), row.reference,
                QString::fromLatin1(change), row.member ? QString::number(row.member) : QString(), row.before, row.after});
    }
    return records;
}
