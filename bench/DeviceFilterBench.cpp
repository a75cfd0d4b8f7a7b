// The device tree's filter on the largest device of a generated 100 MB SCD: each keystroke of
// typing a reference, from the key to the redrawn tree, and Escape back to the whole tree.
// Baseline in the same run: the same filter done the plain way on a QTreeWidget of the same
// nodes, setting the hidden state of every node on each keystroke. The file is made on first use (needs python3
// and ../shared/tools/gen_scl.py, see StationFile.h); without them the benchmarks are skipped.
#include "scl/core/SclReader.h"
#include "scl/gui/DeviceBrowser.h"
#include "StationFile.h"
#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QTreeWidget>
#include <benchmark/benchmark.h>

namespace {

// The same file and shape as the access window benchmark: the first IED is the big one.
Ied* bigDevice()
{
    static const std::unique_ptr<Ied> device = []() -> std::unique_ptr<Ied> {
        const QString file = stationFile();
        std::unique_ptr<Ied> d;
        if (file.isEmpty() || !readSclFile(file, {}, d))
            return nullptr;
        return d;
    }();
    return device.get();
}

void draw(QWidget* w)
{
    QApplication::processEvents();
    w->repaint();
}

// Typing a reference key by key; the last entry is Escape (the empty filter).
const QStringList keystrokes = [] {
    const QString typed = QStringLiteral("mmxu1.totw.mag.f");
    QStringList texts;
    for (qsizetype n = 1; n <= typed.size(); ++n)
        texts << typed.left(n);
    return texts << QString();
}();

// The device's nodes in a plain QTreeWidget, expanded as the device tree opens them; each item
// keeps the folded reference of its node, as the plain filter compares it.
void plainDa(QTreeWidgetItem* parent, const DataAttribute& da, const QString& parentReference)
{
    auto* item = new QTreeWidgetItem(parent, QStringList{da.name});
    const QString reference = parentReference + u'.' + da.name.toCaseFolded();
    item->setData(0, Qt::UserRole, reference);
    for (const auto& c : da.attributes)
        plainDa(item, *c, reference);
}

void plainDo(QTreeWidgetItem* parent, const DataObject& d, const QString& parentReference)
{
    auto* item = new QTreeWidgetItem(parent, QStringList{d.name});
    const QString reference = parentReference + u'.' + d.name.toCaseFolded();
    item->setData(0, Qt::UserRole, reference);
    for (const auto& s : d.dataObjects)
        plainDo(item, *s, reference);
    for (const auto& a : d.attributes)
        plainDa(item, *a, reference);
}

void fillPlainTree(QTreeWidget* tree, const Ied& device)
{
    auto* root = new QTreeWidgetItem(QStringList{device.name});
    root->setData(0, Qt::UserRole, device.name.toCaseFolded());
    std::vector<QTreeWidgetItem*> expand{root};
    for (const auto& ld : device.logicalDevices) {
        auto* l = new QTreeWidgetItem(root, QStringList{ld->name});
        const QString ldReference = (device.name + ld->name).toCaseFolded();
        l->setData(0, Qt::UserRole, ldReference);
        expand.push_back(l);
        for (const auto& ln : ld->logicalNodes) {
            auto* n = new QTreeWidgetItem(l, QStringList{ln->fullName()});
            const QString lnReference = ldReference + u'/' + ln->fullName().toCaseFolded();
            n->setData(0, Qt::UserRole, lnReference);
            expand.push_back(n);
            for (const auto& d : ln->dataObjects)
                plainDo(n, *d, lnReference);
            for (const auto& ds : ln->dataSets)
                (new QTreeWidgetItem(n, QStringList{ds->name}))->setData(0, Qt::UserRole, ds->reference.toCaseFolded());
        }
    }
    tree->addTopLevelItem(root);
    for (QTreeWidgetItem* item : expand)
        item->setExpanded(true);
}

// The plain way: every node's hidden state set on each keystroke.
void plainFilter(QTreeWidget* tree, const QString& typed)
{
    const QString text = typed.toCaseFolded();
    std::function<bool(QTreeWidgetItem*, bool)> walk = [&](QTreeWidgetItem* item, bool parentMatches) {
        const bool matches = parentMatches || text.isEmpty() || item->data(0, Qt::UserRole).toString().contains(text);
        bool shown = matches;
        for (int i = 0; i < item->childCount(); ++i)
            shown = walk(item->child(i), matches) || shown;
        item->setHidden(!shown);
        if (shown && !matches)
            item->setExpanded(true);
        return shown;
    };
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        walk(tree->topLevelItem(i), false);
}

template <typename Filter> void typeKeys(benchmark::State& state, QWidget* shown, QWidget* tree, Filter filter)
{
    shown->resize(350, 800);
    shown->show();
    if (!QTest::qWaitForWindowExposed(shown)) {
        state.SkipWithError("the tree is not shown");
        return;
    }
    draw(shown);
    double slowest = 0, total = 0;
    for (auto _ : state) {
        for (const QString& text : keystrokes) {
            QElapsedTimer timer;
            timer.start();
            filter(text);
            draw(tree);
            const double ms = double(timer.nsecsElapsed()) / 1e6;
            slowest = std::max(slowest, ms);
            total += ms;
        }
    }
    state.counters["nodes"] = countTreeNodes(*bigDevice());
    state.counters["mean_key_ms"] = total / double(state.iterations() * keystrokes.size());
    state.counters["slowest_key_ms"] = slowest;
}

} // namespace

static void BM_Filter_Keystrokes(benchmark::State& state)
{
    if (!bigDevice()) {
        state.SkipWithError(noGenerator);
        return;
    }
    DeviceBrowser browser;
    browser.showDevice(*bigDevice());
    typeKeys(state, &browser, browser.tree(), [&browser](const QString& text) { browser.applyFilter(text); });
}
BENCHMARK(BM_Filter_Keystrokes)->Unit(benchmark::kMillisecond)->Iterations(3);

static void BM_Baseline_Plain_Filter(benchmark::State& state)
{
    if (!bigDevice()) {
        state.SkipWithError(noGenerator);
        return;
    }
    QTreeWidget tree;
    tree.setHeaderHidden(true);
    tree.setUniformRowHeights(true);
    fillPlainTree(&tree, *bigDevice());
    typeKeys(state, &tree, &tree, [&tree](const QString& text) { plainFilter(&tree, text); });
}
BENCHMARK(BM_Baseline_Plain_Filter)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
