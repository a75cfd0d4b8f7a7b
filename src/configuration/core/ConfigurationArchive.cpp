#include "configuration/core/ConfigurationArchive.h"
#include "base/Constants.h"
#include "base/TextNumbers.h"
#include "configuration/core/ConfigurationFolders.h"
#include "configuration/core/ConfigurationPaths.h"
#include "scl/core/SclFiles.h"
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QUuid>
#include <algorithm>
#include <memory>
#include <optional>
#include <zip.h>

namespace {

using Paths = ConfigurationPaths;

const QString manifestFormat = QStringLiteral("SWQuelmor configuration archive");
constexpr int manifestVersion = 1;
constexpr qint64 manifestLimit = 4 * mebibyte;
const QString importPrefix = QStringLiteral(".import-");

// Unix file types in the upper half of a zip entry's external attributes.
constexpr quint32 unixTypeMask = 0170000;
constexpr quint32 unixRegular = 0100000;
constexpr quint32 unixFolder = 0040000;
constexpr quint32 unixLink = 0120000;
// The reparse point attribute of Windows (junctions and links) in the DOS attributes.
constexpr quint32 windowsReparsePoint = 0x400;

QString shown(const QString& path) { return QDir::toNativeSeparators(path); }

bool isCatalogFileName(const QString& name)
{
    return sclFileSuffixes.contains(QFileInfo(name).suffix().toLower()) && checkPortableFolderName(name).ok;
}

// --- Reading an archive through QFile, so that paths work alike on every system ---------------

struct FileSource {
    QFile file;
    zip_error_t error;
    explicit FileSource(const QString& path)
        : file(path)
    {
        zip_error_init(&error);
    }
    ~FileSource() { zip_error_fini(&error); }
};

zip_int64_t readFileSource(void* state, void* data, zip_uint64_t length, zip_source_cmd_t command)
{
    auto* source = static_cast<FileSource*>(state);
    switch (command) {
    case ZIP_SOURCE_OPEN:
        if (!source->file.open(QIODevice::ReadOnly)) {
            zip_error_set(&source->error, ZIP_ER_OPEN, 0);
            return -1;
        }
        return 0;
    case ZIP_SOURCE_READ: {
        const qint64 read = source->file.read(static_cast<char*>(data), qint64(length));
        if (read < 0) {
            zip_error_set(&source->error, ZIP_ER_READ, 0);
            return -1;
        }
        return read;
    }
    case ZIP_SOURCE_CLOSE:
        source->file.close();
        return 0;
    case ZIP_SOURCE_STAT: {
        auto* stat = static_cast<zip_stat_t*>(data);
        zip_stat_init(stat);
        stat->size = zip_uint64_t(QFileInfo(source->file.fileName()).size());
        stat->valid |= ZIP_STAT_SIZE;
        return sizeof(zip_stat_t);
    }
    case ZIP_SOURCE_ERROR:
        return zip_error_to_data(&source->error, data, length);
    case ZIP_SOURCE_FREE:
        delete source;
        return 0;
    case ZIP_SOURCE_SEEK: {
        const zip_int64_t offset = zip_source_seek_compute_offset(
            zip_uint64_t(source->file.pos()), zip_uint64_t(source->file.size()), data, length, &source->error);
        if (offset < 0)
            return -1;
        if (!source->file.seek(offset)) {
            zip_error_set(&source->error, ZIP_ER_SEEK, 0);
            return -1;
        }
        return 0;
    }
    case ZIP_SOURCE_TELL:
        return source->file.pos();
    case ZIP_SOURCE_SUPPORTS:
        return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
            ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, ZIP_SOURCE_SEEK, ZIP_SOURCE_TELL, ZIP_SOURCE_SUPPORTS, -1);
    default:
        zip_error_set(&source->error, ZIP_ER_OPNOTSUPP, 0);
        return -1;
    }
}

