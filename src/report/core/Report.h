#pragma once
#include "access/core/DataArray.h"
#include "base/Result.h"
#include "image/core/ConfigurationDiff.h"
#include "update/core/UpdateLog.h"
#include <QDateTime>
#include <QLocale>
#include <QPageLayout>
#include <QPageSize>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class ConfigurationPaths;
class QPagedPaintDevice;
class QTextDocument;
class TextTable;

// The document an acceptance test is signed against: what the configuration sends to the device,
// where each value lands in the internal data array, on which network settings, and what was
// last sent. Made from the configuration's files as they are on disk, never from a window.

// How many runs of the update log the report lists, the newest last.
inline constexpr int reportedUpdateRuns = 10;

struct ReportImage {
    QString name; // bank1.bin, bank2.bin
    bool present = false;
    qint64 bytes = 0;
    QByteArray sha256; // hex
    bool hasChecksum = false; // the parameter block's own checksum word (bank1.bin only)
    quint32 checksum = 0;
};

struct ReportCatalogFile {
    QString name;
    QByteArray sha256; // hex
    QStringList ieds; // the IEDs the file holds, in its order
    QString error; // why the file's IEDs could not be read
};

struct ConfigurationReport {
    QString configuration;
    QDateTime date;
    QString programVersion;
    ConfigurationContent content;
    std::vector<ReportCatalogFile> catalog;
    std::unique_ptr<Occupancy> occupancy; // large: kept off the stack
    ReportImage images[2];
    std::vector<UpdateLogEntry> runs; // oldest first
};

// Reads what the report shows from the configuration folder. A file that cannot be read or
// parsed is an error naming it; missing files are reported as missing (no images yet, no log).
Result gatherReport(
    const ConfigurationPaths& configuration, const QString& name, const QDateTime& date, ConfigurationReport& report);

// A4, or Letter where the locale's country uses it.
QPageSize::PageSizeId reportPageSize(const QLocale& locale);
// That paper in landscape, with the report's margins.
QPageLayout reportPageLayout(const QLocale& locale);

// The report as a text document in the language of `texts`. `pictureRoom` is the room the data
// array picture may take, in the document's pixels (96 to the inch).
void composeReport(const ConfigurationReport& report, const TextTable& texts, const QSizeF& pictureRoom, QTextDocument& document);

// Lays the report out on the pages of `device` (a PDF writer or a printer) and paints them, each
// with its page number under the text; tables that continue on the next page repeat their
// heading row.
Result paintReport(const ConfigurationReport& report, const TextTable& texts, QPagedPaintDevice& device);

// Writes the report to `file`: a PDF when it ends in .pdf, an HTML page (the picture inside it)
// when it ends in .html or .htm; any other ending is refused. The file is replaced only when
// the whole report is written.
Result writeReport(const ConfigurationReport& report, const TextTable& texts, const QLocale& locale, const QString& file);
