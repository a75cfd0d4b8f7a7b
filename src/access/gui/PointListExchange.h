#pragma once
#include "access/core/AccessEdits.h"
#include "access/core/AccessList.h"
#include <optional>

struct AppContext;

// Export CSV and Import CSV of the access window: the file dialogs, the question before an
// import replaces rows, and the messages.
namespace PointListExchange {

inline const QString csvFileFilter = QStringLiteral("CSV Files (*.csv)|*.csv|Any File (*.*)|*.*");

// Proposes the configuration's name as the file's name.
void exportFile(const AccessList& access, AppContext& context);
// The rows as they were, when the import replaced them (for Undo); nothing changes unless the
// engineer accepts the lines that can be used. A file that gives no line to import changes
// nothing unless the engineer answers that the access list is to be emptied.
std::optional<Removal> importFile(AccessList& access, AppContext& context);

} // namespace PointListExchange
