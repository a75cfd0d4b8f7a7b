#include "scl/gui/DeviceTree.h"
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <algorithm>
#include <array>
#include <utility>

namespace {

// One image per node kind, drawn once.
const std::array<QIcon, 6>& nodeImages()
{
    static const std::array<QIcon, 6> images = [] {
        struct Look {
            QColor fill;
            char letter;
        };
        const Look looks[6] = {{QColor(70, 70, 70), 'D'}, {QColor(150, 110, 30), 'L'}, {QColor(40, 120, 170), 'N'},
            {QColor(0, 0, 255), 'O'}, {QColor(110, 110, 110), 'A'}, {QColor(0, 128, 0), 'S'}};
        std::array<QIcon, 6> icons;
        for (size_t i = 0; i < icons.size(); ++i) {
            QPixmap pixmap(16, 16);
            pixmap.fill(Qt::transparent);
            QPainter painter(&pixmap);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(Qt::NoPen);
            painter.setBrush(looks[i].fill);
            painter.drawRoundedRect(QRectF(1, 1, 14, 14), 3, 3);
            QFont font = painter.font();
            font.setPixelSize(11);
            font.setBold(true);
            painter.setFont(font);
            painter.setPen(Qt::white);
            painter.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, QString(QChar(looks[i].letter)));
            painter.end();
            icons[i] = QIcon(pixmap);
        }
        return icons;
    }();
    return images;
}

QColor textColour(NodeKind kind)
{
    switch (kind) {
    case NodeKind::DO:
        return QColor(0, 0, 255);
    case NodeKind::DataSet:
        return QColor(0, 128, 0);
    default:
        return QColor(0, 0, 0);
    }
}

// The device, its logical devices and their logical nodes are open when a device is shown.
bool openByDefault(NodeKind kind) { return kind == NodeKind::Device || kind == NodeKind::LDevice || kind == NodeKind::LN; }

// The children of a node in the device model: a logical node's data objects come before its
// data sets, a data object's sub data objects before its attributes.
int childCount(NodeKind kind, const void* object)
{
    switch (kind) {
    case NodeKind::Device:
        return int(static_cast<const Ied*>(object)->logicalDevices.size());
    case NodeKind::LDevice:
        return int(static_cast<const LogicalDevice*>(object)->logicalNodes.size());
    case NodeKind::LN: {
        const auto* ln = static_cast<const LogicalNode*>(object);
        return int(ln->dataObjects.size() + ln->dataSets.size());
    }
    case NodeKind::DO: {
        const auto* dobj = static_cast<const DataObject*>(object);
        return int(dobj->dataObjects.size() + dobj->attributes.size());
    }
    case NodeKind::DA:
        return int(static_cast<const DataAttribute*>(object)->attributes.size());
    case NodeKind::DataSet:
        return 0;
    }
    return 0;
}

DeviceNode childOf(NodeKind kind, void* object, int position)
{
    const auto at = size_t(position);
    switch (kind) {
    case NodeKind::Device:
        return {NodeKind::LDevice, static_cast<Ied*>(object)->logicalDevices[at].get()};
    case NodeKind::LDevice:
        return {NodeKind::LN, static_cast<LogicalDevice*>(object)->logicalNodes[at].get()};
    case NodeKind::LN: {
        auto* ln = static_cast<LogicalNode*>(object);
        if (at < ln->dataObjects.size())
            return {NodeKind::DO, ln->dataObjects[at].get()};
        return {NodeKind::DataSet, ln->dataSets[at - ln->dataObjects.size()].get()};
    }
    case NodeKind::DO: {
        auto* dobj = static_cast<DataObject*>(object);
        if (at < dobj->dataObjects.size())
            return {NodeKind::DO, dobj->dataObjects[at].get()};
        return {NodeKind::DA, dobj->attributes[at - dobj->dataObjects.size()].get()};
    }
    case NodeKind::DA:
        return {NodeKind::DA, static_cast<DataAttribute*>(object)->attributes[at].get()};
    case NodeKind::DataSet:
        break;
    }
    return {};
}

// The name of a node that is not a logical node, as it is in the device model.
const QString& nameOf(NodeKind kind, const void* object)
{
    switch (kind) {
    case NodeKind::Device:
        return static_cast<const Ied*>(object)->name;
    case NodeKind::LDevice:
        return static_cast<const LogicalDevice*>(object)->name;
    case NodeKind::DO:
        return static_cast<const DataObject*>(object)->name;
    case NodeKind::DA:
        return static_cast<const DataAttribute*>(object)->name;
    case NodeKind::DataSet:
        return static_cast<const DataSet*>(object)->name;
    case NodeKind::LN:
        break;
    }
    static const QString none;
    return none;
}

