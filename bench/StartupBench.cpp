// Start-up as the engineer sees it: from starting the program to its main window shown, exposed
// and painted, each run a fresh process. Against a program that shows one bare Qt Widgets window
// and one that shows a plain Qt window with the main window's controls, runs interleaved (bare,
// plain, main, bare, plain, main ...) so that a busy machine weighs on all alike.
// Figures: wall time from starting the process to the painted window (as the starter sees it),
// processor time of the whole process (loading included) and its peak resident memory; medians.
//   startup_bench [runs]   (default 15; needs a display: xvfb-run -a)
#include "base/ProgramState.h"
#include "base/Settings.h"
#include "lang/core/LanguageTemplate.h"
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

struct Sample {
    double wallMs = 0;
    double cpuMs = 0;
    double peakMb = 0;
};

struct Series {
    const char* name;
    QString program;
    QStringList arguments;
    std::vector<Sample> samples;
};

bool runOnce(Series& series, bool keep)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer wall;
    wall.start();
    child.start(series.program, series.arguments);
    QByteArray line;
    while (!line.contains('\n') && child.waitForReadyRead(30000))
        line += child.readAllStandardOutput();
    const double wallMs = double(wall.nsecsElapsed()) / 1e6;
    child.waitForFinished(30000);
    const QList<QByteArray> fields = line.trimmed().split(' ');
    if (fields.size() != 2) {
        std::fprintf(stderr, "%s: no report from %s\n", series.name, qPrintable(series.program));
        return false;
    }
    if (keep)
        series.samples.push_back({wallMs, fields[0].toDouble(), fields[1].toDouble() / 1024.0});
    return true;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : (v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2);
}

Sample medians(const Series& s)
{
    std::vector<double> wall, cpu, peak;
    for (const Sample& x : s.samples) {
        wall.push_back(x.wallMs);
        cpu.push_back(x.cpuMs);
        peak.push_back(x.peakMb);
    }
    return {median(wall), median(cpu), median(peak)};
}

// A program folder as a second start finds it: the language files and the settings of `language`.
bool makeProgramFolder(const QString& folder, const QString& language)
{
    ProgramState state;
    QDir().mkpath(folder);
    state.setProgramFolder(folder);
    QFile english(QDir(state.languageFolder).filePath(QStringLiteral("English.lng")));
    if (!english.open(QIODevice::WriteOnly) || english.write(englishLanguageTemplate()) < 0)
        return false;
    english.close();
    const QString italian = QDir(state.languageFolder).filePath(QStringLiteral("Italiano.lng"));
    if (!QFile::copy(QStringLiteral(SWQ_LANGUAGE_DIR "/Italiano.lng"), italian))
        return false;
    state.languageName = language;
    return writeSettings(settingsFile(state), state).ok;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, QByteArray(argv[1]).toInt()) : 15;
    QTemporaryDir dir;
    const QString english = dir.filePath(QStringLiteral("english"));
    const QString italian = dir.filePath(QStringLiteral("italiano"));
    if (!dir.isValid() || !makeProgramFolder(english, QStringLiteral("English"))
        || !makeProgramFolder(italian, QStringLiteral("Italiano"))) {
        std::fprintf(stderr, "cannot prepare the program folders\n");
        return 1;
    }
    const QString binDir = QCoreApplication::applicationDirPath();
    std::vector<Series> series{
        {"bare_window", binDir + QStringLiteral("/startup_bare_window"), {}, {}},
        {"plain_controls", binDir + QStringLiteral("/startup_plain_controls"), {}, {}},
        {"main_window_english", binDir + QStringLiteral("/startup_main_window"), {english}, {}},
        {"main_window_italiano", binDir + QStringLiteral("/startup_main_window"), {italian}, {}},
    };
    // One start of each first: the files are in the system's cache for every measured run.
    for (Series& s : series)
        if (!runOnce(s, false))
            return 1;
    for (int i = 0; i < runs; ++i)
        for (Series& s : series)
            if (!runOnce(s, true))
                return 1;

    std::printf("%-22s %9s %9s %9s\n", "median of runs", "wall_ms", "cpu_ms", "peak_MB");
    for (const Series& s : series) {
        const Sample m = medians(s);
        std::printf("%-22s %9.1f %9.1f %9.1f\n", s.name, m.wallMs, m.cpuMs, m.peakMb);
    }
    for (const Series& base : {series[0], series[1]}) {
        const Sample b = medians(base);
        std::printf("\nover %-17s %9s %9s %9s\n", base.name, "x_wall", "x_cpu", "x_peak");
        for (const Series& s : series) {
            const Sample m = medians(s);
            std::printf("%-22s %9.2f %9.2f %9.2f\n", s.name, m.wallMs / b.wallMs, m.cpuMs / b.cpuMs, m.peakMb / b.peakMb);
        }
    }
    std::printf("%d runs each, interleaved; goal: main window at most 1.3x the bare window\n", runs);
    return 0;
}
