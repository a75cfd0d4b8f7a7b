#include "configuration/core/ConfigurationArchive.h"
#include "base/Files.h"
#include "base/TextNumbers.h"
#include "support/TestSupport.h"
#include <QCryptographicHash>
#include <QDirIterator>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <optional>
#include <zip.h>

namespace {

// Every file and folder under `folder`, hidden ones too, relative and sorted.
QStringList treeOf(const QString& folder)
{
    QStringList tree;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext())
        tree << QDir(folder).relativeFilePath(it.next());
    tree.sort();
    return tree;
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    writeTestFile(path, bytes);
}

// One entry of an archive made by a test: the name as stored, and what libzip is told of it.
struct Entry {
    Entry(QByteArray entryName, QByteArray bytes = {}, std::optional<quint32> mode = {}, std::optional<quint32> dos = {},
        bool encrypt = false)
        : name(std::move(entryName))
        , data(std::move(bytes))
        , unixMode(mode)
        , dosAttributes(dos)
        , encrypted(encrypt)
    {
    }
    QByteArray name;
    QByteArray data;
    std::optional<quint32> unixMode; // the type and permission bits, when set
    std::optional<quint32> dosAttributes;
    bool encrypted = false;
};

QByteArray sha256(const QByteArray& data) { return QCryptographicHash::hash(data, QCryptographicHash::Sha256).toHex(); }

// A manifest as the program writes it, listing the given files.
QByteArray manifestFor(const QList<Entry>& files)
{
    QJsonArray list;
    for (const Entry& f : files)
        if (!f.name.endsWith('/'))
            list.append(QJsonObject{{"path", QString::fromUtf8(f.name)}, {"size", double(f.data.size())},
                {"sha256", QString::fromLatin1(sha256(f.data))}});
    return QJsonDocument(QJsonObject{{"format", "SWQuelmor configuration archive"}, {"version", 1}, {"files", list}}).toJson();
}

// Writes a zip archive of the entries with libzip, as any other zip tool could.
void makeZip(const QString& path, const QList<Entry>& entries)
{
    int error = 0;
    zip_t* archive = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(archive, nullptr);
    for (const Entry& e : entries) {
        zip_int64_t index;
        if (e.name.endsWith('/'))
            index = zip_dir_add(archive, e.name.constData(), ZIP_FL_ENC_UTF_8);
        else {
            zip_source_t* source = zip_source_buffer(archive, e.data.constData(), zip_uint64_t(e.data.size()), 0);
            index = zip_file_add(archive, e.name.constData(), source, ZIP_FL_ENC_UTF_8);
        }
        ASSERT_GE(index, 0) << e.name.constData() << ": " << zip_strerror(archive);
        if (e.unixMode)
            zip_file_set_external_attributes(archive, zip_uint64_t(index), 0, ZIP_OPSYS_UNIX, *e.unixMode << 16);
        if (e.dosAttributes)
            zip_file_set_external_attributes(archive, zip_uint64_t(index), 0, ZIP_OPSYS_DOS, *e.dosAttributes);
        if (e.encrypted) {
            ASSERT_EQ(zip_file_set_encryption(archive, zip_uint64_t(index), ZIP_EM_AES_256, "secret"), 0)
                << zip_strerror(archive);
        }
    }
    ASSERT_EQ(zip_close(archive), 0);
}

// The sizes of entry `name` in the archive's local header and central directory, rewritten, as
// a hostile archive would declare them.
void declareSize(QByteArray& zipBytes, const QByteArray& name, quint32 size)
{
    const auto put = [&](qsizetype at) {
        for (int i = 0; i < 4; ++i)
            zipBytes[at + i] = char((size >> (8 * i)) & 0xFF);
    };
    for (qsizetype at = 0; (at = zipBytes.indexOf(name, at)) >= 0; at += name.size()) {
        if (zipBytes.mid(at - 30, 4) == QByteArray("PK\x03\x04", 4))
            put(at - 30 + 22);
        else if (zipBytes.mid(at - 46, 4) == QByteArray("PK\x01\x02", 4))
            put(at - 46 + 24);
    }
}

class ConfigurationArchiveTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString projects = dir.filePath("PROJECTS");
    QString plant = projects + "/Plant";

    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // Every kind of file a configuration holds, with bytes of every value.
        QByteArray binary;
        for (int i = 0; i < 256; ++i)
            binary += char(i);
        writeFile(plant + "/ParGen.xml", "<ParGen><IEC61850_IP4>10</IEC61850_IP4></ParGen>");
        writeFile(plant + "/IEC_61850_Client.xml", "<IEC_61850_Client/>");
        writeFile(plant + "/ICD_Catalog/relay.cid", "<SCL>" + binary + "</SCL>");
        writeFile(plant + u"/ICD_Catalog/Stazione Nord \u00E8.SCD"_qs, "<SCL/>");
        writeFile(plant + "/bin/bank1.bin", binary.repeated(8));
        writeFile(plant + "/bin/bank2.bin", QByteArray());
        writeFile(plant + "/update-log.csv", "time,address\n");
        writeFile(plant + "/update-log.1.csv", "time,address\n");
        writeFile(plant + "/sent-to-device/2026-03-04_10-20-30/ParGen.xml", "<ParGen/>");
        writeFile(plant + "/sent-to-device/2026-03-04_10-20-30/IEC_61850_Client.xml", "<IEC_61850_Client/>");
        writeFile(plant + "/sent-to-device/2026-03-04_10-20-30/sent.csv", "time,2026\n");
        writeFile(plant + "/sent-to-device/2026-03-04_10-20-30/bin/bank1.bin", binary);
        writeFile(plant + "/sent-to-device/2026-03-04_10-20-30/bin/bank2.bin", binary);
    }

    // The folder of configurations as it was before an import: only Plant, nothing hidden.
    void expectNothingWritten()
    {
        EXPECT_EQ(QDir(projects).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{"Plant"});
    }
};

TEST_F(ConfigurationArchiveTest, RoundTripGivesByteIdenticalFilesAndLeavesTheRestBehind)
{
    const QStringList layout = treeOf(plant);
    // What is no file of a configuration stays behind: a lock, an interrupted save, notes, a
    // catalog file that is no SCL file, a half copy of what was sent.
    writeFile(plant + "/.swquelmor.lock", "4242\nSWQuelmor\ndesk-7\n");
    writeFile(plant + "/ParGen.xml.Ab12Cd", "half");
    writeFile(plant + "/notes.txt", "call Mario");
    writeFile(plant + "/ICD_Catalog/readme.txt", "from the vendor");
    writeFile(plant + "/sent-to-device/.partial-1234/sent.csv", "half");

    const QString archive = dir.filePath("Plant.zip");
    ASSERT_TRUE(exportConfiguration(plant, archive).ok);
    const Result imported = importConfiguration(archive, projects, "Plant copy");
    ASSERT_TRUE(imported.ok) << imported.textNumber << " " << imported.args.join(" | ").toStdString();

    const QString copy = projects + "/Plant copy";
    EXPECT_EQ(treeOf(copy), layout);
    for (const QString& file : layout)
        if (QFileInfo(plant + '/' + file).isFile()) {
            EXPECT_EQ(readTestFile(copy + '/' + file), readTestFile(plant + '/' + file)) << file.toStdString();
        }
    EXPECT_EQ(
        QDir(projects).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), (QStringList{"Plant", "Plant copy"}));
}

TEST_F(ConfigurationArchiveTest, NewConfigurationKeepsItsEmptyImageFolder)
{
    const QString fresh = projects + "/Fresh";
    ASSERT_TRUE(QDir().mkpath(fresh + "/bin"));
    const QString archive = dir.filePath("Fresh.zip");
    ASSERT_TRUE(exportConfiguration(fresh, archive).ok);
    ASSERT_TRUE(importConfiguration(archive, projects, "Fresh 2").ok);
    EXPECT_EQ(treeOf(projects + "/Fresh 2"), QStringList{"bin"});
}