QString nodeText(NodeKind kind, const void* object)
{
    return kind == NodeKind::LN ? static_cast<const LogicalNode*>(object)->fullName() : nameOf(kind, object);
}

const QString& descOf(NodeKind kind, const void* object)
{
    switch (kind) {
    case NodeKind::Device:
        return static_cast<const Ied*>(object)->desc;
    case NodeKind::LDevice:
        return static_cast<const LogicalDevice*>(object)->desc;
    case NodeKind::LN:
        return static_cast<const LogicalNode*>(object)->desc;
    case NodeKind::DO:
        return static_cast<const DataObject*>(object)->desc;
    case NodeKind::DA:
        return static_cast<const DataAttribute*>(object)->desc;
    case NodeKind::DataSet:
        return static_cast<const DataSet*>(object)->desc;
    }
    static const QString none;
    return none;
}

// Appends `text` case-folded; names are nearly always ASCII, folded here without a copy.
void appendFolded(QString& into, const QString& text)
{
    const qsizetype from = into.size();
    into.append(text);
    QChar* const added = into.data() + from;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = added[i].unicode();
        if (c >= 0x80) {
            into.truncate(from);
            into.append(text.toCaseFolded());
            return;
        }
        if (c >= u'A' && c <= u'Z')
            added[i] = QChar(char16_t(c + (u'a' - u'A')));
    }
}

// The walk of the filter through the whole device model. Each node's reference is its parent's
// and its own name, built in one buffer; the parent's holds no match (the walk does not go
// below a match), so only the text that reaches into the node's own name is searched.
class MatchFinder {
public:
    MatchFinder(const QString& text, std::unordered_set<const void*>& found,
        std::unordered_map<const void*, std::vector<int>>& opened, std::vector<int>& firstPath)
        : wanted(text)
        , matches(found)
        , openedRows(opened)
        , firstMatchPath(firstPath)
    {
    }

    // Whether the node is a row: it matches or something below it does.
    bool visit(NodeKind kind, void* object)
    {
        const qsizetype parentLength = reference.size();
        if (matchesItself(kind, object)) {
            if (matches.empty())
                firstMatchPath = path;
            matches.insert(object);
            reference.truncate(parentLength);
            return true;
        }
        std::vector<int> rows;
        const int count = childCount(kind, object);
        for (int i = 0; i < count; ++i) {
            const DeviceNode child = childOf(kind, object, i);
            path.push_back(i);
            if (visit(child.kind, child.object))
                rows.push_back(i);
            path.pop_back();
        }
        reference.truncate(parentLength);
        if (rows.empty())
            return false;
        openedRows.emplace(object, std::move(rows));
        return true;
    }

private:
    bool matchesItself(NodeKind kind, const void* object)
    {
        const qsizetype parentLength = reference.size();
        switch (kind) {
        case NodeKind::DataSet: // a data set's reference is its own, not its parent's and its name
            return static_cast<const DataSet*>(object)->reference.toCaseFolded().contains(wanted);
        case NodeKind::Device:
        case NodeKind::LDevice:
            break;
        case NodeKind::LN:
            reference += u'/';
            break;
        case NodeKind::DO:
        case NodeKind::DA:
            reference += u'.';
            break;
        }
        if (kind == NodeKind::LN) {
            const auto* ln = static_cast<const LogicalNode*>(object);
            appendFolded(reference, ln->prefix);
            appendFolded(reference, ln->lnClass);
            appendFolded(reference, ln->inst);
        } else {
            appendFolded(reference, nameOf(kind, object));
        }
        const qsizetype from = std::max<qsizetype>(0, parentLength - wanted.size() + 1);
        return QStringView(reference).sliced(from).contains(wanted);
    }

    const QString& wanted;
    std::unordered_set<const void*>& matches;
    std::unordered_map<const void*, std::vector<int>>& openedRows;
    std::vector<int>& firstMatchPath;
    QString reference;
    std::vector<int> path;
};

const std::vector<int> noRows;

} // namespace

DeviceTreeModel::DeviceTreeModel(QObject* parent)
    : QAbstractItemModel(parent)
{
}

DeviceTreeModel::~DeviceTreeModel() = default;

DeviceTreeModel::Node* DeviceTreeModel::makeNode(NodeKind kind, void* object, Node* parent, int position) const
{
    nodes.push_back(Node{kind, object, parent, position, openByDefault(kind)});
    return &nodes.back();
}

