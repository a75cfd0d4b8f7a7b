#pragma once
#include <QDialog>

struct AppContext;
struct SclImpact;
class QPushButton;

// Asked before an import replaces a catalog copy that rows use: what the new file does to
// them (rows whose reference disappears, rows whose type or fc changes, data sets whose members
// change, how many stay as they are). Replace goes on; Cancel, the default, Escape and the
// close box keep the copy; Save List as CSV writes the list and leaves the question open.
class SclImpactDialog : public QDialog {
    Q_OBJECT
public:
    SclImpactDialog(AppContext& context, const SclImpact& impact, QWidget* parent = nullptr);

    // Shows the dialog modally: true when the engineer chose Replace.
    static bool confirm(AppContext& context, const SclImpact& impact, QWidget* parent);

private:
    void saveCsv();

    AppContext& m_context;
    const SclImpact& m_impact;
};
