#pragma once
#include "access/core/AccessEdits.h"
#include "access/core/DataArray.h"
#include "access/gui/PlacementDialog.h"
#include <QObject>
#include <map>

struct AppContext;
class DataArrayPage;
class GridFill;
class GridView;
class QBoxLayout;
class QPushButton;
class QTabWidget;

// What the access window adds to its grids so that work is neither lost nor repeated: the
// "Data array" page, Export CSV / Import CSV, removal of several rows with Undo (Ctrl+Z),
// Fill down, the update of data sets stored the earlier way, the question before changes are
// discarded, the warning before overlapping entries are saved, the focus on the cell a
// validation error names, and the variable rows that their IED's current model refuses: marked,
// with Update to Model (bType and fc of the model, undone with Undo as a removal is), and
// Place..., which gives the selected rows the next free positions of the data array.
class AccessEditTools : public QObject {
    Q_OBJECT
public:
    struct Grids {
        GridView* variables;
        GridView* dataSets;
        GridView* members;
    };
    // Adds its page to `tabs` and its buttons to `buttons`.
    AccessEditTools(AccessList& access, AppContext& context, Grids grids, QTabWidget* tabs, QBoxLayout* buttons, QWidget* window);

    void retranslate();
    // The access list was loaded: from now on changes count, and no removal can be undone.
    void loaded();
    // Devices were removed: the removals kept refer to their indexes and models.
    void devicesChanged();
    // True when the window may close without saving: nothing changed, or the engineer agrees.
    bool mayDiscard();
    // True when OK may save: no overlapping entries, or the engineer saves anyway.
    bool maySaveOverlaps();
    // Shows the cell that a failed validation names.
    void showErrorCell(const Result& failed);
    // Removes the selected rows of the page shown (the current row when none is selected).
    void removeSelectedRows();
    // Offers to update the data sets stored with members of the first logical node of their
    // class, listing what changes; Yes updates them in one step that Undo takes back.
    void offerDataSetUpdate();
    // Marks the variable rows that their IED's model refuses, the reason as their tooltip.
    void markModelMismatches();
    // Gives the selected variable rows (the current row when none is selected) the bType and fc
    // of their IED's model, where the model holds the reference with another bType or fc.
    void updateSelectedRowsToModel();
    // Asks from which position, then places the selected variable rows, or the selected members
    // (all members of the selected data set rows when no member is selected), shows the result on
    // the "Data array" page and names the rows that did not fit. Undo takes it back.
    void placeSelectedRows();

signals:
    // Rows were removed, brought back or imported: the grids must be shown again.
    void rowsChanged();

private:
    void undo();
    void showUpdateButton();
    void showEntry(const ArrayUser& user);
    std::vector<int> selectedRows(GridView* grid) const;
    std::vector<ArrayUser> rowsToPlace() const;

    AccessList& m_access;
    AppContext& m_context;
    Grids m_grids;
    QTabWidget* m_tabs;
    DataArrayPage* m_page;
    std::vector<GridFill*> m_fills;
    QPushButton* m_exportButton;
    QPushButton* m_importButton;
    QPushButton* m_undoButton;
    QPushButton* m_updateButton; // Update Data Sets
    QPushButton* m_modelButton; // Update to Model
    QPushButton* m_placeButton;
    PlacementDialog::Choice m_placement; // the last one, offered again
    // The model attribute of each marked row whose reference the model holds.
    std::map<int, const DataAttribute*> m_modelAttributes;
    RemovalHistory m_removals;
    QByteArray m_opened; // the access list as loaded
};
