#include "image/core/ConfigurationDiff.h"
#include "base/Csv.h"
#include "base/TextNumbers.h"
#include "base/TextTable.h"
#include "configuration/core/ConfigurationFolders.h"
#include "configuration/core/ConfigurationPaths.h"
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

namespace {

using Part = Difference::Part;
using Change = Difference::Change;

// How a row shows the device it was taken from: by IED and file, so that a device removed
// before it in the list (which moves its Index) is no change of the row.
QString deviceText(const StoredDevice& device) { return device[0].text + QStringLiteral(" - ") + device[1].text; }

QString rowDevice(const std::vector<StoredDevice>& devices, const StoredAttribute& index)
{
    if (index.number && *index.number >= 0 && static_cast<size_t>(*index.number) < devices.size())
        return deviceText(devices[static_cast<size_t>(*index.number)]);
    return QStringLiteral("Index ") + index.text;
}

// Items keyed by reference; the k-th item of one reference is "REF #k" from the second on.
template <typename Item> std::vector<QString> itemKeys(const std::vector<Item>& items, size_t referenceAt)
{
    QHash<QString, int> seen;
    std::vector<QString> keys;
    for (const Item& item : items) {
        const QString& reference = item[referenceAt].text;
        const int n = ++seen[reference];
        keys.push_back(n == 1 ? reference : reference + QStringLiteral(" #") + QString::number(n));
    }
    return keys;
}

class Comparison {
public:
    Differences out;

    void add(Part part, Change change, const QString& item, const QString& field = {}, const QString& before = {},
        const QString& after = {})
    {
        out.push_back({part, change, item, field, before, after});
    }
    void field(Part part, const QString& item, const char* name, const QString& before, const QString& after)
    {
        if (before != after)
            add(part, Change::Changed, item, QLatin1String(name), before, after);
    }

    // Items of two lists matched by key: removed and changed ones in the order of `before`,
    // then the added ones in the order of `after`.
    template <typename Item, typename Compare>
    void matched(Part part, const std::vector<Item>& before, const std::vector<Item>& after, size_t referenceAt, Compare compare)
    {
        const std::vector<QString> beforeKeys = itemKeys(before, referenceAt), afterKeys = itemKeys(after, referenceAt);
        QHash<QString, size_t> afterAt;
        for (size_t i = 0; i < afterKeys.size(); ++i)
            afterAt.insert(afterKeys[i], i);
        QHash<QString, size_t> beforeAt;
        for (size_t i = 0; i < beforeKeys.size(); ++i) {
            beforeAt.insert(beforeKeys[i], i);
            const auto found = afterAt.constFind(beforeKeys[i]);
            if (found == afterAt.cend())
                add(part, Change::Removed, beforeKeys[i]);
            else
                compare(beforeKeys[i], before[i], after[*found]);
        }
        for (size_t i = 0; i < afterKeys.size(); ++i)
            if (!beforeAt.contains(afterKeys[i]))
                add(part, Change::Added, afterKeys[i]);
    }
};

QString hashText(const QByteArray& hash) { return QString::fromLatin1(hash.left(16)); }

} // namespace

Result hashCatalogFolder(const QString& folder, std::map<QString, QByteArray>& hashes)
{
    hashes.clear();
    const QDir catalog(folder);
    if (!QFileInfo(folder).isDir())
        return Result::success();
    for (const QFileInfo& entry : catalog.entryInfoList(QDir::Files, QDir::Name)) {
        if (!interruptedCatalogCopyOf(entry.fileName()).isEmpty())
            continue;
        QFile file(entry.filePath());
        QCryptographicHash hash(QCryptographicHash::Sha256);
        if (!file.open(QIODevice::ReadOnly) || !hash.addData(&file))
            return cannotRead(QDir::toNativeSeparators(entry.filePath()), file.errorString());
        hashes[entry.fileName()] = hash.result().toHex();
    }
    return Result::success();
}

Result readConfigurationContent(const ConfigurationPaths& configuration, ConfigurationContent& content)
{
    content = {};
    content.hasCommunicationFile = QFileInfo::exists(configuration.communicationFile());
    if (Result read = readParGenFile(configuration.communicationFile(), content.settings); !read)
        return read;
    if (Result read = readAccessFileModel(configuration.accessFile(), content.access); !read)
        return read;
    return hashCatalogFolder(configuration.catalogFolder(), content.catalog);
}

