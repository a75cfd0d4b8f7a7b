#pragma once
#include "scl/core/DeviceModel.h"
// SCL files made by ../shared/tools/gen_scl.py for the benchmarks, never in the checkout.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

inline constexpr const char* noGenerator = "cannot generate the SCL file (python3 and ../shared/tools/gen_scl.py make it)";

// Makes `path` with the generator's `arguments` unless it is there; false without python3 and
// the generator. Made under another name first: an interrupted run leaves no half file behind.
inline bool generateSclFile(const QString& path, const QStringList& arguments)
{
    if (!QFileInfo::exists(path) && QFileInfo::exists(QStringLiteral(SWQ_GEN_SCL))) {
        const QString part = path + QStringLiteral(".part");
        if (QProcess::execute(QStringLiteral("python3"), QStringList{QStringLiteral(SWQ_GEN_SCL), part, "--quiet"} + arguments)
            == 0)
            QFile::rename(part, path);
    }
    return QFileInfo::exists(path);
}

// The 100 MB station file the window benchmarks share (its first IED has about 90 000 tree
// nodes), made on first use into the system's temporary folder and taken from there by later
// runs. Empty without python3 and the generator.
inline QString stationFile()
{
    static const QString path = [] {
        const QString folder = QDir::temp().filePath(QStringLiteral("swquelmor-bench"));
        const QString file = QDir(folder).filePath(QStringLiteral("s100.scd"));
        QDir().mkpath(folder);
        return generateSclFile(file, {"--target-mb", "100", "--lds", "8", "--lns-per-ld", "90"}) ? file : QString();
    }();
    return path;
}

// The name of the file's first IED, the big one, from the head of the file: the access file names
// its devices by IED name.
inline QString firstIedName(const QString& file)
{
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        return {};
    const QRegularExpression ied(QStringLiteral("<IED\\s[^>]*\\bname=\"([^\"]*)\""));
    return ied.match(QString::fromUtf8(in.read(4 << 20))).captured(1);
}

inline int countAttributeNodes(const DataAttribute& da)
{
    int nodes = 1;
    for (const auto& c : da.attributes)
        nodes += countAttributeNodes(*c);
    return nodes;
}

inline int countDataObjectNodes(const DataObject& d)
{
    int nodes = 1;
    for (const auto& s : d.dataObjects)
        nodes += countDataObjectNodes(*s);
    for (const auto& a : d.attributes)
        nodes += countAttributeNodes(*a);
    return nodes;
}

// The nodes of a device's tree: the device, its logical devices, logical nodes, data objects,
// attributes and data sets.
inline int countTreeNodes(const Ied& device)
{
    int nodes = 1;
    for (const auto& ld : device.logicalDevices) {
        ++nodes;
        for (const auto& ln : ld->logicalNodes) {
            nodes += 1 + int(ln->dataSets.size());
            for (const auto& d : ln->dataObjects)
                nodes += countDataObjectNodes(*d);
        }
    }
    return nodes;
}
