#pragma once
#include "scl/core/DeviceModel.h"
#include "scl/gui/DeviceTree.h"
#include <QWidget>

class QLabel;
class QLineEdit;
class QModelIndex;
class QTreeView;
class TextTable;

// The device tree of the access window with a filter box above it and, under it, a line that
// describes the current node (reference, FC, bType, desc) and says when the file gives the
// device several IP addresses, so that new rows get none.
//
// The filter shows the nodes whose reference contains the typed text (case-insensitive; "." and
// "/" are plain characters), their ancestors, expanded, and what lies below them; Escape in the
// box clears it. The tree is a view of a DeviceTreeModel, which makes rows only as they are
// opened and shown and filters itself, so that a device of hundreds of thousands of nodes
// shows and answers each keystroke at once.
class DeviceBrowser : public QWidget {
    Q_OBJECT
public:
    explicit DeviceBrowser(QWidget* parent = nullptr);
    ~DeviceBrowser() override;

    QTreeView* tree() const { return m_tree; }
    DeviceTreeModel* model() const { return m_model; }
    QLineEdit* filterBox() const { return m_filter; }
    // Shows the tree of `device` with the filter applied to it.
    void showDevice(Ied& device);
    // Empties the tree (without signals), keeping the filter text.
    void clear();
    void retranslate(const TextTable& texts);

    // Applies `text` as the filter (what typing in the box does).
    void applyFilter(const QString& text);

    // The node the engineer made current last, also while the filter hides it; none after
    // showDevice() and clear().
    DeviceNode currentNode() const;

signals:
    // The engineer made another node current (not sent by showDevice(), clear() or the filter).
    void currentNodeChanged(const DeviceNode& node);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // After the model's rows changed: the view opens what the model keeps open and the current
    // node is current again where it is a row.
    void restoreView();
    // Scrolls to the first match, or says that there is none.
    void showFilterOutcome();
    void onCurrentChanged(const QModelIndex& current);
    void showCurrentNode();

    QLineEdit* m_filter = nullptr;
    QTreeView* m_tree = nullptr;
    DeviceTreeModel* m_model = nullptr;
    QLabel* m_nodeInfo = nullptr;
    QString m_noMatchText;
    QString m_severalAddressesText;
    QString m_deviceNote; // about the shown device, under every node's description
    quintptr m_current = 0; // the current node's internal id, 0 for none
    bool m_restoring = false;
};
