#include "base/TextTable.h"
#include "cli/Commands.h"
#include "cli/ImageCommands.h"
#include "configuration/core/ConfigurationPaths.h"
#include "report/core/Report.h"
#include <QDir>
#include <QFileInfo>

namespace {

int report(const QStringList& args, QTextStream& out, QTextStream& err)
{
    QStringList rest = args;
    QString language;
    for (qsizetype i = 0; i < rest.size();) {
        if (rest[i] == QLatin1String("--language") && i + 1 < rest.size()) {
            language = rest[i + 1];
            rest.remove(i, 2);
        } else if (rest[i].startsWith(QLatin1String("--language="))) {
            language = rest.takeAt(i).section(u'=', 1);
        } else {
            ++i;
        }
    }
    if (rest.size() != 2) {
        err << "usage: swquelmor-cli report [--language FILE.lng] CONFIGURATION OUT.pdf|OUT.html\n";
        return 2;
    }
    TextTable texts;
    if (!language.isEmpty() && !texts.readLanguageFile(language)) {
        err << "swquelmor-cli report: cannot read the language file " << QDir::toNativeSeparators(language) << '\n';
        return 1;
    }
    ProgramState state;
    if (!configurationStateOf(rest[0], "report", state, err))
        return 1;
    ConfigurationReport content;
    if (const Result read
        = gatherReport(configurationPaths(state), state.configurationName, QDateTime::currentDateTime(), content);
        !read) {
        err << "swquelmor-cli report: " << englishMessage(read) << '\n';
        return 1;
    }
    if (const Result written = writeReport(content, texts, QLocale::system(), rest[1]); !written) {
        err << "swquelmor-cli report: " << englishMessage(written) << '\n';
        return 1;
    }
    out << QDir::toNativeSeparators(QFileInfo(rest[1]).absoluteFilePath()) << '\n';
    return 0;
}

} // namespace

extern const Command reportCommand = {"report", "[--language FILE.lng] CONFIGURATION OUT.pdf|OUT.html",
    "Writes the configuration's report for the acceptance test: the network settings of both sides, the catalog of SCL "
    "files with their IEDs and SHA-256, the variables, the data sets with their members, the data array as a picture, "
    "both device images' sizes and checksums and the last update runs. A .pdf file is a document of A4 or Letter pages "
    "(by the system's locale) with page numbers; an .html file is one page with the picture inside. The texts are "
    "English, or those of the language file given (LANGUAGE/Italiano.lng). Nothing is written into the configuration.",
    report};