void DeviceTreeModel::makeChildren(Node* node) const
{
    if (node->childrenMade)
        return;
    node->childrenMade = true;
    const int count = childCount(node->kind, node->object);
    node->children.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
        const DeviceNode child = childOf(node->kind, node->object, i);
        node->children.push_back(makeNode(child.kind, child.object, node, i));
    }
}

void DeviceTreeModel::showDevice(Ied* shown, const QString& filterText)
{
    beginResetModel();
    // The nodes of the device shown before are let go of whole.
    std::deque<Node>().swap(nodes);
    openedByFilter = {};
    device = shown;
    root = device ? makeNode(NodeKind::Device, device, nullptr, 0) : nullptr;
    applyFilter(filterText);
    endResetModel();
}

void DeviceTreeModel::setFilter(const QString& text)
{
    beginResetModel();
    applyFilter(text);
    endResetModel();
}

void DeviceTreeModel::applyFilter(const QString& text)
{
    wanted = text.trimmed().toCaseFolded();
    ++round;
    matches = {};
    openedRows = {};
    firstMatchPath.clear();
    if (filtering() && device)
        MatchFinder(wanted, matches, openedRows, firstMatchPath).visit(NodeKind::Device, device);
    openMatchAncestors();
}

void DeviceTreeModel::openMatchAncestors()
{
    // Nodes opened for an earlier filter close again unless this one needs them open too.
    for (Node* node : std::exchange(openedByFilter, {})) {
        node->openedByFilter = false;
        if (!openedRows.count(node->object))
            node->expanded = false;
    }
    if (!root || !openedRows.count(root->object))
        return;
    std::vector<Node*> stack{root};
    while (!stack.empty()) {
        Node* node = stack.back();
        stack.pop_back();
        const auto rows = openedRows.find(node->object);
        if (rows == openedRows.end())
            continue;
        node->expanded = true;
        node->openedByFilter = !openByDefault(node->kind);
        if (node->openedByFilter)
            openedByFilter.push_back(node);
        makeChildren(node);
        for (const int position : rows->second)
            stack.push_back(node->children[size_t(position)]);
    }
}

QModelIndex DeviceTreeModel::firstMatch() const
{
    if (matches.empty())
        return {};
    Node* node = root;
    for (const int position : firstMatchPath) {
        makeChildren(node);
        node = node->children[size_t(position)];
    }
    return indexOf(node);
}

bool DeviceTreeModel::showsAllChildren(const Node* node) const
{
    if (!filtering())
        return true;
    if (node->showsAllRound != round) {
        node->showsAll = matches.count(node->object) || (node->parent && showsAllChildren(node->parent));
        node->showsAllRound = round;
    }
    return node->showsAll;
}

const std::vector<int>* DeviceTreeModel::shownPositions(const Node* node) const
{
    if (showsAllChildren(node))
        return nullptr;
    const auto rows = openedRows.find(node->object);
    return rows == openedRows.end() ? &noRows : &rows->second;
}

int DeviceTreeModel::shownChildCount(const Node* node) const
{
    const std::vector<int>* positions = shownPositions(node);
    return positions ? int(positions->size()) : childCount(node->kind, node->object);
}

bool DeviceTreeModel::isShown(const Node* node) const
{
    if (!node->parent)
        return !filtering() || matches.count(node->object) || openedRows.count(node->object);
    const std::vector<int>* positions = shownPositions(node->parent);
    return isShown(node->parent) && (!positions || std::binary_search(positions->begin(), positions->end(), node->position));
}

int DeviceTreeModel::rowOf(const Node* node) const
{
    if (!node->parent)
        return 0;
    const std::vector<int>* positions = shownPositions(node->parent);
    if (!positions)
        return node->position;
    return int(std::lower_bound(positions->begin(), positions->end(), node->position) - positions->begin());
}

DeviceTreeModel::Node* DeviceTreeModel::childAt(Node* node, int row) const
{
    const std::vector<int>* positions = shownPositions(node);
    if (row < 0 || row >= (positions ? int(positions->size()) : childCount(node->kind, node->object)))
        return nullptr;
    makeChildren(node);
    return node->children[size_t(positions ? (*positions)[size_t(row)] : row)];
}

QModelIndexList DeviceTreeModel::expandedIndexes() const
{
    QModelIndexList open;
    if (root && isShown(root))
        collectExpanded(root, open);
    return open;
}

