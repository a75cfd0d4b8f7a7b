#pragma once
#include "base/Result.h"
#include "configuration/core/ConfigurationPaths.h"
#include "image/core/ConfigurationDiff.h"
#include <QDateTime>
#include <QStringList>
#include <map>

class TextTable;

// What the device holds: after an update run that sent the configuration and ended with exit
// code 0, the configuration keeps a copy of what went to the device, one folder per run in its
// sent folder, laid out as a configuration (communication file, access file, both images) with
// a record of the run (when, the device address, the update option, the updater's outcome and
// the hash of every catalog file). The newest keptSentRuns copies are kept.

inline constexpr int keptSentRuns = 5;

// What a run sends, taken from the configuration when the updater starts: the updater reads the
// images during the run, and once the run has ended the configuration may change at once.
struct SentFiles {
    QDateTime started;
    QString address;
    int option = 0;
    bool hasCommunicationFile = false;
    bool hasAccessFile = false;
    QByteArray communicationFile;
    QByteArray accessFile;
    QByteArray bank1;
    QByteArray bank2;
    std::map<QString, QByteArray> catalog; // file name -> SHA-256 in hex
};

// Reads what the run is about to send; an error names the file that cannot be read.
Result takeSentFiles(const ConfigurationPaths& configuration, SentFiles& files);

// Keeps `files` as the copy of a run that ended with `outcome`, in a new folder named after
// the run's start, written under a hidden name and renamed when complete (so that a copy is
// whole or absent), then removes the oldest copies beyond `keep`. What an interrupted copy
// left behind goes as well.
Result keepSentCopy(
    const ConfigurationPaths& configuration, const SentFiles& files, const QString& outcome, int keep = keptSentRuns);

// The folders of the copies kept, oldest first (the names sort by time).
QStringList sentCopyFolders(const ConfigurationPaths& configuration);

struct SentCopy {
    QString folder;
    QDateTime started;
    QDateTime ended;
    QString address;
    int option = 0;
    QString outcome;
    ConfigurationContent content; // the catalog as its hashes
};

// The copy in `folder`; an unreadable record or file is an error naming it.
Result readSentCopy(const QString& folder, SentCopy& copy);

// What a configuration folder holds for a comparison; a copy of what was sent gives its catalog
// as recorded (it keeps no catalog files).
Result readComparableContent(const QString& folder, ConfigurationContent& content);

// What changed since the last copy was sent, for the update summary and `diff --sent`.
struct ChangesSinceSent {
    enum class State { NothingSent, Unchanged, Changed, NotComparable };
    State state = State::NothingSent;
    QDateTime sentAt;
    Differences differences; // from what was sent to the configuration now
    Result error; // NotComparable: why
};
ChangesSinceSent changesSinceSent(const ConfigurationPaths& configuration);

// The summary's lines: the state with the date, the number of changes by part, and the first
// `lines` changes with how many more follow.
QStringList changesSinceSentText(const ChangesSinceSent& changes, const TextTable& texts, int lines = 5);
