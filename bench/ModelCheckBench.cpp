// The check of every row against its IED's current model, on the largest tables that fit the
// device, against a generated 100 MB station file (made by gen_scl.py into a temporary folder
// at each run, never kept): the variables take real leaves of the file's first IED, the data
// sets are that IED's own. Compared in the same run with the row checks that need no model
// (the baseline). Cases:
// - rowChecksBaseline: checkAccessRows() on the stored access list;
// - modelCheckWarm: checkRowsAgainstCatalog() as Step 4 runs it after the access window was
//   shown; the model of this file is larger than what the cache keeps of idle models
//   (ModelCache::defaultIdleBudget), so the file is read again, as it is in the program;
// - checkConfigurationCold: the whole of `swquelmor-cli check` before its build (the 100 MB file
//   read once, then every check), in a fresh cache each time;
// - impactList: sclImpact() of replacing the catalog copy by the same file (parse included).
// Counters: rows (variables + data sets), members, problems, x_baseline (time over the
// baseline's), peak_rss_MiB.
#include "access/core/AccessModelCheck.h"
#include "access/core/AccessValidation.h"
#include "access/core/SclImpact.h"
#include "base/Files.h"
#include "base/TextTable.h"
#include "configuration/core/ConfigurationFolders.h"
#include "configuration/core/ConfigurationPaths.h"
#include "image/core/ConfigurationCheck.h"
#include "image/core/DeviceImage.h"
#include "scl/core/ModelCache.h"
#include "scl/core/SclReader.h"
#include "StationFile.h"
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>
#include <sys/resource.h>

namespace {

double peakRssMiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void leavesOf(const std::vector<std::unique_ptr<DataAttribute>>& attributes, std::vector<const DataAttribute*>& into)
{
    for (const auto& da : attributes) {
        if (da->isLeaf())
            into.push_back(da.get());
        leavesOf(da->attributes, into);
    }
}

void leavesOf(const std::vector<std::unique_ptr<DataObject>>& dataObjects, std::vector<const DataAttribute*>& into)
{
    for (const auto& dataObject : dataObjects) {
        leavesOf(dataObject->attributes, into);
        leavesOf(dataObject->dataObjects, into);
    }
}

QString attribute(const char* name, const QString& value)
{
    return QStringLiteral(" %1=\"%2\"").arg(name, value.toHtmlEscaped());
}

// One configuration for the whole run: the station file in its catalog, the largest access
// list that fits the request tables.
struct Station {
    QTemporaryDir dir;
    ProgramState state;
    QString catalogCopy;
    QString error;
    int variables = 0, dataSets = 0, members = 0;

    Station()
    {
        state.setProgramFolder(dir.path());
        QDir(state.projectsFolder).mkpath(QStringLiteral("Bench/bin"));
        openConfiguration(state, QStringLiteral("Bench"));
        const ConfigurationPaths paths = configurationPaths(state);
        QDir().mkpath(paths.catalogFolder());
        catalogCopy = joinPath(paths.catalogFolder(), QStringLiteral("station.scd"));
        if (!generateSclFile(catalogCopy, {"--target-mb", "100", "--lds", "8", "--lns-per-ld", "40"})) {
            error = QString::fromUtf8(noGenerator);
            return;
        }
        // The cache keeps only models of files that have settled.
        QFile file(catalogCopy);
        file.open(QIODevice::ReadWrite);
        file.setFileTime(QDateTime::currentDateTimeUtc().addSecs(-3600), QFileDevice::FileModificationTime);
        file.close();
        std::unique_ptr<Ied> ied;
        if (const Result read = readSclFile(catalogCopy, {}, ied); !read || !ied) {
            error = englishMessage(read);
            return;
        }
        writeAccessFile(*ied, paths.accessFile());
    }

