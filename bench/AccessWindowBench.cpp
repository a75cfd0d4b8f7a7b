// The access window on a project that refers to a large SCD file: from show to a filled device
// list (which reads the file), from choosing the device to a built and drawn tree, and the
// SCL read alone. Baseline: a plain QTreeWidget with the same nodes, texts only. The resident
// memory after the window closes is measured in a process of its own, started for it.
#include "access/core/AccessFile.h"
#include "access/core/Catalog.h"
#include "fakes/FakePlatform.h"
#include "base/Files.h"
#include "scl/core/SclReader.h"
#include "access/gui/AccessDialog.h"
#include "configuration/core/ConfigurationPaths.h"
#include "configuration/core/ConfigurationFolders.h"
#include "scl/gui/DeviceBrowser.h"
#include "StationFile.h"
#include "scl/core/ModelCache.h"
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QListWidget>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

namespace {

QString bigScd()
{
    const QString file = stationFile();
    if (file.isEmpty())
        qFatal("%s", noGenerator);
    return file;
}

const Ied& bigDevice()
{
    static const std::unique_ptr<Ied> device = [] {
        std::unique_ptr<Ied> d;
        if (!readSclFile(bigScd(), {}, d))
            qFatal("cannot read the SCD");
        return d;
    }();
    return *device;
}

// The same tree shape with plain items, texts only, expanded like the device tree.
void plainDa(QTreeWidgetItem* parent, const DataAttribute& da)
{
    auto* item = new QTreeWidgetItem(parent, QStringList{da.name});
    for (const auto& c : da.attributes)
        plainDa(item, *c);
}

void plainDo(QTreeWidgetItem* parent, const DataObject& d)
{
    auto* item = new QTreeWidgetItem(parent, QStringList{d.name});
    for (const auto& s : d.dataObjects)
        plainDo(item, *s);
    for (const auto& a : d.attributes)
        plainDa(item, *a);
}

void Draw(QWidget* w)
{
    QApplication::processEvents();
    w->repaint();
}

double residentMb()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0)
            return double(std::stoll(line.substr(6))) / 1024;
    return 0.0;
}

// A project P1 whose access file lists the big SCD, with the access window shown on it.
struct BenchProject {
    QTemporaryDir dir;
    FakePlatform fakes;
    ProgramState state;
    TextTable texts;
    AppContext context{state, texts, fakes.services()};
    std::unique_ptr<AccessDialog> window;

    QListWidget* deviceList() const { return window->findChild<QListWidget*>("LB_IEC_Devices"); }
    QAbstractItemView* deviceTree() const { return window->findChild<QAbstractItemView*>("TV_IEC_Device"); }
    DeviceBrowser* browser() const { return window->findChild<DeviceBrowser*>(); }

    BenchProject()
    {
        state.setProgramFolder(dir.path());
        openConfiguration(state, "P1");
        QDir().mkpath(ConfigurationPaths(state.configurationFolder).catalogFolder());
        // A link keeps the 100 MB out of the temporary folder; the reader follows it.
        QFile::link(bigScd(), joinPath(ConfigurationPaths(state.configurationFolder).catalogFolder(), "s100.scd"));
        AccessList list;
        auto device = std::make_unique<Ied>();
        device->name = firstIedName(bigScd());
        device->fileName = "s100.scd";
        list.devices.push_back(std::move(device));
        saveAccessFile(list, configurationPaths(state).accessFile());
        window = std::make_unique<AccessDialog>(context);
    }
};

} // namespace

static void BM_Read_SCL_File(benchmark::State& state)
{
    const QString file = bigScd();
    for (auto _ : state) {
        std::unique_ptr<Ied> device;
        benchmark::DoNotOptimize(readSclFile(file, {}, device).ok);
    }
    state.counters["MB"] = double(QFileInfo(file).size()) / 1e6;
}
BENCHMARK(BM_Read_SCL_File)->Unit(benchmark::kMillisecond)->Iterations(2);

