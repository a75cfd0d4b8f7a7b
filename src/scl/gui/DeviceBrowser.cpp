#include "scl/gui/DeviceBrowser.h"
#include "base/TextNumbers.h"
#include "base/TextTable.h"
#include "base/gui/AppContext.h"
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTreeView>
#include <QVBoxLayout>

DeviceBrowser::DeviceBrowser(QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_filter = withObjectName(new QLineEdit(this), "E_Filter");
    m_filter->setClearButtonEnabled(true);
    m_model = new DeviceTreeModel(this);
    m_tree = withObjectName(new QTreeView(this), "TV_IEC_Device");
    m_tree->setHeaderHidden(true);
    m_tree->setUniformRowHeights(true);
    m_tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tree->setModel(m_model);
    m_nodeInfo = withObjectName(new QLabel(this), "L_NodeInfo");
    m_nodeInfo->setWordWrap(true);
    m_nodeInfo->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(m_filter);
    layout->addWidget(m_tree, 1);
    layout->addWidget(m_nodeInfo);

    m_filter->installEventFilter(this);
    connect(m_filter, &QLineEdit::textChanged, this, &DeviceBrowser::applyFilter);
    connect(m_tree->selectionModel(), &QItemSelectionModel::currentChanged, this, &DeviceBrowser::onCurrentChanged);
    connect(m_tree, &QTreeView::expanded, m_model, [this](const QModelIndex& index) { m_model->setExpanded(index, true); });
    connect(m_tree, &QTreeView::collapsed, m_model, [this](const QModelIndex& index) { m_model->setExpanded(index, false); });
}

DeviceBrowser::~DeviceBrowser() = default;

void DeviceBrowser::retranslate(const TextTable& texts)
{
    m_filter->setPlaceholderText(texts[Text::TreeFilterHint]);
    m_filter->setToolTip(texts[Text::TreeFilterHint]);
    m_noMatchText = texts[Text::TreeFilterNoMatch];
    m_severalAddressesText = texts[Text::DeviceSeveralAddresses];
}

void DeviceBrowser::showDevice(Ied& device)
{
    clear();
    if (device.ipAddresses.size() > 1)
        m_deviceNote = fillPlaceholders(
            m_severalAddressesText, {QString::number(device.ipAddresses.size()), device.ipAddresses.join(QStringLiteral(", "))});
    m_model->showDevice(&device, m_filter->text());
    restoreView();
    showFilterOutcome();
}

void DeviceBrowser::clear()
{
    m_current = 0;
    m_model->showDevice(nullptr, m_filter->text());
    m_deviceNote.clear();
    m_nodeInfo->clear();
}

void DeviceBrowser::applyFilter(const QString& text)
{
    m_model->setFilter(text);
    restoreView();
    showFilterOutcome();
}

void DeviceBrowser::showFilterOutcome()
{
    const QModelIndex first = m_model->firstMatch();
    if (first.isValid())
        m_tree->scrollTo(first);
    if (m_model->filtering() && !first.isValid() && m_model->hasDevice())
        m_nodeInfo->setText(m_noMatchText);
    else
        showCurrentNode();
}

void DeviceBrowser::restoreView()
{
    m_restoring = true;
    // Rows made again: the view lays them out once, when it next needs them.
    for (const QModelIndex& index : m_model->expandedIndexes())
        m_tree->expand(index);
    if (const QModelIndex current = m_model->indexOfNode(m_current); current.isValid())
        m_tree->setCurrentIndex(current);
    m_restoring = false;
}

void DeviceBrowser::onCurrentChanged(const QModelIndex& current)
{
    if (m_restoring)
        return;
    m_current = current.isValid() ? current.internalId() : 0;
    showCurrentNode();
    emit currentNodeChanged(m_model->node(current));
}

DeviceNode DeviceBrowser::currentNode() const { return m_current ? m_model->node(m_current) : DeviceNode{}; }

void DeviceBrowser::showCurrentNode()
{
    QStringList lines;
    if (m_current)
        lines << m_model->description(m_current, QStringLiteral("  |  "));
    if (!m_deviceNote.isEmpty())
        lines << m_deviceNote;
    m_nodeInfo->setText(lines.join(u'\n'));
}

bool DeviceBrowser::eventFilter(QObject* watched, QEvent* event)
{
    // Escape clears the filter instead of closing the window; with the box empty it closes.
    if (watched == m_filter && event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape
        && !m_filter->text().isEmpty()) {
        m_filter->clear();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
