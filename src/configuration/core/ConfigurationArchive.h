#pragma once
#include "base/Files.h"
#include "base/Result.h"
#include <QString>

// A configuration as one zip archive, to send to a colleague or to keep with the station's
// documents: the configuration's own files at the archive's root, laid out as in its folder,
// and manifest.json, which names the program and version that wrote it, when, and every file
// with its size and SHA-256. Only the files of a configuration's layout travel: the
// communication and access files, the SCL catalog, the device images, the update logs and the
// copies of what was sent; a lock, temporaries of interrupted saves or anything else put into
// the folder stay behind.

inline const QString archiveManifestName = QStringLiteral("manifest.json");

// What an archive may hold at most, so that a hostile archive (a zip bomb) cannot fill the disk
// or the memory: entries, and bytes once unpacked. Export refuses a configuration beyond them,
// so that whatever is exported can be imported.
struct ArchiveLimits {
    qint64 entries = 10000;
    qint64 bytes = 1024 * mebibyte;
};

// Writes the configuration in `configurationFolder` to the archive `archivePath` (a regular
// file is replaced at once, as writeChosenFile() does).
Result exportConfiguration(const QString& configurationFolder, const QString& archivePath, const ArchiveLimits& limits = {});

// Makes the new configuration `name` in `projectsFolder` from the archive `archivePath`, after
// the name rules of a new configuration (an existing name is refused, never overwritten). The
// whole archive is checked and unpacked into a hidden folder of `projectsFolder`, which is
// renamed to `name` only when every entry is good; on any failure nothing is left. Refused:
// an archive that is no zip, more entries or bytes than `limits`, an entry with an absolute
// path, "..", a link, a device or other special file, an entry twice (also in other case), an
// entry outside a configuration's layout, an encrypted entry, an entry that unpacks to other
// than its declared size, a missing or invalid manifest, and a file whose size or hash differs
// from the manifest's or that the manifest does not list. Each refusal names the entry.
Result importConfiguration(
    const QString& archivePath, const QString& projectsFolder, const QString& name, const ArchiveLimits& limits = {});

// Whether `path`, relative to a configuration folder with "/" between its parts, is a file
// (`folder` false) or folder of a configuration's layout.
bool isConfigurationEntry(const QString& path, bool folder);
