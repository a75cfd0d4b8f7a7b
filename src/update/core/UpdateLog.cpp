#include "update/core/UpdateLog.h"
#include <QRegularExpression>
#include "base/Csv.h"
#include "base/TextNumbers.h"
#include "update/core/UpdaterLauncher.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

namespace {

const char* const heading = "time,address,option,read_back,bank1_bytes,bank2_bytes,bank1_checksum,outcome\n";
const char* const optionNames[] = {"Firmware + Configuration", "Firmware", "Configuration"};
// Far above the size at which a log is rotated: only a log grown by hand comes near it.
constexpr ReadLimit updateLogLimit{64 * mebibyte, "an update log"};

// The entry's line with its line break.
QByteArray logLine(const UpdateLogEntry& entry)
{
    const QString option
        = entry.option >= 0 && entry.option < 3 ? QString::fromLatin1(optionNames[entry.option]) : QString::number(entry.option);
    const QStringList fields
        = {entry.time.toString(Qt::ISODate), entry.address, option, entry.readBack ? QStringLiteral("1") : QStringLiteral("0"),
            QString::number(entry.bank1Bytes), QString::number(entry.bank2Bytes), QString::number(entry.checksum), entry.outcome};
    CsvWriter line(u',', CsvLayout::Log);
    line.addRecord(fields);
    return line.take();
}

// Moves a full log aside as the older log, replacing the one before. The log is not read: a
// log grown past any limit is rotated as well.
Result rotate(const QString& file, const QString& older)
{
    const QFileInfo previous(older);
    if ((previous.exists() || previous.isSymLink()) && !previous.isDir())
        QFile::remove(older);
    QFile log(file);
    if (!log.rename(older))
        return Result::failed(Text::ErrorCannotWrite, {QDir::toNativeSeparators(older), log.errorString()});
    return Result::success();
}

// The runs of one log file, oldest first.
Result readLogFile(const QString& file, std::vector<UpdateLogEntry>& runs)
{
    if (!QFileInfo::exists(file))
        return Result::success();
    QByteArray log;
    if (auto read = readWholeFile(file, log, updateLogLimit); !read)
        return read;
    QChar separator;
    return readCsv(log, separator, [&](const CsvRecord& record) {
        const QStringList& f = record.fields;
        if (f.size() != 8 || f[0] == QLatin1String("time"))
            return Result::success();
        UpdateLogEntry entry;
        entry.time = QDateTime::fromString(f[0], Qt::ISODate);
        if (!entry.time.isValid())
            return Result::success();
        entry.address = f[1];
        entry.option = -1;
        for (int i = 0; i < 3; ++i)
            if (f[2] == QLatin1String(optionNames[i]))
                entry.option = i;
        entry.readBack = f[3] == QLatin1String("1");
        entry.bank1Bytes = f[4].toLongLong();
        entry.bank2Bytes = f[5].toLongLong();
        entry.checksum = f[6].toUInt();
        entry.outcome = f[7];
        runs.push_back(entry);
        return Result::success();
    });
}

} // namespace

QString outcomeExitCode(int exitCode) { return QStringLiteral("exit code %1").arg(exitCode); }
QString outcomeStillRunning() { return QStringLiteral("still running after %1 s").arg(updaterWaitLimitMs / 1000); }
// One line per run: the system's reason for a start that failed may come on lines of its own.
QString outcomeNotStarted(const QString& reason)
{
    return QStringLiteral("not started: ")
        + QString(reason).replace(QRegularExpression(QStringLiteral("[\r\n]+")), QStringLiteral(" ")).trimmed();
}
QString outcomeUnknown() { return QStringLiteral("unknown: the configurator did not see the updater end"); }

Result appendUpdateLog(const ConfigurationPaths& configuration, const UpdateLogEntry& entry)
{
    const QString file = configuration.updateLogFile();
    const QFileInfo info(file);
    QByteArray log;
    if (info.isFile() && info.size() >= updateLogRotateBytes) {
        if (Result rotated = rotate(file, configuration.olderUpdateLogFile()); !rotated)
            return rotated;
        log = heading;
    } else if (info.exists()) {
        if (auto read = readWholeFile(file, log, updateLogLimit); !read)
            return read;
    } else {
        log = heading;
    }
    if (!log.isEmpty() && !log.endsWith('\n'))
        log += '\n';
    log += logLine(entry);
    return writeFileAtomically(file, log);
}

Result startUpdateLog(const ConfigurationPaths& configuration, const UpdateLogEntry& entry)
{
    UpdateLogEntry started = entry;
    started.outcome = outcomeUnknown();
    return appendUpdateLog(configuration, started);
}

Result completeUpdateLog(const ConfigurationPaths& configuration, const UpdateLogEntry& started, const QString& outcome)
{
    UpdateLogEntry unknown = started, done = started;
    unknown.outcome = outcomeUnknown();
    done.outcome = outcome;
    const QString file = configuration.updateLogFile();
    QByteArray log;
    if (QFileInfo::exists(file))
        if (auto read = readWholeFile(file, log, updateLogLimit); !read)
            return read;
    // The run's own line: the last whole line that reads as it was started.
    const QByteArray before = logLine(unknown);
    qsizetype at = log.lastIndexOf(before);
    while (at > 0 && log[at - 1] != '\n')
        at = log.lastIndexOf(before, at - 1);
    if (at < 0)
        return appendUpdateLog(configuration, done);
    log.replace(at, before.size(), logLine(done));
    return writeFileAtomically(file, log);
}

Result readUpdateLog(const ConfigurationPaths& configuration, std::vector<UpdateLogEntry>& runs, int newest)
{
    runs.clear();
    if (Result read = readLogFile(configuration.updateLogFile(), runs); !read)
        return read;
    if (newest >= 0 && std::ssize(runs) >= newest) {
        runs.erase(runs.begin(), runs.end() - newest);
        return Result::success();
    }
    std::vector<UpdateLogEntry> older;
    if (Result read = readLogFile(configuration.olderUpdateLogFile(), older); !read)
        return read;
    runs.insert(runs.begin(), older.begin(), older.end());
    if (newest >= 0 && std::ssize(runs) > newest)
        runs.erase(runs.begin(), runs.end() - newest);
    return Result::success();
}
