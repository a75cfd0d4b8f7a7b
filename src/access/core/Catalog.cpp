#include "access/core/Catalog.h"
#include "access/core/AccessFile.h"
#include "access/core/SclImpact.h"
#include "base/Files.h"
#include "configuration/core/ConfigurationPaths.h"
#include "scl/core/SclFiles.h"
#include "scl/core/SclReader.h"
#include "base/TextNumbers.h"
#include "base/TextTable.h"
#include "base/WholeNumber.h"
#include <QDir>
#include <QFileInfo>
#include <algorithm>

QString sclFileFilter()
{
    QStringList patterns;
    for (const QString& suffix : sclFileSuffixes)
        patterns << QStringLiteral("*.") + suffix;
    return QStringLiteral("SCL Files (%1)|%2;|Any File (*.*)|*.*")
        .arg(patterns.join(QStringLiteral(", ")), patterns.join(QStringLiteral("; ")));
}

bool isCatalogFileName(const QString& fileName)
{
    return !fileName.isEmpty() && !fileName.contains(u'/') && !fileName.contains(u'\\')
        && !fileName.contains(QStringLiteral(".."));
}

namespace {

// A file without an IED (or without the type templates it needs) reads as a nameless device:
// it would only add a blank line to the device list.
Result refuseWithoutIed(const std::unique_ptr<Ied>& device, const QString& path)
{
    if (device && device->name.isEmpty())
        return Result::failed(Text::ErrorSclWithoutIed, {QDir::toNativeSeparators(path)});
    return Result::success();
}

} // namespace

Result importSclFile(AccessList& access, const QString& configurationFolder, const QString& chosenPath,
    const std::function<OverwriteAnswer()>& askOverwrite, const IedChooser& chooseIed, const ImpactConfirmation& confirmImpact)
{
    const QString folder = ConfigurationPaths(configurationFolder).catalogFolder();
    const QString target = joinPath(folder, QFileInfo(chosenPath).fileName());
    // As bin and the images: a link must not carry the copy out of the configuration.
    for (const QString& path : {folder, target})
        if (!staysInside(path, configurationFolder))
            return Result::failed(Text::ErrorWriteThroughLink, {QDir::toNativeSeparators(path)});

    // The chosen file is never held whole: it is compared, listed, read and then copied in
    // pieces, all before anything is written, so that a file that is no usable SCL never
    // replaces the copy already in the catalog, and the copy is refused if the file changed
    // after it was read.
    FileVersion chosenVersion;
    if (Result readable = PieceReader::probe(chosenPath, sclFileLimit, chosenVersion); !readable)
        return readable;
    bool copy = true;
    // The very file again: nothing to overwrite, nothing to ask.
    const bool sameFile = QFileInfo::exists(target) && sameFileContents(chosenPath, target, sclFileLimit);
    const bool replacing = !sameFile && QFileInfo::exists(target);
    if (sameFile)
        copy = false;
    else if (replacing) {
        // A different file of that name: the engineer decides which one the catalog keeps.
        switch (askOverwrite()) {
        case OverwriteAnswer::Yes:
            break;
        case OverwriteAnswer::No:
            copy = false;
            break;
        case OverwriteAnswer::Cancel:
            return Result::success();
        }
    }

    // No keeps the catalog's own copy, and that is what is read.
    const QString source = copy || sameFile ? chosenPath : target;
    // A copy that replaces another shows first what it does to the rows that use it.
    if (copy && replacing && confirmImpact) {
        SclImpact impact;
        if (Result computed = sclImpactOfFile(access, QFileInfo(target).fileName(), source, impact); !computed)
            return computed;
        if (impact.rowsUsingFile > 0 && !confirmImpact(impact))
            return Result::success();
    }
    const QString fileName = QFileInfo(target).fileName();
    const auto listed = [&](const QString& iedName) {
        return std::any_of(access.devices.begin(), access.devices.end(),
            [&](const auto& device) { return device->name == iedName && device->fileName == fileName; });
    };
    // Listed by the reader's own scan, one IED at a time: only the list waits for the choice.
    QString iedName;
    {
        std::vector<IedSummary> ieds;
        if (Result found = listSclIedsOfFile(source, ieds); !found)
            return found;
        if (ieds.size() > 1) {
            for (IedSummary& ied : ieds)
                ied.listed = listed(ied.name);
            const std::optional<int> chosen = chooseIed ? chooseIed(ieds, sameFile) : std::optional<int>(preferredIed(ieds));
            if (!chosen || *chosen < 0 || size_t(*chosen) >= ieds.size())
                return Result::success();
            iedName = ieds[size_t(*chosen)].name;
        }
    }
    std::unique_ptr<Ied> device;
    if (Result parsed = readSclFile(source, iedName, device); !parsed)
        return parsed;
    if (Result refused = refuseWithoutIed(device, source); !refused)
        return refused;
    if (copy) {
        if (!QDir().mkpath(folder))
            return Result::failed(Text::ErrorFolderNotCreated, {QDir::toNativeSeparators(folder)});
        if (Result written = copyFileAtomically(chosenPath, target, sclFileLimit, chosenVersion); !written)
            return written;
        if (replacing)
            reloadDevicesOfFile(access, folder, QFileInfo(target).fileName());
    }
    // A second entry of the same IED would be an identical line that rows could point at in
    // turn; the rows' data sets hold the listed model, so it is not swapped under them either.
    if (listed(device->name)) {
        const int text = sameFile ? Text::ErrorDeviceListedSameFile
            : copy                ? Text::ErrorDeviceListedCopyReplaced
                                  : Text::ErrorDeviceListed;
        return Result::failed(text, {QStringLiteral("%1 - %2").arg(device->name, device->fileName)});
    }
    access.devices.push_back(std::move(device));
    return Result::success();
}

