#pragma once
#include "scl/core/DeviceModel.h"
#include <QAbstractItemModel>
#include <deque>
#include <unordered_map>
#include <unordered_set>
#include <vector>

// The kinds of tree node, which also number their images.
enum class NodeKind { Device, LDevice, LN, DO, DA, DataSet };

// What a node of the tree shows: the kind and the model object (Ied, LogicalDevice, LogicalNode,
// DataObject, DataAttribute or DataSet); no object for none.
struct DeviceNode {
    NodeKind kind = NodeKind::Device;
    void* object = nullptr;

    explicit operator bool() const { return object != nullptr; }
};

// The tree of one device as an item model over its device model: one column, the device at the
// top, then its logical devices, their logical nodes, a node's data objects then its data sets,
// a data object's sub data objects then its attributes, and an attribute's components. Rows are
// made from the device model when a view first asks for them (a device of hundreds of thousands
// of nodes costs only what is open and shown); the device model knows nothing of the tree.
//
// The filter keeps the nodes whose reference contains its text (case-insensitive; "." and "/"
// are plain characters), their ancestors and what lies below them; the others are not rows.
// Whether a node is open is kept here as well, so that a node hidden by the filter opens again
// as it was; the view is told through expandedIndexes() after each change of the rows.
class DeviceTreeModel : public QAbstractItemModel {
    Q_OBJECT
public:
    explicit DeviceTreeModel(QObject* parent = nullptr);
    ~DeviceTreeModel() override;

    // Shows `device` (none: an empty tree) with the filter `text`.
    void showDevice(Ied* device, const QString& filterText);
    // Applies `text` as the filter: ancestors of the nodes it finds open, and nodes it opened
    // before that it no longer needs close again.
    void setFilter(const QString& text);
    bool filtering() const { return !wanted.isEmpty(); }
    bool hasDevice() const { return device != nullptr; }
    // The first node the filter found, in tree order; none without a filter or a match.
    QModelIndex firstMatch() const;

    // The open nodes among the rows, for the view after the rows changed.
    QModelIndexList expandedIndexes() const;
    // The view opened or closed a node.
    void setExpanded(const QModelIndex& index, bool expanded);

    DeviceNode node(const QModelIndex& index) const;
    // A node of the shown device by its index's internalId(), which stays the same while the
    // device is shown, also when the filter changes the rows. Its row, if it is one now.
    DeviceNode node(quintptr id) const;
    QModelIndex indexOfNode(quintptr id) const;

    // The full reference of a node's object: the IED name for the device, then the logical
    // device, "/", the logical node, and "." before each data object and attribute; a data
    // set's own reference.
    QString reference(const QModelIndex& index) const;
    // What the tooltip and the status line say of a node: its reference, then FC and bType for
    // an attribute, then the desc of its SCL element where there is one; `joiner` between them.
    QString description(const QModelIndex& index, const QString& joiner) const;
    QString description(quintptr id, const QString& joiner) const;

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    bool hasChildren(const QModelIndex& parent = {}) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    struct Node {
        NodeKind kind;
        void* object;
        Node* parent;
        int position; // among the children of the parent in the device model
        bool expanded;
        bool openedByFilter = false; // opened for a match only: closes again without one
        bool childrenMade = false;
        // Whether every child is a row, worked out once per filter.
        mutable int showsAllRound = -1;
        mutable bool showsAll = false;
        std::vector<Node*> children = {}; // one per child in the device model, once childrenMade
    };

    Node* nodeOf(const QModelIndex& index) const { return static_cast<Node*>(index.internalPointer()); }
    Node* makeNode(NodeKind kind, void* object, Node* parent, int position) const;
    void makeChildren(Node* node) const;
    bool showsAllChildren(const Node* node) const;
    // The positions of the children that are rows (null: all of them).
    const std::vector<int>* shownPositions(const Node* node) const;
    int shownChildCount(const Node* node) const;
    bool isShown(const Node* node) const;
    int rowOf(const Node* node) const;
    QModelIndex indexOf(Node* node) const { return createIndex(rowOf(node), 0, node); }
    Node* childAt(Node* node, int row) const;
    QString referenceOf(const Node* node) const;
    void applyFilter(const QString& text);
    void openMatchAncestors();
    void collectExpanded(Node* node, QModelIndexList& into) const;

    Ied* device = nullptr;
    // The nodes made so far; their addresses stay while the device is shown.
    mutable std::deque<Node> nodes;
    Node* root = nullptr;
    QString wanted; // the filter, trimmed and case-folded
    int round = 0; // counts the filters applied, for Node::showsAllRound
    // The topmost nodes that match (by object), the children that are rows of each ancestor of
    // a match (their positions, ascending), and where the first match lies.
    std::unordered_set<const void*> matches;
    std::unordered_map<const void*, std::vector<int>> openedRows;
    std::vector<int> firstMatchPath;
    std::vector<Node*> openedByFilter;
};