// Show to a filled list: loads the access file, reads the SCD, fills the list box.
static void BM_Show_To_Filled_List(benchmark::State& state)
{
    BenchProject project;
    for (auto _ : state) {
        project.window->show();
        Draw(project.window.get());
        if (project.deviceList()->count() != 1)
            state.SkipWithError("the device list is not filled");
        state.PauseTiming();
        project.window->hide();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Show_To_Filled_List)->Unit(benchmark::kMillisecond)->Iterations(2);

// Choosing the device to its tree built and drawn on the shown window, the file already read.
static void BM_Device_Tree(benchmark::State& state)
{
    BenchProject project;
    project.window->show();
    if (!QTest::qWaitForWindowExposed(project.window.get()))
        state.SkipWithError("the window is not shown");
    Draw(project.window.get());
    for (auto _ : state) {
        project.deviceList()->setCurrentRow(0);
        Draw(project.deviceTree());
        state.PauseTiming();
        if (project.deviceTree()->model()->rowCount() != 1)
            state.SkipWithError("no device tree shown");
        project.deviceList()->setCurrentRow(-1);
        project.browser()->clear();
        Draw(project.deviceTree());
        state.ResumeTiming();
    }
    state.counters["nodes"] = countTreeNodes(bigDevice());
    state.counters["model_MB"] = double(estimatedModelBytes(bigDevice())) / 1e6;
}
BENCHMARK(BM_Device_Tree)->Unit(benchmark::kMillisecond)->Iterations(5);

// Baseline: the same nodes as plain items in a shown QTreeWidget.
static void BM_Baseline_Plain_Tree(benchmark::State& state)
{
    const Ied& device = bigDevice();
    QTreeWidget tree;
    tree.setHeaderHidden(true);
    tree.setUniformRowHeights(true);
    tree.resize(300, 600);
    tree.show();
    if (!QTest::qWaitForWindowExposed(&tree))
        state.SkipWithError("the tree is not shown");
    int nodes = 0;
    for (auto _ : state) {
        auto* root = new QTreeWidgetItem(QStringList{device.name});
        std::vector<QTreeWidgetItem*> expand{root};
        for (const auto& ld : device.logicalDevices) {
            auto* l = new QTreeWidgetItem(root, QStringList{ld->name});
            expand.push_back(l);
            for (const auto& ln : ld->logicalNodes) {
                auto* n = new QTreeWidgetItem(l, QStringList{ln->prefix + ln->lnClass + ln->inst});
                expand.push_back(n);
                for (const auto& d : ln->dataObjects)
                    plainDo(n, *d);
                for (const auto& ds : ln->dataSets)
                    new QTreeWidgetItem(n, QStringList{ds->name});
            }
        }
        tree.addTopLevelItem(root);
        for (QTreeWidgetItem* item : expand)
            item->setExpanded(true);
        Draw(&tree);
        state.PauseTiming();
        nodes = 0;
        for (QTreeWidgetItemIterator it(&tree); *it; ++it)
            ++nodes;
        tree.clear();
        state.ResumeTiming();
    }
    state.counters["nodes"] = nodes;
}
BENCHMARK(BM_Baseline_Plain_Tree)->Unit(benchmark::kMillisecond)->Iterations(5);

// The child's part of the benchmark below, in a fresh process: resident memory before the
// window first opens, the most while it shows the device's tree, and after it closed three times.
constexpr const char* residentMemoryRun = "--resident-memory-run";

int measureResidentMemory()
{
    BenchProject project;
    const double before = residentMb();
    double open = 0;
    for (int i = 0; i < 3; ++i) {
        project.window->show();
        if (!QTest::qWaitForWindowExposed(project.window.get()))
            return 1;
        project.deviceList()->setCurrentRow(0);
        Draw(project.window.get());
        open = std::max(open, residentMb());
        project.window->reject();
        QApplication::processEvents();
    }
    std::printf("%f %f %f\n", before, open, residentMb());
    return 0;
}

// Goal: after closing, within 20 MB of before. Run in a process of its own, so that no other
// benchmark's data (the device read for the plain tree) is resident before the window opens.
static void BM_Resident_Memory_After_Close(benchmark::State& state)
{
    double before = 0, open = 0, after = 0;
    for (auto _ : state) {
        QProcess run;
        run.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        run.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(residentMemoryRun)});
        const QList<QByteArray> figures
            = run.waitForFinished(-1) ? run.readAllStandardOutput().simplified().split(' ') : QList<QByteArray>();
        if (run.exitCode() != 0 || figures.size() != 3) {
            state.SkipWithError("the measuring process failed");
            return;
        }
        before = figures[0].toDouble();
        open = figures[1].toDouble();
        after = figures[2].toDouble();
    }
    state.counters["before_MB"] = before;
    state.counters["open_MB"] = open;
    state.counters["after_close_MB"] = after;
    state.counters["growth_MB"] = after - before;
}
BENCHMARK(BM_Resident_Memory_After_Close)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc == 2 && std::strcmp(argv[1], residentMemoryRun) == 0)
        return measureResidentMemory();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
