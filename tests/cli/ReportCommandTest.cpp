#include "report/ReportStation.h"
#include "support/TestSupport.h"
#include "cli/CliRun.h"
#include <QCryptographicHash>
#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <gtest/gtest.h>

// swquelmor-cli report, read back as an engineer's PDF viewer shows it: pdftotext and pdfinfo
// (poppler-utils, installed with the project's dependencies).

namespace {

// The output of a poppler tool; fails the test when the tool is missing.
QString poppler(const char* tool, const QStringList& args)
{
    const QString program = QStandardPaths::findExecutable(QString::fromLatin1(tool));
    EXPECT_FALSE(program.isEmpty()) << tool << " is missing: scripts/deps installs poppler-utils";
    QProcess process;
    process.start(program, args);
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Page by page: pdftotext ends each page with a form feed.
QStringList pagesOf(const QString& pdf)
{
    QStringList pages = poppler("pdftotext", {"-layout", pdf, "-"}).split(u'\f');
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

QString reportOf(
    const QString& station, const QString& out, const QStringList& options = {}, const QByteArray& locale = "en_GB.UTF-8")
{
    qputenv("LC_ALL", locale);
    const CliRun run = runCli(QStringList{"report"} + options + QStringList{station, out});
    qunsetenv("LC_ALL");
    EXPECT_EQ(run.status, 0) << run.Err.toStdString();
    return QString::fromUtf8(run.out);
}

} // namespace

class ReportCommand : public ::testing::Test {
protected:
    void SetUp() override
    {
        station = copyReportStation(dir);
        // Images as the update step builds them, so that their sizes are in the report.
        const CliRun built = runCli({"build", station});
        ASSERT_EQ(built.status, 0) << built.Err.toStdString();
    }
    QTemporaryDir dir;
    QString station;
};

TEST_F(ReportCommand, ThePdfHoldsEveryRowOfTheConfiguration)
{
    const QString pdf = QDir(dir.path()).filePath("Station.pdf");
    reportOf(station, pdf);
    const QString text = pagesOf(pdf).join(u'\n');
    for (int i = 1; i <= 80; ++i)
        EXPECT_TRUE(text.contains(QStringLiteral("Feeder signal %1").arg(i, 3, 10, QChar(u'0')))) << i;
    for (int k = 1; k <= 3; ++k)
        EXPECT_TRUE(text.contains(QStringLiteral("IED1LD0/GGIO1.AnIn%1.mag.i").arg(k))) << k;
    const QByteArray hash
        = QCryptographicHash::hash(readTestFile(station + "/ICD_Catalog/Example.icd"), QCryptographicHash::Sha256).toHex();
    const QString bank1Size = QString::number(QFileInfo(station + "/bin/bank1.bin").size());
    const QString bank2Size = QString::number(QFileInfo(station + "/bin/bank2.bin").size());
    for (const QString& expected : {QStringLiteral("Configuration report"), QStringLiteral("Station"),
             QStringLiteral("192.168.0.10"), QStringLiteral("192.168.0.5"), QStringLiteral("255.255.255.0"),
             QStringLiteral("Example.icd"), QString::fromLatin1(hash), QStringLiteral("IED1LD0/LLN0.DS1"), QStringLiteral("GO1"),
             QStringLiteral("bank1.bin"), bank1Size, bank2Size, QStringLiteral("exit code 3"), QStringLiteral("192.168.2.205")})
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString();
    // Words are searchable as typed: no ligature stands for their letters.
    EXPECT_FALSE(text.contains(QRegularExpression(QStringLiteral("[\\x{FB00}-\\x{FB06}]"))));
}

TEST_F(ReportCommand, ALongTableRepeatsItsHeadingOnEveryPageAndPagesAreNumbered)
{
    const QString pdf = QDir(dir.path()).filePath("Station.pdf");
    reportOf(station, pdf);
    const QStringList pages = pagesOf(pdf);
    ASSERT_GE(pages.size(), 3);
    int pagesWithVariables = 0;
    for (int p = 0; p < pages.size(); ++p) {
        SCOPED_TRACE(p + 1);
        EXPECT_TRUE(pages[p].contains(QStringLiteral("Page %1 of %2").arg(p + 1).arg(pages.size())));
        if (!pages[p].contains(QLatin1String("Feeder signal")))
            continue;
        ++pagesWithVariables;
        for (const char* heading : {"Reference", "Trigger", "Position", "Start Bit", "Mult Fact", "Mnemonic"})
            EXPECT_TRUE(pages[p].contains(QLatin1String(heading))) << heading;
    }
    EXPECT_GE(pagesWithVariables, 2) << "the 80 variables go on over a page break";
}

TEST_F(ReportCommand, PaperAndLanguageFollowTheUser)
{
    const QString letter = QDir(dir.path()).filePath("letter.pdf");
    reportOf(station, letter, {}, "en_US.UTF-8");
    EXPECT_TRUE(poppler("pdfinfo", {letter}).contains(QLatin1String("pts (letter)")));
    const QString italian = QDir(dir.path()).filePath("italiano.pdf");
    reportOf(station, italian, {"--language", QStringLiteral(SWQ_LANGUAGE_DIR "/Italiano.lng")}, "it_IT.UTF-8");
    EXPECT_TRUE(poppler("pdfinfo", {italian}).contains(QLatin1String("pts (A4)")));
    const QString text = pagesOf(italian).join(u'\n');
    EXPECT_TRUE(text.contains(QLatin1String("Impostazioni di rete")));
    EXPECT_TRUE(text.contains(QLatin1String("Pagina 1 di")));
}

TEST_F(ReportCommand, TheHtmlPageHoldsEveryRowToo)
{
    const QString html = QDir(dir.path()).filePath("Station.html");
    EXPECT_EQ(reportOf(station, html).trimmed(), QDir::toNativeSeparators(html));
    const QString page = QString::fromUtf8(readTestFile(html));
    for (int i = 1; i <= 80; ++i)
        EXPECT_TRUE(page.contains(QStringLiteral("Feeder signal %1").arg(i, 3, 10, QChar(u'0')))) << i;
    EXPECT_TRUE(page.contains(QLatin1String("<thead>")));
}

TEST_F(ReportCommand, WrongArgumentsAndFilesAreRefused)
{
    const struct {
        const char* name;
        QStringList args;
        int status;
        const char* says;
    } cases[] = {
        {"no output", {"report", station}, 2, "usage: swquelmor-cli report"},
        {"another kind of file", {"report", station, QDir(dir.path()).filePath("Station.docx")}, 1, "written as .pdf or .html"},
        {"not a configuration", {"report", dir.path() + "/nothing", QDir(dir.path()).filePath("x.pdf")}, 1,
            "swquelmor-cli report:"},
        {"missing language file", {"report", "--language", dir.path() + "/None.lng", station, QDir(dir.path()).filePath("x.pdf")},
            1, "cannot read the language file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CliRun run = runCli(c.args);
        EXPECT_EQ(run.status, c.status);
        EXPECT_TRUE(run.Err.contains(c.says)) << run.Err.toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(QDir(dir.path()).filePath("x.pdf")));
    EXPECT_FALSE(QFileInfo::exists(QDir(dir.path()).filePath("Station.docx")));
}