TEST_F(ConfigurationArchiveTest, ExistingNameIsRefusedAndNeverOverwritten)
{
    const QString archive = dir.filePath("Plant.zip");
    ASSERT_TRUE(exportConfiguration(plant, archive).ok);
    writeFile(plant + "/ParGen.xml", "mine");
    for (const QString& name : {QStringLiteral("Plant"), QStringLiteral("PLANT"), QStringLiteral(" Plant")}) {
        SCOPED_TRACE(name.toStdString());
        const Result result = importConfiguration(archive, projects, name);
        EXPECT_EQ(result.textNumber, Text::ErrorNameClash);
        expectNothingWritten();
        EXPECT_EQ(readTestFile(plant + "/ParGen.xml"), "mine");
    }
    EXPECT_EQ(importConfiguration(archive, projects, "CON").textNumber, Text::ErrorNameReserved);
}

TEST_F(ConfigurationArchiveTest, ExportBeyondTheLimitsIsRefusedAndWritesNothing)
{
    const QString archive = dir.filePath("Plant.zip");
    EXPECT_EQ(exportConfiguration(plant, archive, {1000, 1000}).textNumber, Text::ErrorArchiveTooLarge);
    EXPECT_EQ(exportConfiguration(plant, archive, {5, mebibyte}).textNumber, Text::ErrorArchiveTooLarge);
    EXPECT_FALSE(QFileInfo::exists(archive));
}

struct HostileCase {
    const char* name;
    QList<Entry> entries; // files of the archive besides its manifest
    int text;
    QString entryNamed; // the entry the message names; empty: none
    enum { ListAll, NoManifest, ListNothing, ListExtra, WrongHash, BadJson } manifest = ListAll;
    ArchiveLimits limits = {};
};

void PrintTo(const HostileCase& c, std::ostream* out) { *out << c.name; }

class HostileArchives : public ConfigurationArchiveTest, public ::testing::WithParamInterface<HostileCase> { };

const QByteArray parGen = "<ParGen/>";

