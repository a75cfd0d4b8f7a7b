#include "base/Files.h"
#include "base/TextNumbers.h"
#include "base/TextTable.h"
#include "cli/ImageCommands.h"
#include "configuration/core/ConfigurationPaths.h"
#include "image/core/ConfigurationDiff.h"
#include "image/core/DeviceImage.h"
#include "image/core/ImageDiff.h"
#include "update/core/SentCopies.h"
#include <QDir>
#include <QFileInfo>

namespace {

// As diff(1): 0 equal, 1 different, 2 trouble.
constexpr int equal = 0, different = 1, trouble = 2;

int failed(const Result& why, QTextStream& err)
{
    err << "swquelmor-cli diff: " << englishMessage(why) << '\n';
    return trouble;
}

bool readImage(const QString& path, QByteArray& data, QTextStream& err)
{
    if (const Result read = readWholeFile(path, data, imageFileLimit); !read) {
        failed(read, err);
        return false;
    }
    return true;
}

std::span<const quint8> bytesOf(const QByteArray& data)
{
    return {reinterpret_cast<const quint8*>(data.constData()), static_cast<size_t>(data.size())};
}

// Both images of two configurations (or of a configuration and a copy of what was sent), each
// compared with its counterpart.
int compareImageFolders(const ConfigurationPaths& a, const ConfigurationPaths& b, Differences& differences, QTextStream& err)
{
    const QString files[2][2] = {{a.bank1File(), b.bank1File()}, {a.bank2File(), b.bank2File()}};
    const QString names[2] = {ConfigurationPaths::bank1FileName, ConfigurationPaths::bank2FileName};
    for (int i = 0; i < 2; ++i) {
        QByteArray before, after;
        if (!readImage(files[i][0], before, err) || !readImage(files[i][1], after, err))
            return trouble;
        if (const Result compared
            = compareImages(files[i][0], bytesOf(before), files[i][1], bytesOf(after), names[i], differences);
            !compared)
            return failed(compared, err);
    }
    return equal;
}

int diff(const QStringList& args, QTextStream& out, QTextStream& err)
{
    QStringList rest = args;
    const bool images = rest.removeAll(QStringLiteral("--images")) > 0;
    const bool sent = rest.removeAll(QStringLiteral("--sent")) > 0;
    QString format = QStringLiteral("text");
    for (qsizetype i = 0; i < rest.size();) {
        if (rest[i] == QLatin1String("--format") && i + 1 < rest.size()) {
            format = rest[i + 1];
            rest.remove(i, 2);
        } else if (rest[i].startsWith(QLatin1String("--format="))) {
            format = rest.takeAt(i).section(u'=', 1);
        } else {
            ++i;
        }
    }
    if ((format != QLatin1String("text") && format != QLatin1String("csv")) || rest.size() != (sent ? 1 : 2)) {
        err << "usage: swquelmor-cli diff [--format=text|csv] [--images] A B\n"
               "       swquelmor-cli diff [--format=text|csv] [--images] --sent CONFIGURATION\n";
        return trouble;
    }

    Differences differences;
    if (sent) {
        ProgramState state;
        if (!configurationStateOf(rest[0], "diff", state, err))
            return trouble;
        const ConfigurationPaths configuration = configurationPaths(state);
        const QStringList copies = sentCopyFolders(configuration);
        if (copies.isEmpty())
            return failed(Result::failed(Text::ErrorNothingSent, {QDir::toNativeSeparators(state.configurationFolder)}), err);
        if (images) {
            if (const int status = compareImageFolders(ConfigurationPaths(copies.last()), configuration, differences, err);
                status != equal)
                return status;
        } else {
            const ChangesSinceSent changes = changesSinceSent(configuration);
            if (changes.state == ChangesSinceSent::State::NotComparable)
                return failed(changes.error, err);
            differences = changes.differences;
        }
    } else if (images && !QFileInfo(rest[0]).isDir() && !QFileInfo(rest[1]).isDir()) {
        QByteArray before, after;
        if (!readImage(rest[0], before, err) || !readImage(rest[1], after, err))
            return trouble;
        if (const Result compared = compareImages(rest[0], bytesOf(before), rest[1], bytesOf(after), {}, differences); !compared)
            return failed(compared, err);
    } else {
        ProgramState a, b;
        if (!configurationStateOf(rest[0], "diff", a, err) || !configurationStateOf(rest[1], "diff", b, err))
            return trouble;
        if (images) {
            if (const int status = compareImageFolders(configurationPaths(a), configurationPaths(b), differences, err);
                status != equal)
                return status;
        } else {
            ConfigurationContent before, after;
            if (const Result read = readComparableContent(a.configurationFolder, before); !read)
                return failed(read, err);
            if (const Result read = readComparableContent(b.configurationFolder, after); !read)
                return failed(read, err);
            differences = compareConfigurations(before, after);
        }
    }

    if (format == QLatin1String("csv")) {
        out << QString::fromUtf8(differencesCsv(differences));
    } else {
        const TextTable texts;
        for (const Difference& d : differences)
            out << differenceLine(d, texts) << '\n';
    }
    return differences.empty() ? equal : different;
}

} // namespace

extern const Command diffCommand;
constinit const Command diffCommand = {"diff", "[--format=text|csv] [--images] [--sent] A [B]",
    "Compares two configurations, or a configuration with what was last sent to the device. A and B are "
    "configuration folders; with --sent, CONFIGURATION is compared with the copy kept by its last update run that "
    "sent the configuration and ended with exit code 0. Lists the communication settings that differ (key: old -> "
    "new), the catalog files added, removed or changed (by content hash), the devices of the access list, and the "
    "variables and data sets added, removed or changed, matched by reference (field: old -> new; data set members "
    "in order). With --images, two image files, or the bin/bank1.bin and bin/bank2.bin of two configurations (or of "
    "a configuration and the copy last sent), are decoded as inspect decodes them and compared field by field. "
    "--format=csv prints part, item, change, field, old and new as CSV. Exit 0 when equal, 1 when different, 2 on "
    "an error (a file that cannot be read, a folder that is no configuration, nothing sent yet).",
    diff};