    // Variables on the IED's leaves (in turn, as many as the request tables hold beside its
    // data sets), then every data set of the IED with at most 255 members.
    void writeAccessFile(const Ied& ied, const QString& path)
    {
        std::vector<const DataAttribute*> leaves;
        QByteArray sets;
        qint64 bytes = 24;
        for (const auto& ld : ied.logicalDevices)
            for (const auto& ln : ld->logicalNodes) {
                leavesOf(ln->dataObjects, leaves);
                for (const auto& ds : ln->dataSets) {
                    if (ds->attributes.empty() || ds->attributes.size() > 255)
                        continue;
                    QByteArray items;
                    for (const DataAttribute* m : ds->attributes) {
                        items += "<DataSet_DA_Item" + attribute("bType", m->bType).toUtf8()
                            + attribute("Reference", m->reference).toUtf8()
                            + " Position=\"0\" StartBit=\"0\" Convertion=\"None\" MoltFact=\"None\" Mnemonic=\"\"/>";
                        bytes += 16 + m->bType.size() + 1 + m->reference.size() + 1;
                        ++members;
                    }
                    sets += "<DataSet_Item Index=\"0\"" + attribute("Reference", ds->reference).toUtf8()
                        + " GooseName=\"\" EnGoose=\"N\" IPAddress=\"10.0.0.1\" Port=\"102\" Time=\"1000\" Mnemonic=\"\">"
                        + "<DataSet_List_DAs>" + items + "</DataSet_List_DAs></DataSet_Item>";
                    bytes += 28 + 1 + 9 + ds->reference.size() + 1;
                    ++dataSets;
                }
            }
        QByteArray vars;
        for (size_t i = 0; !leaves.empty(); ++i) {
            const DataAttribute* da = leaves[i % leaves.size()];
            const qint64 size = 32 + da->bType.size() + 1 + 9 + da->reference.size() + 1;
            if (bytes + size > Image::DeviceImage::bank2Size)
                break;
            bytes += size;
            vars += "<DA_Item Index=\"0\"" + attribute("bType", da->bType).toUtf8() + attribute("fc", da->fc).toUtf8()
                + attribute("Reference", da->reference).toUtf8()
                + " StartByte=\"0\" NumByte=\"4\" IPAddress=\"10.0.0.1\" Port=\"102\" OnChange=\"Y\" OnCMD=\"N\" OnTimer=\"N\" "
                  "Time=\"\" Position=\"0\" StartBit=\"0\" ReadWrite=\"Read\" Convertion=\"None\" MoltFact=\"None\" "
                  "Mnemonic=\"\"/>";
            ++variables;
        }
        const QByteArray xml = "<IEC_68850_Client><List_ICD_Files><ICD_File" + attribute("Name", ied.name).toUtf8()
            + " FileName=\"station.scd\"/></List_ICD_Files><List_DA_Selected>" + vars
            + "</List_DA_Selected><List_DataSet_Selected>" + sets
            + "</List_DataSet_Selected></IEC_68850_Client><!--SW_VERSION = 1.000-->";
        writeFileAtomically(path, xml);
    }
    ConfigurationPaths paths() const { return configurationPaths(state); }
};

Station& station()
{
    static Station s;
    return s;
}

double baselineSeconds = 0;

template <typename Run> void measure(benchmark::State& state, bool baseline, Run run)
{
    Station& s = station();
    if (!s.error.isEmpty()) {
        state.SkipWithError(s.error.toStdString().c_str());
        return;
    }
    AccessFileModel model;
    readAccessFileModel(s.paths().accessFile(), model);
    const TextTable texts;
    size_t problems = 0;
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        problems = run(model, texts);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    seconds /= static_cast<double>(state.iterations());
    if (baseline)
        baselineSeconds = seconds;
    state.counters["rows"] = s.variables + s.dataSets;
    state.counters["members"] = s.members;
    state.counters["problems"] = static_cast<double>(problems);
    if (baselineSeconds > 0)
        state.counters["x_baseline"] = seconds / baselineSeconds;
    state.counters["peak_rss_MiB"] = peakRssMiB();
}

void rowChecksBaseline(benchmark::State& state)
{
    measure(state, true,
        [](const AccessFileModel& model, const TextTable& texts) { return checkAccessRows(model, u'.', texts).size(); });
}

void modelCheckWarm(benchmark::State& state)
{
    const QString catalog = station().paths().catalogFolder();
    measure(state, false, [&catalog](const AccessFileModel& model, const TextTable& texts) {
        return checkRowsAgainstCatalog(model, catalog, texts).size();
    });
}

void checkConfigurationCold(benchmark::State& state)
{
    measure(state, false, [](const AccessFileModel&, const TextTable& texts) {
        catalogModels().dropIdle();
        return Image::checkConfiguration(station().paths(), u'.', texts).size();
    });
}

void impactList(benchmark::State& state)
{
    QByteArray data;
    readWholeFile(station().catalogCopy, data);
    measure(state, false, [&data](const AccessFileModel& model, const TextTable&) {
        SclImpact impact;
        sclImpact(model, QStringLiteral("station.scd"), data, station().catalogCopy, impact);
        return impact.rows.size();
    });
}

} // namespace

BENCHMARK(rowChecksBaseline)->Unit(benchmark::kMillisecond);
BENCHMARK(modelCheckWarm)->Unit(benchmark::kMillisecond);
BENCHMARK(checkConfigurationCold)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(impactList)->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK_MAIN();
