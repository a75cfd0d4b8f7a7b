#include "report/ReportStation.h"
#include "support/TestSupport.h"
#include "base/TextNumbers.h"
#include "base/TextTable.h"
#include "configuration/core/ConfigurationPaths.h"
#include "report/core/Report.h"
#include <QCryptographicHash>
#include <QDir>
#include <QRegularExpression>
#include <QTextDocument>
#include <gtest/gtest.h>

namespace {

ConfigurationReport gather(const QString& station)
{
    ConfigurationReport report;
    const Result read = gatherReport(ConfigurationPaths(station), "Station", QDateTime(QDate(2026, 12, 1), QTime(8, 0)), report);
    EXPECT_TRUE(read) << englishMessage(read).toStdString();
    return report;
}

} // namespace

TEST(ReportPaper, LetterWhereTheCountryUsesItA4Elsewhere)
{
    const struct {
        const char* locale;
        QPageSize::PageSizeId size;
    } cases[] = {{"en_US", QPageSize::Letter}, {"en_CA", QPageSize::Letter}, {"es_MX", QPageSize::Letter},
        {"fil_PH", QPageSize::Letter}, {"it_IT", QPageSize::A4}, {"de_DE", QPageSize::A4}, {"en_GB", QPageSize::A4},
        {"fr_CA", QPageSize::Letter}, {"ja_JP", QPageSize::A4}, {"C", QPageSize::A4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale);
        EXPECT_EQ(reportPageSize(QLocale(QString::fromLatin1(c.locale))), c.size);
    }
    EXPECT_EQ(reportPageLayout(QLocale("en_US")).orientation(), QPageLayout::Landscape);
}

TEST(Report, GathersEveryPartOfTheConfiguration)
{
    QTemporaryDir dir;
    const QString station = copyReportStation(dir);
    const ConfigurationReport report = gather(station);
    EXPECT_EQ(report.content.access.variables.size(), 80u);
    ASSERT_EQ(report.content.access.dataSets.size(), 1u);
    EXPECT_EQ(report.content.access.dataSets[0].members.size(), 3u);
    ASSERT_EQ(report.catalog.size(), 1u);
    EXPECT_EQ(report.catalog[0].name, "Example.icd");
    EXPECT_FALSE(report.catalog[0].ieds.isEmpty());
    EXPECT_EQ(report.catalog[0].sha256.size(), 64);
    EXPECT_EQ(report.occupancy->bytes[0], Occupancy::Conflict) << "the last variable sits on the first one's bytes";
    EXPECT_EQ(report.occupancy->bytes[4], Occupancy::Variable);
    EXPECT_EQ(report.occupancy->bytes[404], Occupancy::Member);
    EXPECT_FALSE(report.images[0].present);
    ASSERT_EQ(report.runs.size(), 2u);
    EXPECT_EQ(report.runs[1].outcome, "exit code 3");

    // The images as they are on disk: size, SHA-256 and, for the parameter block, its own checksum word.
    QByteArray block(2048, '\0');
    block[0x7FC] = '\x2A';
    block[0x7FD] = '\x01';
    QDir().mkpath(station + "/bin");
    writeTestFile(station + "/bin/bank1.bin", block);
    writeTestFile(station + "/bin/bank2.bin", QByteArray(98, 'x'));
    const ConfigurationReport built = gather(station);
    EXPECT_TRUE(built.images[0].present);
    EXPECT_EQ(built.images[0].bytes, 2048);
    EXPECT_TRUE(built.images[0].hasChecksum);
    EXPECT_EQ(built.images[0].checksum, 0x12Au);
    EXPECT_EQ(built.images[1].bytes, 98);
    EXPECT_FALSE(built.images[1].hasChecksum);
    EXPECT_EQ(built.images[1].sha256, QCryptographicHash::hash(QByteArray(98, 'x'), QCryptographicHash::Sha256).toHex());
}

TEST(Report, AnUnreadableAccessFileIsAnErrorNamingIt)
{
    QTemporaryDir dir;
    const QString station = copyReportStation(dir);
    writeTestFile(station + "/IEC_61850_Client.xml", "<IEC_68850_Client><List_DA_Selected><DA_Item Index=\"0\"/>");
    ConfigurationReport report;
    const Result read = gatherReport(ConfigurationPaths(station), "Station", QDateTime::currentDateTime(), report);
    EXPECT_FALSE(read.ok);
    EXPECT_TRUE(englishMessage(read).contains("IEC_61850_Client.xml")) << englishMessage(read).toStdString();
}

