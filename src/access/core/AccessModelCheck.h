#pragma once
#include "access/core/AccessFileModel.h"
#include "scl/core/DeviceModel.h"
#include "base/Problems.h"
#include <QHash>
#include <memory>
#include <vector>

class TextTable;

// The rows of an access list that the next load of its access file would not give back as they
// are, judged against the device models of their SCL files: an Index that is no device of the
// list, a device whose SCL file is missing from the catalog, is not a regular file or cannot be
// read, a data set that its device's model does not have, and a data set whose members are not
// exactly the model's members in the model's order (loading drops those that do not match at
// their place; a point list cannot give them back). A variable row whose reference its device's
// model does not hold, or holds with another bType or fc, would reach the device as a request
// that fails or a value decoded with the wrong size: an error too ("Error row 5!!
// IED1LD0/MMXU1.TotW.mag.f is FLOAT32 in IED1 (relay.cid), the row says INT32"). Each is an
// error worded and placed as the row checks word and place theirs ("Error row 3!! ...", "Error
// DataSet row 2!! ..."), one per row; rows whose bType is empty are skipped, as the row checks
// skip them.

// A variable row that its device's model does not hold as the row says.
struct VariableMismatch {
    int row = 0; // counted from 1
    // The model's attribute of the row's reference, when the model has it (bType or fc differ);
    // null when the device cannot be reached or the reference is not in its model.
    const DataAttribute* attribute = nullptr;
    Problem problem;
};

// The variable rows that checkRowsAgainstModels() refuses, in row order.
std::vector<VariableMismatch> variablesAgainstModels(
    const std::vector<StoredVariable>& variables, const std::vector<std::unique_ptr<Ied>>& devices, const TextTable& texts);

// Every attribute of a device (components included) by its reference, so that many rows are
// looked up in one pass over a large model.
// A reference that several attributes share (type definitions given twice) finds the one of
// that bType and fc when there is one.
class ReferenceIndex {
public:
    explicit ReferenceIndex(const Ied& device);
    // The attribute of `reference` with that bType and fc, else the first of that reference;
    // null when the model has no such reference.
    const DataAttribute* find(const QString& reference, const QString& bType, const QString& fc) const;

private:
    QHash<QString, const DataAttribute*> first;
    QMultiHash<QString, const DataAttribute*> others; // the second and later of a reference
};

// Against `devices`, the access list's devices in order (placeholders for files that are
// missing or cannot be read); a null device must not be used by any row.
Problems checkRowsAgainstModels(
    const AccessFileModel& model, const std::vector<std::unique_ptr<Ied>>& devices, const TextTable& texts);

// The same for a stored access file: the devices that rows use are read from `catalogFolder`
// as loading reads them (through the cache of models), and given back afterwards.
Problems checkRowsAgainstCatalog(const AccessFileModel& model, const QString& catalogFolder, const TextTable& texts);
