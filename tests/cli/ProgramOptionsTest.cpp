#include "base/Version.h"
#include <QProcess>
#include <QProcessEnvironment>
#include <gtest/gtest.h>

// The window program answers --help and --version in a terminal without a display: were it to
// open a window first, it would fail here, where no display can be reached.
TEST(ProgramOptions, HelpAndVersionPrintWithoutAWindow)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove("DISPLAY");
    environment.remove("WAYLAND_DISPLAY");
    environment.insert("QT_QPA_PLATFORM", "xcb");
    const struct {
        const char* program;
        const char* option;
        QByteArray out;
    } cases[] = {
        // One version, project(VERSION)'s, as the package and the About window have it.
        {SWQ_APP, "--version", "SWQuelmor " SWQ_VERSION "\n"},
        {SWQ_APP, "--help", "Usage: SWQuelmor [--help | --version]\n"},
        {SWQ_CLI, "--version", "swquelmor-cli " SWQ_VERSION "\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.program) + ' ' + c.option);
        QProcess program;
        program.setProcessEnvironment(environment);
        program.start(QString::fromUtf8(c.program), {QString::fromLatin1(c.option)});
        ASSERT_TRUE(program.waitForFinished(60000));
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), 0) << c.option << ": " << program.readAllStandardError().toStdString();
        // Windows' text output ends lines with "\r\n".
        const QByteArray out = program.readAllStandardOutput().replace("\r\n", "\n");
        EXPECT_TRUE(out.startsWith(c.out)) << out.toStdString();
    }
}

// An argument the program does not know is said, with the usage, and exits 2 without a window
// (without a display, a window would abort); Qt's own options are left to Qt.
TEST(ProgramOptions, UnknownArgumentsExitWithTheUsage)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove("DISPLAY");
    environment.remove("WAYLAND_DISPLAY");
    environment.insert("QT_QPA_PLATFORM", "xcb");
    const struct {
        QStringList args;
        QByteArray err; // empty: taken, the program then fails only for want of a display
    } cases[] = {
        {{"--verison"}, "SWQuelmor: unknown option --verison\nUsage: SWQuelmor [--help | --version]\n"},
        {{"-x"}, "SWQuelmor: unknown option -x\nUsage: SWQuelmor [--help | --version]\n"},
        {{"plant.xml"}, "SWQuelmor: unknown argument plant.xml\nUsage: SWQuelmor [--help | --version]\n"},
        {{"-style", "fusion", "--bogus"}, "SWQuelmor: unknown option --bogus\nUsage: SWQuelmor [--help | --version]\n"},
        {{"--platform=offscreen", "-unknown"}, "SWQuelmor: unknown option -unknown\nUsage: SWQuelmor [--help | --version]\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        QProcess program;
        program.setProcessEnvironment(environment);
        program.start(QString::fromUtf8(SWQ_APP), c.args);
        ASSERT_TRUE(program.waitForFinished(60000));
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), 2);
        EXPECT_EQ(program.readAllStandardError().replace("\r\n", "\n"), c.err);
        EXPECT_TRUE(program.readAllStandardOutput().isEmpty());
    }
}