struct ZipDiscard {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
using ZipArchive = std::unique_ptr<zip_t, ZipDiscard>;

struct ZipFileClose {
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};
using ZipFile = std::unique_ptr<zip_file_t, ZipFileClose>;

// --- Export -------------------------------------------------------------------------------------

struct ExportEntry {
    QString path; // relative, "/" between parts; a folder's ends in "/"
    QByteArray data;
    QDateTime modified;
};

// The files and folders of the configuration's layout that the folder holds, folders first.
void collectEntries(const QString& folder, QList<ExportEntry>& folders, QStringList& files)
{
    const QDir root(folder);
    const auto addFolder = [&](const QString& relative) {
        if (QFileInfo(root.filePath(relative)).isDir())
            folders.append({relative + u'/', {}, {}});
    };
    const auto addFile = [&](const QString& relative) {
        if (QFileInfo(root.filePath(relative)).isFile())
            files << relative;
    };
    const auto sorted = [](const QString& path, QDir::Filters filter) {
        return QDir(path).entryList(filter | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    };
    for (const QString& name :
        {Paths::communicationFileName, Paths::accessFileName, Paths::updateLogFileName, Paths::olderUpdateLogFileName})
        addFile(name);
    addFolder(Paths::imageFolderName);
    for (const QString& name : {Paths::bank1FileName, Paths::bank2FileName})
        addFile(Paths::imageFolderName + u'/' + name);
    addFolder(Paths::catalogFolderName);
    for (const QString& name : sorted(root.filePath(Paths::catalogFolderName), QDir::Files))
        if (isCatalogFileName(name))
            addFile(Paths::catalogFolderName + u'/' + name);
    addFolder(Paths::sentFolderName);
    for (const QString& run : sorted(root.filePath(Paths::sentFolderName), QDir::Dirs)) {
        if (!Paths::isSentCopyFolderName(run))
            continue;
        const QString runFolder = Paths::sentFolderName + u'/' + run;
        addFolder(runFolder);
        for (const QString& name : {Paths::communicationFileName, Paths::accessFileName, Paths::sentRecordFileName})
            addFile(runFolder + u'/' + name);
        addFolder(runFolder + u'/' + Paths::imageFolderName);
        for (const QString& name : {Paths::bank1FileName, Paths::bank2FileName})
            addFile(runFolder + u'/' + Paths::imageFolderName + u'/' + name);
    }
}

QByteArray manifestOf(const QString& configurationName, const QList<ExportEntry>& files)
{
    QJsonArray list;
    for (const ExportEntry& file : files)
        list.append(QJsonObject{{QStringLiteral("path"), file.path}, {QStringLiteral("size"), double(file.data.size())},
            {QStringLiteral("sha256"),
                QString::fromLatin1(QCryptographicHash::hash(file.data, QCryptographicHash::Sha256).toHex())}});
    const QJsonObject manifest{{QStringLiteral("format"), manifestFormat}, {QStringLiteral("version"), manifestVersion},
        {QStringLiteral("program"), SoftwareCode}, {QStringLiteral("programVersion"), SoftwareVersion},
        {QStringLiteral("created"), QDateTime::currentDateTimeUtc().toString(Qt::ISODate)},
        {QStringLiteral("configuration"), configurationName}, {QStringLiteral("files"), list}};
    return QJsonDocument(manifest).toJson(QJsonDocument::Indented);
}

// Adds one file or folder entry; false when libzip refuses.
bool addEntry(zip_t* archive, const ExportEntry& entry)
{
    const QByteArray name = entry.path.toUtf8();
    const bool folder = entry.path.endsWith(u'/');
    zip_int64_t index = -1;
    if (folder)
        index = zip_dir_add(archive, name.constData(), ZIP_FL_ENC_UTF_8);
    else {
        zip_source_t* source = zip_source_buffer(archive, entry.data.constData(), zip_uint64_t(entry.data.size()), 0);
        if (!source)
            return false;
        index = zip_file_add(archive, name.constData(), source, ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            zip_source_free(source);
            return false;
        }
    }
    if (index < 0)
        return false;
    // Unpacked elsewhere (unzip, Explorer), the files are plain files the user may edit.
    const quint32 mode = folder ? (unixFolder | 0755) : (unixRegular | 0644);
    if (zip_file_set_external_attributes(archive, zip_uint64_t(index), 0, ZIP_OPSYS_UNIX, mode << 16) != 0)
        return false;
    if (entry.modified.isValid())
        zip_file_set_mtime(archive, zip_uint64_t(index), time_t(entry.modified.toSecsSinceEpoch()), 0);
    return true;
}

// --- Import -------------------------------------------------------------------------------------

// An entry as checked: its index, its path without a folder's trailing "/", and its size.
struct CheckedEntry {
    zip_uint64_t index = 0;
    QString path;
    bool folder = false;
    qint64 size = 0;
};

struct ManifestFile {
    qint64 size = 0;
    QByteArray sha256; // hex
};

class Importer {
public:
    Importer(const QString& archivePath, const ArchiveLimits& archiveLimits)
        : path(archivePath)
        , archiveShown(shown(archivePath))
        , limits(archiveLimits)
    {
    }

    Result open()
    {
        // Headers add to the bytes of the entries.
        if (const Result readable = checkReadableFile(path, {limits.bytes + limits.entries * 1024, "a configuration archive"});
            !readable)
            return readable;
        zip_error_t error;
        zip_error_init(&error);
        zip_source_t* source = zip_source_function_create(readFileSource, new FileSource(path), &error);
        if (!source) {
            zip_error_fini(&error);
            return Result::failed(Text::ErrorArchiveNotZip, {archiveShown, QStringLiteral("out of memory")});
        }
        archive.reset(zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error));
        if (!archive) {
            const QString why = QString::fromUtf8(zip_error_strerror(&error));
            zip_error_fini(&error);
            zip_source_free(source);
            return Result::failed(Text::ErrorArchiveNotZip, {archiveShown, why});
        }
        zip_error_fini(&error);
        return Result::success();
    }

    // Every entry's name, kind and declared size, before a byte is unpacked.
    Result checkEntries()
    {
        const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
        if (count > limits.entries)
            return Result::failed(
                Text::ErrorArchiveTooManyEntries, {archiveShown, QString::number(count), QString::number(limits.entries)});
        QHash<QString, QString> seen; // case-folded path -> as written
        qint64 declared = 0;
        for (zip_uint64_t i = 0; i < zip_uint64_t(count); ++i) {
            zip_stat_t stat;
            if (zip_stat_index(archive.get(), i, 0, &stat) != 0 || !(stat.valid & ZIP_STAT_NAME))
                return Result::failed(Text::ErrorArchiveEntryUnreadable,
                    {archiveShown, QString::number(i + 1), QString::fromUtf8(zip_strerror(archive.get()))});
            const QString name = QString::fromUtf8(stat.name);
            if (const Result named = checkName(name); !named)
                return named;
            if (const Result kind = checkKind(i, name); !kind)
                return kind;
            CheckedEntry entry{i, name, name.endsWith(u'/'), 0};
            if (entry.folder)
                entry.path.chop(1);
            const QString key = entry.path.toCaseFolded();
            if (const auto other = seen.constFind(key); other != seen.constEnd())
                return Result::failed(Text::ErrorArchiveEntryTwice, {archiveShown, name, other.value()});
            seen.insert(key, name);
            const bool isManifest = !entry.folder && entry.path == archiveManifestName;
            if (!isManifest && !isConfigurationEntry(entry.path, entry.folder))
                return Result::failed(Text::ErrorArchiveEntryOutside, {archiveShown, name});
            if ((stat.valid & ZIP_STAT_ENCRYPTION_METHOD) && stat.encryption_method != ZIP_EM_NONE)
                return Result::failed(Text::ErrorArchiveEntryEncrypted, {archiveShown, name});
            if (!entry.folder) {
                if (!(stat.valid & ZIP_STAT_SIZE))
                    return Result::failed(Text::ErrorArchiveEntryUnreadable, {archiveShown, name, QStringLiteral("no size")});
                // Added up before anything is unpacked; the real bytes are counted again while
                // unpacking, since a header may lie.
                entry.size = stat.size > zip_uint64_t(limits.bytes) ? limits.bytes + 1 : qint64(stat.size);
                declared += entry.size;
                if (declared > limits.bytes)
                    return Result::failed(Text::ErrorArchiveTooManyBytes, {archiveShown, name, QString::number(limits.bytes)});
            }
            if (isManifest)
                manifestEntry = entry;
            else
                entries.append(entry);
        }
        if (!manifestEntry)
            return Result::failed(Text::ErrorArchiveNoManifest, {archiveShown});
        return Result::success();
    }

    Result readManifest()
    {
        if (manifestEntry->size > manifestLimit)
            return invalidManifest(QStringLiteral("larger than %1 bytes").arg(manifestLimit));
        QByteArray data;
        if (const Result read = unpack(*manifestEntry,
                [&](const char* bytes, qint64 n) {
                    data.append(bytes, n);
                    return true;
                });
            !read)
            return read;
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(data, &error);
        if (error.error != QJsonParseError::NoError)
            return invalidManifest(QStringLiteral("at byte %1: %2").arg(error.offset).arg(error.errorString()));
        const QJsonObject manifest = document.object();
        if (manifest.value(QStringLiteral("format")).toString() != manifestFormat)
            return invalidManifest(QStringLiteral("its format is not \"%1\"").arg(manifestFormat));
        if (manifest.value(QStringLiteral("version")).toInt() != manifestVersion)
            return invalidManifest(QStringLiteral("version %1 is not known to this program (it reads version %2)")
                                       .arg(manifest.value(QStringLiteral("version")).toVariant().toString())
                                       .arg(manifestVersion));
        if (!manifest.value(QStringLiteral("files")).isArray())
            return invalidManifest(QStringLiteral("it has no list of files"));
        const QJsonArray list = manifest.value(QStringLiteral("files")).toArray();
        for (qsizetype i = 0; i < list.size(); ++i) {
            const QJsonObject file = list[i].toObject();
            const QString filePath = file.value(QStringLiteral("path")).toString();
            const QJsonValue size = file.value(QStringLiteral("size"));
            const QByteArray hash = file.value(QStringLiteral("sha256")).toString().toLatin1();
            static const QRegularExpression hex(QStringLiteral("^[0-9a-f]{64}$"));
            if (filePath.isEmpty() || !size.isDouble() || size.toDouble() < 0 || !hex.match(QString::fromLatin1(hash)).hasMatch())
                return invalidManifest(QStringLiteral("file %1 of its list has no path, size or SHA-256").arg(i + 1));
            if (listed.contains(filePath))
                return invalidManifest(QStringLiteral("it lists %1 twice").arg(filePath));
            listed.insert(filePath, {qint64(size.toDouble()), hash});
        }
        for (const CheckedEntry& entry : std::as_const(entries))
            if (!entry.folder && !listed.contains(entry.path))
                return Result::failed(Text::ErrorArchiveEntryNotListed, {archiveShown, entry.path});
        for (auto it = listed.constBegin(); it != listed.constEnd(); ++it)
            if (!std::any_of(
                    entries.cbegin(), entries.cend(), [&](const CheckedEntry& e) { return !e.folder && e.path == it.key(); }))
                return Result::failed(Text::ErrorArchiveEntryMissing, {archiveShown, it.key()});
        return Result::success();
    }

    // Unpacks every entry into `folder`, counting the real bytes and checking each file against
    // the manifest.
    Result extractInto(const QString& folder, const QString& name)
    {
        const QDir root(folder);
        qint64 total = 0;
        for (const CheckedEntry& entry : std::as_const(entries)) {
            const QString target = root.filePath(entry.path);
            if (entry.folder) {
                if (!QDir().mkpath(target))
                    return notExtracted(name, QStringLiteral("cannot create the folder %1").arg(shown(target)));
                continue;
            }
            if (!QDir().mkpath(QFileInfo(target).absolutePath()))
                return notExtracted(
                    name, QStringLiteral("cannot create the folder %1").arg(shown(QFileInfo(target).absolutePath())));
            QFile out(target);
            if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly))
                return notExtracted(name, QStringLiteral("%1: %2").arg(shown(target), out.errorString()));
            QCryptographicHash hash(QCryptographicHash::Sha256);
            bool written = true;
            const Result unpacked = unpack(entry, [&](const char* bytes, qint64 n) {
                total += n;
                if (total > limits.bytes)
                    return false;
                hash.addData(QByteArrayView(bytes, n));
                written = out.write(bytes, n) == n;
                return written;
            });
            if (total > limits.bytes)
                return Result::failed(Text::ErrorArchiveTooManyBytes, {archiveShown, entry.path, QString::number(limits.bytes)});
            if (!written || !out.flush())
                return notExtracted(name, QStringLiteral("%1: %2").arg(shown(target), out.errorString()));
            if (!unpacked)
                return unpacked;
            out.close();
            if (out.error() != QFileDevice::NoError)
                return notExtracted(name, QStringLiteral("%1: %2").arg(shown(target), out.errorString()));
            const ManifestFile expected = listed.value(entry.path);
            if (expected.size != entry.size || expected.sha256 != hash.result().toHex())
                return Result::failed(Text::ErrorArchiveEntryMismatch, {archiveShown, entry.path});
        }
        return Result::success();
    }

    Result notExtracted(const QString& name, const QString& why) const
    {
        return Result::failed(Text::ErrorArchiveNotExtracted, {archiveShown, name, why});
    }

