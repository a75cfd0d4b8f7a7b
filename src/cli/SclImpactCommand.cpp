#include "cli/Commands.h"
#include "cli/ImageCommands.h"
#include "access/core/SclImpact.h"
#include "base/Files.h"
#include "base/TextNumbers.h"
#include "base/TextTable.h"
#include "configuration/core/ConfigurationPaths.h"
#include "scl/core/SclFiles.h"
#include <QDir>
#include <QFileInfo>

// scl-impact tells, as the access window's import does before it replaces a catalog copy, what
// the replacement would do to the rows that use it.

namespace {

constexpr int affected = 1;
constexpr int failed = 2;

int run(const QStringList& args, QTextStream& out, QTextStream& err)
{
    if (args.size() != 2) {
        err << "usage: swquelmor-cli scl-impact PROJECT_FOLDER NEW_FILE\n";
        return failed;
    }
    ProgramState state;
    if (!configurationStateOf(args[0], "scl-impact", state, err))
        return failed;
    const ConfigurationPaths configuration = configurationPaths(state);
    AccessFileModel model;
    if (const Result read = readAccessFileModel(configuration.accessFile(), model); !read) {
        err << englishMessage(read) << '\n';
        return failed;
    }
    const QString newFile = args[1];
    QByteArray data;
    if (const Result read = readWholeFile(newFile, data, sclFileLimit); !read) {
        err << englishMessage(read) << '\n';
        return failed;
    }
    SclImpact impact;
    if (const Result computed = sclImpact(model, QFileInfo(newFile).fileName(), data, newFile, impact); !computed) {
        err << englishMessage(computed) << '\n';
        return failed;
    }
    const TextTable texts;
    for (const QString& line : impact.lines(texts))
        out << line << '\n';
    return impact.affectsRows() ? affected : 0;
}

} // namespace

extern const Command sclImpactCommand = {"scl-impact", "PROJECT_FOLDER NEW_FILE",
    "Tells what replacing an SCL file of the catalog would change. NEW_FILE would replace the catalog copy of the same "
    "file name, as Add IEC Device does when it overwrites it; for every row of IEC_61850_Client.xml that uses that copy it "
    "is read as the next opening would read it (the IED the row's device names) and the rows are listed: those whose "
    "reference disappears, those whose type or fc changes, data sets whose members change, then how many rows stay as "
    "they are. An IED name that NEW_FILE does not hold is said so, and every row of that device loses its reference. "
    "Nothing is written. Exit 0 when no row is affected, 1 when rows are, 2 on an error (a folder that is not a "
    "configuration, an access file or NEW_FILE that cannot be read).",
    run};
