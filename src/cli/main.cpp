#include "cli/CheckCommand.h"
#include "cli/CommandLine.h"
#include "cli/ImageCommands.h"
#include <QCoreApplication>
#include <QGuiApplication>
#include <QFileDevice>
#include <cstdio>
#include <memory>
#include <vector>

// The subcommands, one per file.
extern const Command sclDumpCommand, sclInfoCommand; // SclCommands.cpp
extern const Command exportCsvCommand, importCsvCommand; // PointListCommands.cpp
extern const Command diffCommand; // DiffCommand.cpp
extern const Command sclImpactCommand; // SclImpactCommand.cpp
extern const Command archiveCommand, unarchiveCommand; // ArchiveCommands.cpp
extern const Command reportCommand; // ReportCommand.cpp
static const std::vector<Command> commands = {
    buildCommand,
    checkCommand,
    inspectCommand,
    diffCommand,
    sclDumpCommand,
    sclInfoCommand,
    sclImpactCommand,
    exportCsvCommand,
    importCsvCommand,
    archiveCommand,
    unarchiveCommand,
    reportCommand,
};

// A command's output that did not reach its destination (full disk, closed pipe) is a failure:
// a caller must not take the truncated text for the whole.
static int checkedOutput(int status, QTextStream& out, QTextStream& err)
{
    out.flush();
    if (out.status() == QTextStream::Ok)
        return status;
    const auto* device = qobject_cast<const QFileDevice*>(out.device());
    err << "swquelmor-cli: cannot write the output: "
        << (device && device->error() != QFileDevice::NoError ? device->errorString() : QStringLiteral("write failed")) << '\n';
    return status == 0 ? 1 : status;
}

int main(int argc, char* argv[])
{
    // Only the report lays out text and draws: it needs fonts, and so a GUI application, which
    // on Linux needs no display with the offscreen platform. Every other command stays a plain one.
    const bool report = argc > 1 && qstrcmp(argv[1], "report") == 0;
#ifndef Q_OS_WIN
    if (report && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
#endif
    std::unique_ptr<QCoreApplication> app;
    if (report)
        app = std::make_unique<QGuiApplication>(argc, argv);
    else
        app = std::make_unique<QCoreApplication>(argc, argv);
    QTextStream out(stdout), err(stderr);
    return checkedOutput(runCommandLine(commands, QCoreApplication::arguments().mid(1), out, err), out, err);
}