private:
    Result invalidManifest(const QString& why) const
    {
        return Result::failed(Text::ErrorArchiveManifestInvalid, {archiveShown, why});
    }

    Result checkName(const QString& name) const
    {
        // "/x", "\x", "C:x" and "//server/share" name places outside any folder.
        if (name.startsWith(u'/') || name.startsWith(u'\\') || (name.size() >= 2 && name[0].isLetter() && name[1] == u':'))
            return Result::failed(Text::ErrorArchiveEntryAbsolute, {archiveShown, name});
        QString relative = name;
        if (relative.endsWith(u'/'))
            relative.chop(1);
        // A "\" is a separator on Windows: "..\x" leads out as "../x" does.
        const QStringList parts = relative.split(QRegularExpression(QStringLiteral("[/\\\\]")));
        if (parts.contains(QStringLiteral("..")))
            return Result::failed(Text::ErrorArchiveEntryParent, {archiveShown, name});
        if (relative.contains(u'\\') || parts.contains(QString()) || parts.contains(QStringLiteral(".")))
            return Result::failed(Text::ErrorArchiveEntryOutside, {archiveShown, name});
        return Result::success();
    }

    // Only plain files and folders: a link could lead anywhere once unpacked by another tool,
    // and a device or pipe is no configuration's file.
    Result checkKind(zip_uint64_t index, const QString& name) const
    {
        zip_uint8_t system = 0;
        zip_uint32_t attributes = 0;
        if (zip_file_get_external_attributes(archive.get(), index, 0, &system, &attributes) != 0)
            return Result::failed(
                Text::ErrorArchiveEntryUnreadable, {archiveShown, name, QString::fromUtf8(zip_strerror(archive.get()))});
        if (system == ZIP_OPSYS_UNIX) {
            const quint32 type = (attributes >> 16) & unixTypeMask;
            if (type == unixLink)
                return Result::failed(Text::ErrorArchiveEntryLink, {archiveShown, name});
            const bool folder = name.endsWith(u'/');
            if (type != 0 && type != (folder ? unixFolder : unixRegular))
                return Result::failed(Text::ErrorArchiveEntrySpecial, {archiveShown, name});
        } else if (system == ZIP_OPSYS_DOS || system == ZIP_OPSYS_WINDOWS_NTFS || system == ZIP_OPSYS_VFAT) {
            if (attributes & windowsReparsePoint)
                return Result::failed(Text::ErrorArchiveEntryLink, {archiveShown, name});
        }
        return Result::success();
    }

    // Reads an entry's bytes into `take` (which may stop the reading by returning false); an
    // entry that gives other than its declared size is refused.
    template <typename Take> Result unpack(const CheckedEntry& entry, Take take)
    {
        ZipFile file(zip_fopen_index(archive.get(), entry.index, 0));
        if (!file)
            return Result::failed(
                Text::ErrorArchiveEntryUnreadable, {archiveShown, entry.path, QString::fromUtf8(zip_strerror(archive.get()))});
        qint64 count = 0;
        char buffer[65536];
        for (;;) {
            const zip_int64_t n = zip_fread(file.get(), buffer, sizeof buffer);
            if (n < 0)
                return Result::failed(Text::ErrorArchiveEntryUnreadable,
                    {archiveShown, entry.path, QString::fromUtf8(zip_file_strerror(file.get()))});
            if (n == 0)
                break;
            count += n;
            // Counted as read, whatever the header said: a lying header stops here.
            if (count > entry.size)
                return Result::failed(Text::ErrorArchiveEntrySize, {archiveShown, entry.path, QString::number(entry.size)});
            if (!take(buffer, qint64(n)))
                return Result::success();
        }
        if (count != entry.size)
            return Result::failed(Text::ErrorArchiveEntrySize, {archiveShown, entry.path, QString::number(entry.size)});
        return Result::success();
    }

    QString path;
    QString archiveShown;
    ArchiveLimits limits;
    ZipArchive archive;
    QList<CheckedEntry> entries;
    std::optional<CheckedEntry> manifestEntry;
    QHash<QString, ManifestFile> listed;
};