const HostileCase hostileCases[] = {
    {"AbsolutePath", {{"/tmp/ParGen.xml", parGen}}, Text::ErrorArchiveEntryAbsolute, "/tmp/ParGen.xml"},
    {"DriveLetter", {{"C:/ParGen.xml", parGen}}, Text::ErrorArchiveEntryAbsolute, "C:/ParGen.xml"},
    {"BackslashRoot", {{"\\ParGen.xml", parGen}}, Text::ErrorArchiveEntryAbsolute, "\\ParGen.xml"},
    {"ParentFolder", {{"../ParGen.xml", parGen}}, Text::ErrorArchiveEntryParent, "../ParGen.xml"},
    {"ParentInside", {{"ICD_Catalog/../../x.cid", parGen}}, Text::ErrorArchiveEntryParent, "ICD_Catalog/../../x.cid"},
    {"ParentBackslash", {{"..\\ParGen.xml", parGen}}, Text::ErrorArchiveEntryParent, "..\\ParGen.xml"},
    {"Backslash", {{"bin\\bank1.bin", parGen}}, Text::ErrorArchiveEntryOutside, "bin\\bank1.bin"},
    {"Link", {{"ICD_Catalog/relay.cid", "/etc/passwd", 0120777}}, Text::ErrorArchiveEntryLink, "ICD_Catalog/relay.cid"},
    {"WindowsReparsePoint", {{"ParGen.xml", parGen, {}, 0x400}}, Text::ErrorArchiveEntryLink, "ParGen.xml"},
    {"CharacterDevice", {{"ParGen.xml", parGen, 0020644}}, Text::ErrorArchiveEntrySpecial, "ParGen.xml"},
    {"BlockDevice", {{"bin/bank1.bin", parGen, 0060644}}, Text::ErrorArchiveEntrySpecial, "bin/bank1.bin"},
    {"Pipe", {{"ParGen.xml", parGen, 0010644}}, Text::ErrorArchiveEntrySpecial, "ParGen.xml"},
    {"FolderAsFile", {{"ParGen.xml", parGen, 0040755}}, Text::ErrorArchiveEntrySpecial, "ParGen.xml"},
    {"FileOutsideLayout", {{"notes.txt", parGen}}, Text::ErrorArchiveEntryOutside, "notes.txt"},
    {"LockFile", {{".swquelmor.lock", parGen}}, Text::ErrorArchiveEntryOutside, ".swquelmor.lock"},
    {"CatalogSubfolder", {{"ICD_Catalog/sub/relay.cid", parGen}}, Text::ErrorArchiveEntryOutside, "ICD_Catalog/sub/relay.cid"},
    {"CatalogNotScl", {{"ICD_Catalog/run.exe", parGen}}, Text::ErrorArchiveEntryOutside, "ICD_Catalog/run.exe"},
    {"ImageFolderOther", {{"bin/bank3.bin", parGen}}, Text::ErrorArchiveEntryOutside, "bin/bank3.bin"},
    {"SentCopyBadName", {{"sent-to-device/x/ParGen.xml", parGen}}, Text::ErrorArchiveEntryOutside, "sent-to-device/x/ParGen.xml"},
    {"EmptyPart", {{"ICD_Catalog//relay.cid", parGen}}, Text::ErrorArchiveEntryOutside, "ICD_Catalog//relay.cid"},
    {"TwiceInOtherCase", {{"ICD_Catalog/relay.cid", parGen}, {"ICD_Catalog/RELAY.cid", parGen}}, Text::ErrorArchiveEntryTwice,
        "ICD_Catalog/RELAY.cid"},
    {"TooManyEntries", {{"ParGen.xml", parGen}, {"IEC_61850_Client.xml", parGen}, {"bin/", {}}}, Text::ErrorArchiveTooManyEntries,
        "4", HostileCase::ListAll, {3, mebibyte}},
    {"TooManyBytesDeclared", {{"ParGen.xml", QByteArray(600, 'a')}, {"IEC_61850_Client.xml", QByteArray(600, 'b')}},
        Text::ErrorArchiveTooManyBytes, "IEC_61850_Client.xml", HostileCase::ListAll, {100, 1200}},
    {"NoManifest", {{"ParGen.xml", parGen}}, Text::ErrorArchiveNoManifest, {}, HostileCase::NoManifest},
    {"ManifestNotJson", {{"ParGen.xml", parGen}}, Text::ErrorArchiveManifestInvalid, {}, HostileCase::BadJson},
    {"FileNotListed", {{"ParGen.xml", parGen}}, Text::ErrorArchiveEntryNotListed, "ParGen.xml", HostileCase::ListNothing},
    {"ListedFileMissing", {{"ParGen.xml", parGen}}, Text::ErrorArchiveEntryMissing, "bin/bank1.bin", HostileCase::ListExtra},
    {"HashDiffers", {{"ParGen.xml", parGen}}, Text::ErrorArchiveEntryMismatch, "ParGen.xml", HostileCase::WrongHash},
#ifndef Q_OS_WIN
    // The Windows build's libzip has no encryption to make such an entry with.
    {"Encrypted", {{"ParGen.xml", parGen, {}, {}, true}}, Text::ErrorArchiveEntryEncrypted, "ParGen.xml"},
#endif
};

TEST_P(HostileArchives, AreRefusedNamingTheEntryAndWriteNothing)
{
    const HostileCase& c = GetParam();
    QList<Entry> files = c.entries;
    QByteArray manifest;
    switch (c.manifest) {
    case HostileCase::ListAll:
        manifest = manifestFor(files);
        break;
    case HostileCase::ListNothing:
        manifest = manifestFor({});
        break;
    case HostileCase::ListExtra:
        manifest = manifestFor(files + QList<Entry>{{"bin/bank1.bin", "x"}});
        break;
    case HostileCase::WrongHash:
        manifest = manifestFor({{files[0].name, files[0].data + ' '}});
        break;
    case HostileCase::BadJson:
        manifest = "{\"format\": ";
        break;
    case HostileCase::NoManifest:
        break;
    }
    QList<Entry> entries;
    if (c.manifest != HostileCase::NoManifest)
        entries.append({"manifest.json", manifest});
    entries += files;
    const QString archive = dir.filePath("hostile.zip");
    makeZip(archive, entries);

    const Result result = importConfiguration(archive, projects, "Imported", c.limits);
    EXPECT_EQ(result.textNumber, c.text) << result.args.join(" | ").toStdString();
    ASSERT_GE(result.args.size(), 1);
    EXPECT_EQ(result.args[0], QDir::toNativeSeparators(archive));
    if (!c.entryNamed.isEmpty()) {
        ASSERT_GE(result.args.size(), 2);
        EXPECT_EQ(result.args[1], c.entryNamed);
    }
    expectNothingWritten();
}

