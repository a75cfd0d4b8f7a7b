#include "update/core/SentCopies.h"
#include "access/core/AccessFile.h"
#include "base/Csv.h"
#include "base/Files.h"
#include "base/TextNumbers.h"
#include "base/TextTable.h"
#include "image/core/DeviceImage.h"
#include <QDir>
#include <QFileInfo>
#include <QUuid>

namespace {

const QString partialPrefix = QStringLiteral(".partial-");
const QString timeFormat = QStringLiteral("yyyy-MM-dd_HH-mm-ss");
constexpr ReadLimit recordLimit{16 * mebibyte, "a record of a run sent to the device"};

// Reads a file that may be absent; `present` says whether it was there.
Result readIfPresent(const QString& path, QByteArray& data, bool& present, const ReadLimit& limit)
{
    present = QFileInfo::exists(path);
    data.clear();
    return present ? readWholeFile(path, data, limit) : Result::success();
}

QByteArray recordOf(const SentFiles& files, const QString& outcome)
{
    CsvWriter csv(u',', CsvLayout::Log);
    csv.addRecord({QStringLiteral("time"), files.started.toString(Qt::ISODate)});
    csv.addRecord({QStringLiteral("ended"), QDateTime::currentDateTime().toString(Qt::ISODate)});
    csv.addRecord({QStringLiteral("address"), files.address});
    csv.addRecord({QStringLiteral("option"), QString::number(files.option)});
    csv.addRecord({QStringLiteral("outcome"), outcome});
    for (const auto& [name, hash] : files.catalog)
        csv.addRecord({QStringLiteral("catalog"), name, QString::fromLatin1(hash)});
    return csv.take();
}

void removePartialCopies(const QString& sentFolder)
{
    const QDir sent(sentFolder);
    for (const QString& name : sent.entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot))
        if (name.startsWith(partialPrefix))
            QDir(sent.filePath(name)).removeRecursively();
}

} // namespace

Result takeSentFiles(const ConfigurationPaths& configuration, SentFiles& files)
{
    if (Result read = readIfPresent(
            configuration.communicationFile(), files.communicationFile, files.hasCommunicationFile, settingsFileLimit);
        !read)
        return read;
    if (Result read = readIfPresent(configuration.accessFile(), files.accessFile, files.hasAccessFile, accessFileLimit); !read)
        return read;
    if (Result read = readWholeFile(configuration.bank1File(), files.bank1, imageFileLimit); !read)
        return read;
    if (Result read = readWholeFile(configuration.bank2File(), files.bank2, imageFileLimit); !read)
        return read;
    return hashCatalogFolder(configuration.catalogFolder(), files.catalog);
}

Result keepSentCopy(const ConfigurationPaths& configuration, const SentFiles& files, const QString& outcome, int keep)
{
    const QString sentFolder = configuration.sentFolder();
    if (!QDir().mkpath(sentFolder))
        return Result::failed(Text::ErrorFolderNotCreated, {QDir::toNativeSeparators(sentFolder)});
    removePartialCopies(sentFolder);
    QDir sent(sentFolder);
    const QString partial = sent.filePath(partialPrefix + QUuid::createUuid().toString(QUuid::Id128));
    const ConfigurationPaths copy(partial);
    if (!QDir().mkpath(copy.imageFolder()))
        return Result::failed(Text::ErrorFolderNotCreated, {QDir::toNativeSeparators(copy.imageFolder())});
    auto fail = [&](const Result& why) {
        QDir(partial).removeRecursively();
        return why;
    };
    if (files.hasCommunicationFile)
        if (Result written = writeFileAtomically(copy.communicationFile(), files.communicationFile); !written)
            return fail(written);
    if (files.hasAccessFile)
        if (Result written = writeFileAtomically(copy.accessFile(), files.accessFile); !written)
            return fail(written);
    const FileContents contents[]
        = {{copy.bank1File(), files.bank1}, {copy.bank2File(), files.bank2}, {copy.sentRecordFile(), recordOf(files, outcome)}};
    for (const FileContents& file : contents)
        if (Result written = writeFileAtomically(file.path, file.data); !written)
            return fail(written);
    const QString base = files.started.toString(timeFormat);
    QString name = base;
    for (int n = 2; QFileInfo::exists(sent.filePath(name)); ++n)
        name = QStringLiteral("%1_%2").arg(base).arg(n);
    if (!sent.rename(QFileInfo(partial).fileName(), name))
        return fail(Result::failed(Text::ErrorCannotWrite, {QDir::toNativeSeparators(sent.filePath(name)), {}}));
    const QStringList copies = sentCopyFolders(configuration);
    for (qsizetype i = 0; i + keep < copies.size(); ++i)
        QDir(copies[i]).removeRecursively();
    return Result::success();
}

