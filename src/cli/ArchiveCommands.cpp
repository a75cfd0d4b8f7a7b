#include "cli/Commands.h"
#include "cli/ImageCommands.h"
#include "base/TextTable.h"
#include "configuration/core/ConfigurationArchive.h"
#include <QDir>
#include <QFileInfo>

// archive and unarchive: a configuration as one zip archive, as the Open dialog's Export and
// Import write and read it.

namespace {

int archive(const QStringList& args, QTextStream& out, QTextStream& err)
{
    if (args.size() != 2) {
        err << "usage: swquelmor-cli archive PROJECT_FOLDER FILE.zip\n";
        return 2;
    }
    ProgramState state;
    if (!configurationStateOf(args[0], "archive", state, err))
        return 1;
    if (const Result written = exportConfiguration(state.configurationFolder, args[1]); !written) {
        err << "swquelmor-cli archive: " << englishMessage(written) << '\n';
        return 1;
    }
    out << QDir::toNativeSeparators(args[1]) << '\n';
    return 0;
}

int unarchive(const QStringList& args, QTextStream& out, QTextStream& err)
{
    if (args.size() != 2) {
        err << "usage: swquelmor-cli unarchive FILE.zip NEW_PROJECT_FOLDER\n";
        return 2;
    }
    // The new configuration's folder: its name, and the folder of configurations it goes into.
    const QFileInfo target(QDir::cleanPath(QDir::fromNativeSeparators(args[1])));
    const QString projects = target.absolutePath();
    if (!QFileInfo(projects).isDir()) {
        err << "swquelmor-cli unarchive: " << QDir::toNativeSeparators(projects) << " is not a folder\n";
        return 1;
    }
    if (const Result imported = importConfiguration(args[0], projects, target.fileName()); !imported) {
        err << "swquelmor-cli unarchive: " << englishMessage(imported) << " Nothing was written.\n";
        return 1;
    }
    out << QDir::toNativeSeparators(target.absoluteFilePath()) << '\n';
    return 0;
}

} // namespace

extern const Command archiveCommand, unarchiveCommand;

constinit const Command archiveCommand = {"archive", "PROJECT_FOLDER FILE.zip",
    "Writes a configuration with all its files into one zip archive, as the Open dialog's Export does: the "
    "communication and access files, the SCL catalog, the device images, the update logs and the copies of what was "
    "sent, with manifest.json (program version, date, every file's size and SHA-256). A regular file FILE.zip is "
    "replaced.",
    archive};

constinit const Command unarchiveCommand = {"unarchive", "FILE.zip NEW_PROJECT_FOLDER",
    "Makes a new configuration from an archive written by archive or Export, as the Open dialog's Import does. "
    "NEW_PROJECT_FOLDER is the new configuration's folder (PROJECTS/Plant-2, or a name in the current folder); its "
    "name follows the rules of a new configuration, and an existing one is refused, never overwritten. The whole "
    "archive is checked before the configuration appears: an absolute path, \"..\", a link, a device, a file that is "
    "no configuration's, more than 10000 entries or 1 GiB unpacked, or a file that does not match manifest.json is "
    "refused with the entry named, and nothing is written (exit 1).",
    unarchive};