// Removes the hidden folder of an import unless it became the configuration.
class PartialFolder {
public:
    explicit PartialFolder(QString folder)
        : path(std::move(folder))
    {
    }
    ~PartialFolder()
    {
        if (!kept)
            QDir(path).removeRecursively();
    }
    PartialFolder(const PartialFolder&) = delete;
    PartialFolder& operator=(const PartialFolder&) = delete;
    void keep() { kept = true; }
    const QString& folder() const { return path; }

private:
    QString path;
    bool kept = false;
};

} // namespace

bool isConfigurationEntry(const QString& path, bool folder)
{
    const QStringList parts = path.split(u'/');
    const qsizetype n = parts.size();
    const QString& first = parts[0];
    if (n == 1)
        return folder ? (first == Paths::imageFolderName || first == Paths::catalogFolderName || first == Paths::sentFolderName)
                      : (first == Paths::communicationFileName || first == Paths::accessFileName
                          || first == Paths::updateLogFileName || first == Paths::olderUpdateLogFileName);
    const auto isImage = [](const QString& name) { return name == Paths::bank1FileName || name == Paths::bank2FileName; };
    if (first == Paths::imageFolderName)
        return n == 2 && !folder && isImage(parts[1]);
    if (first == Paths::catalogFolderName)
        return n == 2 && !folder && isCatalogFileName(parts[1]);
    if (first != Paths::sentFolderName || !Paths::isSentCopyFolderName(parts[1]))
        return false;
    // A copy of what was sent: laid out as a configuration, with the run's record.
    if (n == 2)
        return folder;
    if (n == 3)
        return folder ? parts[2] == Paths::imageFolderName
                      : (parts[2] == Paths::communicationFileName || parts[2] == Paths::accessFileName
                          || parts[2] == Paths::sentRecordFileName);
    return n == 4 && !folder && parts[2] == Paths::imageFolderName && isImage(parts[3]);
}

