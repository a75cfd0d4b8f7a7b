#pragma once
#include "scl/core/DeviceModel.h"
// The generated 100 MB station file the window benchmarks share (its first IED has about 90 000
// tree nodes). gen_scl.py makes it on first use into the system's temporary folder, never into
// the checkout, and later runs take it from there. Empty without python3 and the generator.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

inline QString stationFile()
{
    static const QString path = [] {
        const QString folder = QDir::temp().filePath(QStringLiteral("swquelmor-bench"));
        const QString file = QDir(folder).filePath(QStringLiteral("s100.scd"));
        if (!QFileInfo::exists(file) && QFileInfo::exists(QStringLiteral(SWQ_GEN_SCL))) {
            QDir().mkpath(folder);
            // Made under another name first: an interrupted run leaves no half file behind.
            const QString part = file + QStringLiteral(".part");
            if (QProcess::execute(QStringLiteral("python3"),
                    {QStringLiteral(SWQ_GEN_SCL), part, "--target-mb", "100", "--lds", "8", "--lns-per-ld", "90", "--quiet"})
                == 0)
                QFile::rename(part, file);
        }
        return QFileInfo::exists(file) ? file : QString();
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