void DeviceTreeModel::collectExpanded(Node* node, QModelIndexList& into) const
{
    if (node->expanded)
        into << indexOf(node);
    // Logical devices and logical nodes open by default: the view learns of them at once. Below,
    // only nodes made already can have been opened.
    if (!node->childrenMade && node->kind != NodeKind::Device && node->kind != NodeKind::LDevice)
        return;
    makeChildren(node);
    if (const std::vector<int>* positions = shownPositions(node)) {
        for (const int position : *positions)
            collectExpanded(node->children[size_t(position)], into);
    } else {
        for (Node* child : node->children)
            collectExpanded(child, into);
    }
}

void DeviceTreeModel::setExpanded(const QModelIndex& index, bool expanded)
{
    if (Node* node = nodeOf(index))
        node->expanded = expanded;
}

DeviceNode DeviceTreeModel::node(const QModelIndex& index) const { return node(index.isValid() ? index.internalId() : 0); }

DeviceNode DeviceTreeModel::node(quintptr id) const
{
    const auto* node = reinterpret_cast<const Node*>(id);
    return node ? DeviceNode{node->kind, node->object} : DeviceNode{};
}

QModelIndex DeviceTreeModel::indexOfNode(quintptr id) const
{
    auto* node = reinterpret_cast<Node*>(id);
    return node && isShown(node) ? indexOf(node) : QModelIndex();
}

QString DeviceTreeModel::referenceOf(const Node* node) const
{
    const QString parentReference = node->parent ? referenceOf(node->parent) : QString();
    switch (node->kind) {
    case NodeKind::Device:
        return static_cast<const Ied*>(node->object)->name;
    case NodeKind::LDevice:
        return parentReference + nodeText(node->kind, node->object);
    case NodeKind::LN:
        return parentReference + u'/' + nodeText(node->kind, node->object);
    case NodeKind::DO:
        return parentReference + u'.' + nodeText(node->kind, node->object);
    case NodeKind::DA:
        return static_cast<const DataAttribute*>(node->object)->reference;
    case NodeKind::DataSet:
        return static_cast<const DataSet*>(node->object)->reference;
    }
    return {};
}

QString DeviceTreeModel::reference(const QModelIndex& index) const
{
    return index.isValid() ? referenceOf(nodeOf(index)) : QString();
}

QString DeviceTreeModel::description(const QModelIndex& index, const QString& joiner) const
{
    return index.isValid() ? description(index.internalId(), joiner) : QString();
}

QString DeviceTreeModel::description(quintptr id, const QString& joiner) const
{
    const auto* node = reinterpret_cast<const Node*>(id);
    if (!node)
        return {};
    QStringList parts{referenceOf(node)};
    if (node->kind == NodeKind::DA) {
        const auto* da = static_cast<const DataAttribute*>(node->object);
        parts << QStringLiteral("FC: %1  bType: %2").arg(da->fc, da->bType);
    }
    if (const QString& desc = descOf(node->kind, node->object); !desc.isEmpty())
        parts << desc;
    return parts.join(joiner);
}

QModelIndex DeviceTreeModel::index(int row, int column, const QModelIndex& parent) const
{
    if (column != 0 || row < 0 || !root)
        return {};
    if (!parent.isValid())
        return row == 0 && isShown(root) ? createIndex(0, 0, root) : QModelIndex();
    Node* child = parent.column() == 0 ? childAt(nodeOf(parent), row) : nullptr;
    return child ? createIndex(row, 0, child) : QModelIndex();
}

QModelIndex DeviceTreeModel::parent(const QModelIndex& child) const
{
    Node* node = child.isValid() ? nodeOf(child)->parent : nullptr;
    return node ? indexOf(node) : QModelIndex();
}

int DeviceTreeModel::rowCount(const QModelIndex& parent) const
{
    if (!parent.isValid())
        return root && isShown(root) ? 1 : 0;
    return parent.column() == 0 ? shownChildCount(nodeOf(parent)) : 0;
}

int DeviceTreeModel::columnCount(const QModelIndex&) const { return 1; }

bool DeviceTreeModel::hasChildren(const QModelIndex& parent) const { return rowCount(parent) > 0; }

Qt::ItemFlags DeviceTreeModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    const Node* node = nodeOf(index);
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (childCount(node->kind, node->object) == 0)
        flags |= Qt::ItemNeverHasChildren;
    return flags;
}

QVariant DeviceTreeModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const Node* node = nodeOf(index);
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return nodeText(node->kind, node->object);
    case Qt::DecorationRole:
        return nodeImages()[size_t(node->kind)];
    case Qt::ForegroundRole:
        return textColour(node->kind);
    case Qt::ToolTipRole:
        // Made when asked: a big device has hundreds of thousands of nodes.
        return description(index, QStringLiteral("\n"));
    default:
        return {};
    }
}