Result exportConfiguration(const QString& configurationFolder, const QString& archivePath, const ArchiveLimits& limits)
{
    QList<ExportEntry> folders;
    QStringList filePaths;
    collectEntries(configurationFolder, folders, filePaths);
    const QString configurationShown = shown(configurationFolder);
    const Result tooLarge = Result::failed(
        Text::ErrorArchiveTooLarge, {configurationShown, QString::number(limits.entries), QString::number(limits.bytes)});
    if (folders.size() + filePaths.size() + 1 > limits.entries)
        return tooLarge;
    QList<ExportEntry> files;
    qint64 total = 0;
    const QDir root(configurationFolder);
    for (const QString& relative : std::as_const(filePaths)) {
        ExportEntry file{relative, {}, QFileInfo(root.filePath(relative)).lastModified()};
        const Result read
            = readWholeFile(root.filePath(relative), file.data, {limits.bytes, "a file of a configuration archive"});
        if (!read)
            return read.textNumber == Text::ErrorCannotReadTooLarge ? tooLarge : read;
        total += file.data.size();
        if (total > limits.bytes)
            return tooLarge;
        files.append(std::move(file));
    }
    const ExportEntry manifest{
        archiveManifestName, manifestOf(QFileInfo(configurationFolder).fileName(), files), QDateTime::currentDateTime()};

    // Made in memory and written as one file, so that a failure leaves no half archive.
    const auto failed = [&](const QString& why) {
        return Result::failed(Text::ErrorArchiveNotWritten, {shown(archivePath), why});
    };
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
    if (!buffer) {
        zip_error_fini(&error);
        return failed(QStringLiteral("out of memory"));
    }
    zip_source_keep(buffer);
    const auto freeBuffer = qScopeGuard([&] {
        zip_source_free(buffer);
        zip_error_fini(&error);
    });
    zip_t* archive = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
    if (!archive)
        return failed(QString::fromUtf8(zip_error_strerror(&error)));
    bool added = addEntry(archive, manifest);
    for (const ExportEntry& entry : std::as_const(folders))
        added = added && addEntry(archive, entry);
    for (const ExportEntry& entry : std::as_const(files))
        added = added && addEntry(archive, entry);
    if (!added || zip_close(archive) != 0) {
        const QString why = QString::fromUtf8(zip_strerror(archive));
        zip_discard(archive);
        return failed(why);
    }
    QByteArray bytes;
    if (zip_source_open(buffer) != 0)
        return failed(QString::fromUtf8(zip_error_strerror(zip_source_error(buffer))));
    zip_source_seek(buffer, 0, SEEK_END);
    bytes.resize(qsizetype(zip_source_tell(buffer)));
    zip_source_seek(buffer, 0, SEEK_SET);
    qsizetype done = 0;
    while (done < bytes.size()) {
        const zip_int64_t n = zip_source_read(buffer, bytes.data() + done, zip_uint64_t(bytes.size() - done));
        if (n <= 0)
            break;
        done += qsizetype(n);
    }
    zip_source_close(buffer);
    if (done != bytes.size())
        return failed(QStringLiteral("the archive made in memory could not be read back"));
    return writeChosenFile(archivePath, bytes);
}

