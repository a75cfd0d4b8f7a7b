#include "base/ProgramFolder.h"
#include "app/MainWindow.h"
#include "app/ProgramSetup.h"
#include "base/Constants.h"
#include <QApplication>
#include <QStandardPaths>
#include <algorithm>
#include <cstdio>
#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace {

constexpr int usageError = 2;
const char* const usageLine = "Usage: %s [--help | --version]\n";

// Qt's own options, which QApplication takes from the command line: those before "=" take a value.
bool isQtOption(const QByteArray& arg, bool& takesValue)
{
    static const char* const withValue[] = {"platform", "platformpluginpath", "platformtheme", "plugin", "qwindowgeometry",
        "qwindowtitle", "qwindowicon", "session", "style", "stylesheet", "display", "geometry", "name", "title"};
    static const char* const flags[] = {"reverse", "widgetcount", "nograb", "dograb", "sync"};
    QByteArray name = arg.mid(arg.startsWith("--") ? 2 : 1);
    const qsizetype equals = name.indexOf('=');
    if (equals >= 0)
        name.truncate(equals);
    takesValue = false;
    for (const char* known : withValue)
        if (name == known) {
            takesValue = equals < 0;
            return true;
        }
    return std::any_of(std::begin(flags), std::end(flags), [&](const char* known) { return name == known; })
        || name == "qmljsdebugger";
}

// An argument the program does not know: an unknown option, or anything but an option.
const char* unknownArgument(int argc, char* argv[])
{
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg(argv[i]);
        bool takesValue = false;
        if (arg == "--version" || arg == "--help" || arg == "-h")
            continue;
        if (!arg.startsWith('-') || arg.size() < 2 || !isQtOption(arg, takesValue))
            return argv[i];
        if (takesValue)
            ++i;
    }
    return nullptr;
}

// --help and --version are answered before any window system is asked for: they work in a
// terminal without a display.
bool answeredWithoutWindow(int argc, char* argv[])
{
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg(argv[i]);
#ifdef Q_OS_WIN
        // A window program has no console of its own: the answer goes to the console it was
        // started from, unless its output is already redirected.
        if ((arg == "--version" || arg == "--help" || arg == "-h") && !GetStdHandle(STD_OUTPUT_HANDLE)
            && AttachConsole(ATTACH_PARENT_PROCESS))
            std::freopen("CONOUT$", "w", stdout);
#endif
        if (arg == "--version") {
            std::printf("%s %s\n", qPrintable(SoftwareCode), qPrintable(SoftwareVersion));
            return true;
        }
        if (arg == "--help" || arg == "-h") {
            std::printf(usageLine, qPrintable(SoftwareCode));
            std::printf("\n"
                        "Starts the configurator of the %s in its window.\n"
                        "  --help     shows this text\n"
                        "  --version  shows the version\n"
                        "The files of the configurator are also handled without a window by swquelmor-cli\n"
                        "(swquelmor-cli --help).\n",
                qPrintable(SoftwareDescription));
            return true;
        }
    }
    return false;
}

} // namespace

int main(int argc, char* argv[])
{
    // A mistyped option is said, not ignored, and no window opens on it.
    if (const char* unknown = unknownArgument(argc, argv)) {
#ifdef Q_OS_WIN
        if (!GetStdHandle(STD_ERROR_HANDLE) && AttachConsole(ATTACH_PARENT_PROCESS))
            std::freopen("CONOUT$", "w", stderr);
#endif
        std::fprintf(stderr, "%s: unknown %s %s\n", qPrintable(SoftwareCode), unknown[0] == '-' ? "option" : "argument", unknown);
        std::fprintf(stderr, usageLine, qPrintable(SoftwareCode));
        return usageError;
    }
    if (answeredWithoutWindow(argc, argv))
        return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
    QApplication app(argc, argv);
    ProgramSetup setup;
    const QString folder = resolveProgramFolder(
        QCoreApplication::applicationDirPath(), QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation));
    MainWindow mainWindow(setup.context(), folder);
    mainWindow.show();
    return app.exec();
}