INSTANTIATE_TEST_SUITE_P(ConfigurationArchive, HostileArchives, ::testing::ValuesIn(hostileCases),
    [](const ::testing::TestParamInfo<HostileCase>& row) { return std::string(row.param.name); });

// A header that declares fewer bytes than the entry unpacks to (a zip bomb that passes a check
// of the declared sizes) is caught by counting the bytes while unpacking.
TEST_F(ConfigurationArchiveTest, EntryUnpackingToMoreThanItDeclaresIsRefused)
{
    const QByteArray big(64 * 1024, 'z');
    const QString archive = dir.filePath("bomb.zip");
    QList<Entry> files = {{"bin/bank1.bin", big}};
    QList<Entry> entries = {{"manifest.json", manifestFor(files)}};
    makeZip(archive, entries + files);
    QByteArray bytes = readTestFile(archive);
    declareSize(bytes, "bin/bank1.bin", 100);
    writeTestFile(archive, bytes);

    const Result result = importConfiguration(archive, projects, "Imported");
    EXPECT_EQ(result.textNumber, Text::ErrorArchiveEntrySize);
    EXPECT_EQ(result.args.value(1), "bin/bank1.bin");
    expectNothingWritten();
}

TEST_F(ConfigurationArchiveTest, ConfigurationBeyondTheLimitIsRefused)
{
    const QString archive = dir.filePath("big.zip");
    ASSERT_TRUE(exportConfiguration(plant, archive).ok);
    const Result result = importConfiguration(archive, projects, "Imported", {100, 2000});
    EXPECT_EQ(result.textNumber, Text::ErrorArchiveTooManyBytes);
    expectNothingWritten();
}

TEST_F(ConfigurationArchiveTest, WhatIsNoZipArchiveIsRefused)
{
    const QString archive = dir.filePath("Plant.zip");
    ASSERT_TRUE(exportConfiguration(plant, archive).ok);
    const QByteArray whole = readTestFile(archive);
    const struct {
        const char* name;
        QByteArray bytes;
        int text;
    } cases[] = {{"text", "this is no archive", Text::ErrorArchiveNotZip},
        {"cut in half", whole.left(whole.size() / 2), Text::ErrorArchiveNotZip},
        // An empty file is a zip archive without entries.
        {"empty", {}, Text::ErrorArchiveNoManifest}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeTestFile(archive, c.bytes);
        const Result result = importConfiguration(archive, projects, "Imported");
        EXPECT_EQ(result.textNumber, c.text);
        expectNothingWritten();
    }
    EXPECT_EQ(importConfiguration(dir.filePath("none.zip"), projects, "Imported").textNumber, Text::ErrorCannotReadMissing);
    expectNothingWritten();
}

TEST(ConfigurationArchiveLayout, NamesTheFilesAndFoldersOfAConfiguration)
{
    const struct {
        const char* path;
        bool folder;
        bool inLayout;
    } cases[] = {
        {"ParGen.xml", false, true},
        {"ParGen.xml", true, false},
        {"bin", true, true},
        {"bin/bank2.bin", false, true},
        {"ICD_Catalog/Relay.CID", false, true},
        {"ICD_Catalog/aux.cid", false, false},
        {"ICD_Catalog/relay.cid.Ab12Cd", false, false},
        {"sent-to-device/2026-03-04_10-20-30_2", true, true},
        {"sent-to-device/2026-03-04_10-20-30/bin/bank1.bin", false, true},
        {"sent-to-device/2026-03-04_10-20-30/sent.csv", false, true},
        {"sent-to-device/2026-03-04_10-20-30/ICD_Catalog", true, false},
        {"sent-to-device/.partial-1/sent.csv", false, false},
        {"update-log.2.csv", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(isConfigurationEntry(c.path, c.folder), c.inLayout);
    }
}

} // namespace