Result importConfiguration(
    const QString& archivePath, const QString& projectsFolder, const QString& name, const ArchiveLimits& limits)
{
    if (const Result named = checkNewConfigurationName(projectsFolder, name); !named)
        return named;
    Importer importer(archivePath, limits);
    if (Result step = importer.open(); !step)
        return step;
    if (Result step = importer.checkEntries(); !step)
        return step;
    if (Result step = importer.readManifest(); !step)
        return step;
    // Hidden, so that no list shows it, and in the folder of configurations, so that one
    // rename on the same disk makes it the configuration.
    PartialFolder partial(joinPath(projectsFolder, importPrefix + QUuid::createUuid().toString(QUuid::Id128)));
    if (!QDir().mkdir(partial.folder()))
        return importer.notExtracted(name, QStringLiteral("cannot create the folder %1").arg(shown(partial.folder())));
    if (Result step = importer.extractInto(partial.folder(), name); !step)
        return step;
    // A configuration starts with its image folder.
    QDir().mkpath(ConfigurationPaths(partial.folder()).imageFolder());
    // Made meanwhile by another program: still never overwritten.
    if (const Result named = checkNewConfigurationName(projectsFolder, name); !named)
        return named;
    if (!QDir(projectsFolder).rename(QFileInfo(partial.folder()).fileName(), name))
        return importer.notExtracted(name, QStringLiteral("the unpacked folder could not be renamed to %1").arg(name));
    partial.keep();
    return Result::success();
}