// Every row is in the document, every table's heading row repeats on the pages it continues on.
TEST(Report, TheHtmlPageHoldsEveryRowAndThePicture)
{
    QTemporaryDir dir;
    const QString station = copyReportStation(dir);
    const ConfigurationReport report = gather(station);
    const QString file = QDir(dir.path()).filePath("Station.html");
    ASSERT_TRUE(writeReport(report, TextTable(), QLocale("en_GB"), file));
    const QString html = QString::fromUtf8(readTestFile(file));
    for (int i = 1; i <= 80; ++i)
        EXPECT_TRUE(html.contains(QStringLiteral("Feeder signal %1").arg(i, 3, 10, QChar(u'0')))) << i;
    for (int k = 1; k <= 3; ++k)
        EXPECT_TRUE(html.contains(QStringLiteral("IED1LD0/GGIO1.AnIn%1.mag.i").arg(k))) << k;
    for (const char* text : {"Configuration report", "192.168.0.10", "255.255.255.0", "Example.icd", "IEDs", "bank1.bin",
             "not built", "exit code 3", "Feeder data set", "Members of data set 1: IED1LD0/LLN0.DS1", "On Timer 1000 ms",
             "Variables row 80 overlaps Variables row 1 at position 0"})
        EXPECT_TRUE(html.contains(QLatin1String(text))) << text;
    EXPECT_TRUE(html.contains(QString::fromLatin1(report.catalog[0].sha256)));
    EXPECT_GE(html.count(QStringLiteral("<thead>")), 4) << "heading rows marked, so a browser repeats them when printing";
    EXPECT_TRUE(html.contains(QStringLiteral("src=\"data:image/png;base64,"))) << "one file: the picture inside";
}

TEST(Report, AnItalianUserGetsAnItalianReport)
{
    QTemporaryDir dir;
    const QString station = copyReportStation(dir);
    TextTable italian;
    ASSERT_TRUE(italian.readLanguageFile(QStringLiteral(SWQ_LANGUAGE_DIR "/Italiano.lng")));
    const QString file = QDir(dir.path()).filePath("Station.html");
    ASSERT_TRUE(writeReport(gather(station), italian, QLocale("it_IT"), file));
    const QString html = QString::fromUtf8(readTestFile(file));
    for (const char* text : {"Rapporto della configurazione", "Impostazioni di rete", "Catalogo dei file SCL", "Variabili",
             "Membri del data set 1", "Ultimi aggiornamenti"})
        EXPECT_TRUE(html.contains(QString::fromUtf8(text))) << text;
    EXPECT_FALSE(html.contains("Network settings"));
}

TEST(Report, AFileOfAnotherKindIsRefusedAndNothingWritten)
{
    QTemporaryDir dir;
    const QString station = copyReportStation(dir);
    const ConfigurationReport report = gather(station);
    for (const char* name : {"Station.docx", "Station-report", "Station.pdf.txt"}) {
        SCOPED_TRACE(name);
        const QString file = QDir(dir.path()).filePath(name);
        const Result written = writeReport(report, TextTable(), QLocale("en_GB"), file);
        EXPECT_FALSE(written.ok);
        EXPECT_EQ(written.textNumber, Text::ErrorReportFormat);
        EXPECT_FALSE(QFileInfo::exists(file));
    }
}

TEST(Report, APdfIsWrittenWholeOrNotAtAll)
{
    QTemporaryDir dir;
    const QString station = copyReportStation(dir);
    const ConfigurationReport report = gather(station);
    const QString file = QDir(dir.path()).filePath("Station.PDF");
    ASSERT_TRUE(writeReport(report, TextTable(), QLocale("en_GB"), file));
    const QByteArray pdf = readTestFile(file);
    EXPECT_TRUE(pdf.startsWith("%PDF-"));
    EXPECT_TRUE(pdf.trimmed().endsWith("%%EOF"));
    // More pages than one: the 80 variables go on over a page break.
    EXPECT_GE(pdf.count("/Type /Page\n") + pdf.count("/Type /Page\r") + pdf.count("/Type /Page "), 3) << "pages";
    // A folder where the file should go: an error naming it, nothing half-written.
    const QString blocked = QDir(dir.path()).filePath("blocked.pdf");
    QDir().mkpath(blocked);
    const Result written = writeReport(report, TextTable(), QLocale("en_GB"), blocked);
    EXPECT_FALSE(written.ok);
    EXPECT_TRUE(englishMessage(written).contains("blocked.pdf"));
}
