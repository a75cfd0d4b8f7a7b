#pragma once
#include "scl/core/SclIedList.h"
#include <QDialog>
#include <optional>

class QCheckBox;
class QLineEdit;
class QTreeWidget;
class TextTable;

// Asked when an imported SCL file holds several IEDs: one row per IED with its description,
// manufacturer, type, numbers of logical devices and logical nodes and IP address, and a filter
// above them for station files of hundreds of IEDs. Clients (no logical device) are greyed and
// can be chosen only after ticking the box that offers them. IEDs already in the device list are
// marked; the first IED with a logical device that is not listed yet is preselected, so Enter
// takes it.
class IedPickerDialog : public QDialog {
    Q_OBJECT
public:
    // `sameFile`: the catalog holds this very file already, and the intro says so.
    IedPickerDialog(const TextTable& texts, const QString& fileName, const std::vector<IedSummary>& ieds, bool sameFile = false,
        QWidget* parent = nullptr);

    // The position of the chosen IED; -1 when none is.
    int chosenIed() const;

    // Shows the dialog modally: the chosen IED's position, or nothing when cancelled.
    static std::optional<int> choose(
        const TextTable& texts, const QString& fileName, const std::vector<IedSummary>& ieds, bool sameFile, QWidget* parent);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void offerClients(bool offer);
    // Shows the rows with `text` in any column (ignoring case); the current row stays when shown,
    // else the first row that can be chosen becomes current.
    void applyFilter(const QString& text);

    const std::vector<IedSummary>& m_ieds;
    QLineEdit* m_filter = nullptr;
    QTreeWidget* m_list = nullptr;
    QCheckBox* m_offerClients = nullptr;
};