QStringList sentCopyFolders(const ConfigurationPaths& configuration)
{
    const QDir sent(configuration.sentFolder());
    QStringList folders;
    for (const QString& name : sent.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
        if (ConfigurationPaths::isSentCopyFolderName(name))
            folders << sent.filePath(name);
    return folders;
}

Result readSentCopy(const QString& folder, SentCopy& copy)
{
    copy = {};
    copy.folder = folder;
    const ConfigurationPaths paths(folder);
    QByteArray bytes;
    if (Result read = readWholeFile(paths.sentRecordFile(), bytes, recordLimit); !read)
        return read;
    CsvTable table;
    if (Result read = readCsv(bytes, table); !read)
        return read;
    const QString shown = QDir::toNativeSeparators(paths.sentRecordFile());
    for (const CsvRecord& r : table.records) {
        const QString key = r.fields.value(0), value = r.fields.value(1);
        // "catalog" names a file and its hash; every other key has one value.
        bool known = r.fields.size() == (key == QLatin1String("catalog") ? 3 : 2);
        if (!known)
            return Result::failed(Text::ErrorSentRecord, {shown, QString::number(r.line)});
        if (key == QLatin1String("time"))
            copy.started = QDateTime::fromString(value, Qt::ISODate);
        else if (key == QLatin1String("ended"))
            copy.ended = QDateTime::fromString(value, Qt::ISODate);
        else if (key == QLatin1String("address"))
            copy.address = value;
        else if (key == QLatin1String("option"))
            copy.option = value.toInt(&known);
        else if (key == QLatin1String("outcome"))
            copy.outcome = value;
        else if (key == QLatin1String("catalog"))
            copy.content.catalog[value] = r.fields[2].toLatin1();
        else
            known = false;
        if (!known)
            return Result::failed(Text::ErrorSentRecord, {shown, QString::number(r.line)});
    }
    if (!copy.started.isValid())
        return Result::failed(Text::ErrorSentRecord, {shown, QString::number(1)});
    copy.content.hasCommunicationFile = QFileInfo::exists(paths.communicationFile());
    if (Result read = readParGenFile(paths.communicationFile(), copy.content.settings); !read)
        return read;
    return readAccessFileModel(paths.accessFile(), copy.content.access);
}

Result readComparableContent(const QString& folder, ConfigurationContent& content)
{
    const ConfigurationPaths paths(folder);
    if (!QFileInfo::exists(paths.sentRecordFile()))
        return readConfigurationContent(paths, content);
    SentCopy copy;
    const Result read = readSentCopy(folder, copy);
    content = std::move(copy.content);
    return read;
}

ChangesSinceSent changesSinceSent(const ConfigurationPaths& configuration)
{
    ChangesSinceSent changes;
    const QStringList copies = sentCopyFolders(configuration);
    if (copies.isEmpty())
        return changes;
    SentCopy copy;
    ConfigurationContent now;
    Result read = readSentCopy(copies.last(), copy);
    if (read)
        read = readConfigurationContent(configuration, now);
    changes.sentAt = copy.started;
    if (!read) {
        changes.state = ChangesSinceSent::State::NotComparable;
        changes.error = read;
        return changes;
    }
    changes.differences = compareConfigurations(copy.content, now);
    changes.state = changes.differences.empty() ? ChangesSinceSent::State::Unchanged : ChangesSinceSent::State::Changed;
    return changes;
}

QStringList changesSinceSentText(const ChangesSinceSent& changes, const TextTable& texts, int lines)
{
    const QString date = changes.sentAt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    switch (changes.state) {
    case ChangesSinceSent::State::NothingSent:
        return {texts[Text::SentNoEarlierUpdate]};
    case ChangesSinceSent::State::Unchanged:
        return {fillPlaceholders(texts[Text::SentNothingChanged], {date})};
    case ChangesSinceSent::State::NotComparable:
        return {fillPlaceholders(texts[Text::SentNotComparable], {texts.message(changes.error)})};
    case ChangesSinceSent::State::Changed:
        break;
    }
    using Part = Difference::Part;
    int counts[5] = {};
    for (const Difference& d : changes.differences) {
        switch (d.part) {
        case Part::Setting:
            ++counts[0];
            break;
        case Part::CatalogFile:
            ++counts[1];
            break;
        case Part::Device:
            ++counts[2];
            break;
        case Part::Variable:
            ++counts[3];
            break;
        case Part::DataSet:
        case Part::Member:
        case Part::Image:
            ++counts[4];
            break;
        }
    }
    QStringList numbers;
    for (const int n : counts)
        numbers << QString::number(n);
    QStringList text
        = {fillPlaceholders(texts[Text::SentChanged], {date, fillPlaceholders(texts[Text::SentChangeCounts], numbers)})};
    const auto shown = std::min(changes.differences.size(), static_cast<size_t>(std::max(lines, 0)));
    for (size_t i = 0; i < shown; ++i)
        text << differenceLine(changes.differences[i], texts);
    if (changes.differences.size() > shown)
        text << fillPlaceholders(texts[Text::SentMoreChanges], {QString::number(changes.differences.size() - shown)});
    return text;
}