Differences compareConfigurations(const ConfigurationContent& before, const ConfigurationContent& after)
{
    Comparison c;
    const QString settingsFile = ConfigurationPaths::communicationFileName;
    if (before.hasCommunicationFile != after.hasCommunicationFile)
        c.add(Part::Setting, after.hasCommunicationFile ? Change::Added : Change::Removed, settingsFile);
    for (int i = 0; i < CommunicationSettings::count; ++i)
        // A setting names itself: its line needs no field.
        c.field(Part::Setting, QLatin1String(CommunicationSettings::keys[static_cast<size_t>(i)]), "",
            before.settings.values[static_cast<size_t>(i)], after.settings.values[static_cast<size_t>(i)]);

    for (const auto& [name, hash] : before.catalog) {
        const auto other = after.catalog.find(name);
        if (other == after.catalog.end())
            c.add(Part::CatalogFile, Change::Removed, name);
        else if (other->second != hash)
            c.add(Part::CatalogFile, Change::Changed, name, QStringLiteral("SHA-256"), hashText(hash), hashText(other->second));
    }
    for (const auto& [name, hash] : after.catalog)
        if (!before.catalog.contains(name))
            c.add(Part::CatalogFile, Change::Added, name);

    // Devices as a list of names: one device more or less, wherever it stands.
    QHash<QString, int> devices;
    for (const StoredDevice& d : before.access.devices)
        --devices[deviceText(d)];
    for (const StoredDevice& d : after.access.devices)
        ++devices[deviceText(d)];
    for (const StoredDevice& d : before.access.devices)
        if (int& n = devices[deviceText(d)]; n < 0) {
            c.add(Part::Device, Change::Removed, deviceText(d));
            ++n;
        }
    for (const StoredDevice& d : after.access.devices)
        if (int& n = devices[deviceText(d)]; n > 0) {
            c.add(Part::Device, Change::Added, deviceText(d));
            --n;
        }

    const auto& beforeDevices = before.access.devices;
    const auto& afterDevices = after.access.devices;
    c.matched(Part::Variable, before.access.variables, after.access.variables, AccessItem::Reference,
        [&](const QString& key, const StoredVariable& a, const StoredVariable& b) {
            c.field(Part::Variable, key, "device", rowDevice(beforeDevices, a[AccessItem::Index]),
                rowDevice(afterDevices, b[AccessItem::Index]));
            for (size_t i = 0; i < std::size(variableItemAttributes); ++i)
                if (i != AccessItem::Index && i != AccessItem::Reference)
                    c.field(Part::Variable, key, variableItemAttributes[i], a[i].text, b[i].text);
        });
    c.matched(Part::DataSet, before.access.dataSets, after.access.dataSets, AccessItem::DsReference,
        [&](const QString& key, const StoredDataSet& a, const StoredDataSet& b) {
            c.field(Part::DataSet, key, "device", rowDevice(beforeDevices, a[AccessItem::DsIndex]),
                rowDevice(afterDevices, b[AccessItem::DsIndex]));
            for (size_t i = 0; i < std::size(dataSetItemAttributes); ++i)
                if (i != AccessItem::DsIndex && i != AccessItem::DsReference)
                    c.field(Part::DataSet, key, dataSetItemAttributes[i], a[i].text, b[i].text);
            // Members in order: their order is their place in the data set the device receives.
            const size_t common = std::min(a.members.size(), b.members.size());
            auto member = [&](size_t i, const StoredMember& m) {
                return key + u'\t' + QString::number(i + 1) + u'\t' + m[AccessItem::MReference].text;
            };
            for (size_t i = 0; i < common; ++i)
                for (size_t f = 0; f < std::size(memberItemAttributes); ++f)
                    c.field(Part::Member, member(i, a.members[i]), memberItemAttributes[f], a.members[i][f].text,
                        b.members[i][f].text);
            for (size_t i = common; i < a.members.size(); ++i)
                c.add(Part::Member, Change::Removed, member(i, a.members[i]));
            for (size_t i = common; i < b.members.size(); ++i)
                c.add(Part::Member, Change::Added, member(i, b.members[i]));
        });
    return std::move(c.out);
}

namespace {

int partText(Part part)
{
    switch (part) {
    case Part::Setting:
        return Text::DiffSetting;
    case Part::CatalogFile:
        return Text::DiffCatalogFile;
    case Part::Device:
        return Text::DiffDevice;
    case Part::Variable:
        return Text::DiffVariable;
    case Part::DataSet:
    case Part::Member:
        return Text::DiffDataSet;
    case Part::Image:
        return Text::DiffImage;
    }
    return Text::DiffSetting;
}

// A member's item holds its data set, number and reference, tab-separated.
QString itemText(const Difference& d, const TextTable& texts)
{
    if (d.part != Part::Member)
        return d.item;
    const QStringList parts = d.item.split(u'\t');
    if (parts.size() != 3)
        return d.item;
    QString text = fillPlaceholders(texts[Text::DiffMember], {parts[0], parts[1]});
    if (!parts[2].isEmpty())
        text += QStringLiteral(" (") + parts[2] + u')';
    return text;
}

const char* changeName(Change change)
{
    switch (change) {
    case Change::Added:
        return "added";
    case Change::Removed:
        return "removed";
    case Change::Changed:
        break;
    }
    return "changed";
}

} // namespace

QString differenceLine(const Difference& d, const TextTable& texts)
{
    const QString part = texts[partText(d.part)], item = itemText(d, texts);
    switch (d.change) {
    case Change::Added:
        return fillPlaceholders(texts[Text::DiffAdded], {part, item});
    case Change::Removed:
        return fillPlaceholders(texts[Text::DiffRemoved], {part, item});
    case Change::Changed:
        break;
    }
    // A setting's line names its key only: "setting EtherNetIP_IP4: 5 -> 6".
    if (d.field.isEmpty())
        return fillPlaceholders(texts[Text::DiffValueChanged], {part, item, d.before, d.after});
    return fillPlaceholders(texts[Text::DiffChanged], {part, item, d.field, d.before, d.after});
}

QByteArray differencesCsv(const Differences& differences)
{
    static const TextTable english;
    CsvWriter csv(u',', CsvLayout::Log);
    csv.addRecord({QStringLiteral("part"), QStringLiteral("item"), QStringLiteral("change"), QStringLiteral("field"),
        QStringLiteral("old"), QStringLiteral("new")});
    for (const Difference& d : differences)
        csv.addRecord({d.part == Part::Member ? QStringLiteral("member") : english[partText(d.part)], itemText(d, english),
            QLatin1String(changeName(d.change)), d.field, d.before, d.after});
    return csv.take();
}