namespace {

// Calls `visit` with the index cell (column 1) of every data row of a grid.
template <typename Visit> void forEachIndexCell(const StringGrid& grid, Visit visit)
{
    for (int row = 1; row < grid.rowCount(); ++row)
        visit(row, toWholeNumber(grid.cell(1, row)));
}

void renumberAfter(StringGrid& grid, int removed)
{
    forEachIndexCell(grid, [&](int row, qint32 index) {
        if (index > removed)
            grid.setCell(1, row, QString::number(index - 1));
    });
}

} // namespace

DeviceUse deviceUse(const AccessList& access, int index)
{
    DeviceUse use;
    forEachIndexCell(access.variableGrid, [&](int row, qint32 cell) {
        if (cell == index)
            use.variableRows << row;
    });
    forEachIndexCell(access.dataSetGrid, [&](int row, qint32 cell) {
        if (cell == index)
            use.dataSetRows << row;
    });
    return use;
}

bool deviceInUse(const AccessList& access, int index)
{
    // A cell that is not a whole number counts as -1 and refers to no device.
    if (index < 0)
        return false;
    const DeviceUse use = deviceUse(access, index);
    return !use.variableRows.isEmpty() || !use.dataSetRows.isEmpty();
}

QString deviceUseText(const DeviceUse& use, int most)
{
    const auto rows = [most](const QString& page, const QList<int>& list) {
        QStringList numbers;
        for (int row : list.mid(0, most))
            numbers << QString::number(row);
        if (list.size() > most)
            numbers << QStringLiteral("...");
        return page + QStringLiteral(": ") + numbers.join(QStringLiteral(", "));
    };
    QStringList parts;
    // The page names are the window's own fixed captions.
    if (!use.variableRows.isEmpty())
        parts << rows(QStringLiteral("Variables"), use.variableRows);
    if (!use.dataSetRows.isEmpty())
        parts << rows(QStringLiteral("DataSet"), use.dataSetRows);
    return parts.join(QStringLiteral("; "));
}

bool removeDevice(AccessList& access, int index)
{
    if (index < 0 || index >= static_cast<int>(access.devices.size()) || deviceInUse(access, index))
        return false;
    access.devices.erase(access.devices.begin() + index);
    renumberAfter(access.variableGrid, index);
    renumberAfter(access.dataSetGrid, index);
    return true;
}

QString deviceListText(const Ied& device, const TextTable& texts)
{
    if (!device.fileMissing)
        return QStringLiteral("%1 - %2").arg(device.name, device.fileName);
    const int textNo = device.iedNotInFile ? Text::DeviceNotInFile
        : device.fileError.isEmpty()       ? Text::DeviceFileMissing
                                           : Text::DeviceFileUnreadable;
    return fillPlaceholders(texts[textNo], {device.name, device.fileName});
}
