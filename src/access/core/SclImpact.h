#pragma once
#include "access/core/AccessFileModel.h"
#include "access/core/AccessList.h"
#include "base/Result.h"
#include <QByteArray>
#include <QStringList>
#include <vector>

class TextTable;

// What replacing a catalog copy of an SCL file with another file would do to the rows of an
// access list that use it, told before anything is written: rows whose reference the new file
// does not hold, rows whose bType or fc differ from it, data sets whose members differ, and how
// many rows stay as they are. Each row is judged against the IED of the new file that its
// device names (the first IED where the access file stores no name), as the next load would
// read it; an IED name that the new file does not hold costs every row of that device its
// reference. One computation for the access window's import and `swquelmor-cli scl-impact`.
struct SclImpact {
    enum class Change { ReferenceGone, TypeChanged, MembersChanged };
    struct Row {
        Change change = Change::ReferenceGone;
        bool dataSet = false;
        int row = 0; // counted from 1 in its grid
        QString reference;
        QString before; // as the row says: "INT32 MX"; for members the first that differs, as stored
        QString after; // as the new file says
        int member = 0; // MembersChanged: the first member that differs, from 1
    };
    QString catalogFile; // the copy's file name in the catalog
    QString newFile; // the file that would replace it
    std::vector<Row> rows; // variables first, then data sets, each in row order
    int rowsUsingFile = 0; // variable rows (bType not empty) and data set rows of its devices
    int unchangedRows = 0;
    QStringList missingIeds; // stored IED names that the new file does not hold
    QStringList newFileIeds; // the IEDs of the new file, when one is missing

    bool affectsRows() const { return !rows.empty(); }
    // The list for the engineer, one line each, in the language of `texts`.
    QStringList lines(const TextTable& texts) const;
    // The affected rows as records of a point list: a heading, then one record per row.
    std::vector<QStringList> csvRecords() const;
};

// The impact of replacing the catalog copy called `catalogFile` with the SCL file held in
// `newData` (read from `newPath`) on the rows of `model`: its devices, variables and data sets
// as stored. A new file that cannot be parsed gives the parser's error.
Result sclImpact(const AccessFileModel& model, const QString& catalogFile, const QByteArray& newData, const QString& newPath,
    SclImpact& impact);

// The same for the access list of the access window.
Result sclImpact(
    const AccessList& access, const QString& catalogFile, const QByteArray& newData, const QString& newPath, SclImpact& impact);
// The same for the new SCL file at `newPath`, read in pieces: the file is never held whole.
Result sclImpactOfFile(const AccessList& access, const QString& catalogFile, const QString& newPath, SclImpact& impact);
