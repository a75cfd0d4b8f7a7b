#pragma once
#include "access/core/AccessEdits.h"
#include "access/core/AccessFileModel.h"
#include "access/core/AccessList.h"
#include "base/Problems.h"
#include "scl/core/DeviceModel.h"
#include <QStringList>

class TextTable;

// Data sets as earlier versions stored them: each member taken from the first logical node of
// its class, whatever the prefix and instance the SCL file names, and the data set's reference
// without its node's prefix and instance (DataSet::classOnly). Such a data set is kept as
// stored, so that loading loses none of its members, until the engineer updates it.

// The data set of `device` whose class-only reading is exactly what a stored data set holds:
// `reference` is the data set's reference or its class-only reference, the stored members
// (bType and reference) are the class-only members in their order, and the reading now
// differs. Null otherwise, also for a data set stored as the SCL file reads now.
DataSet* classOnlyDataSet(const Ied& device, const QString& reference, const std::vector<StoredMember>& members);

// The warning `check` gives a data set row (from 1) stored the class-only way, placed as the
// model check places its errors.
Problem classOnlyWarning(int row, const QString& storedReference, const DataSet& dataSet, const TextTable& texts);

// Whether any data set entry of the list is marked as stored the class-only way.
bool hasClassOnlyDataSets(const AccessList& access);

// What updating the marked entries changes, one line per data set and per member that changes
// (with the rows and member numbers the window shows).
QStringList classOnlyChanges(const AccessList& access, const TextTable& texts);

// Gives every marked entry the reference and the members of its data set as the SCL file reads
// now. A member that stays keeps its Position, Start Bit, Convertion, Mult Fact and Mnemonic;
// so does the member that the same FCDA now names, in place of the class-only one; a member
// only the full name finds comes with empty cells, one only the class found goes. Returns the
// rows as they were, for undoRemoval() (in place); empty when nothing was marked.
Removal updateClassOnlyDataSets(AccessList& access);
