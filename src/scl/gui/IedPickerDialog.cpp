#include "scl/gui/IedPickerDialog.h"
#include "base/TextNumbers.h"
#include "base/TextTable.h"
#include "base/gui/AppContext.h"
#include <QCheckBox>
#include <QCoreApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

enum Column { Name, Desc, Manufacturer, Type, LogicalDevices, LogicalNodes, IpAddress, ColumnCount };

} // namespace

IedPickerDialog::IedPickerDialog(
    const TextTable& texts, const QString& fileName, const std::vector<IedSummary>& ieds, bool sameFile, QWidget* parent)
    : QDialog(parent)
    , m_ieds(ieds)
{
    setObjectName(QStringLiteral("TFIED_Picker"));
    setWindowTitle(texts[Text::IedPickerWindow]);
    auto* layout = new QVBoxLayout(this);
    QString intro = texts[Text::IedPickerIntro] + fileName;
    if (sameFile)
        intro += u'\n' + texts[Text::IedPickerSameFile];
    auto* introLabel = withObjectName(new QLabel(intro, this), "L_Intro");
    introLabel->setWordWrap(true);
    layout->addWidget(introLabel);
    m_filter = withObjectName(new QLineEdit(this), "E_Filter");
    m_filter->setClearButtonEnabled(true);
    m_filter->setPlaceholderText(texts[Text::IedPickerFilterHint]);
    m_filter->setToolTip(texts[Text::IedPickerFilterHint]);
    m_filter->installEventFilter(this);
    layout->addWidget(m_filter);

    m_list = withObjectName(new QTreeWidget(this), "LV_IEDs");
    m_list->setRootIsDecorated(false);
    m_list->setUniformRowHeights(true);
    m_list->setColumnCount(ColumnCount);
    QStringList headings;
    for (int col = 0; col < ColumnCount; ++col)
        headings << texts[Text::IedPickerHeadings + col];
    m_list->setHeaderLabels(headings);
    const QString clientHint = texts[Text::IedPickerClientHint];
    const QString listedHint = texts[Text::IedPickerListedHint];
    for (const IedSummary& ied : ieds) {
        auto* row = new QTreeWidgetItem(m_list,
            {ied.name, ied.desc, ied.manufacturer, ied.type, QString::number(ied.logicalDevices),
                QString::number(ied.logicalNodes), ied.ipAddresses.join(QStringLiteral(", "))});
        for (int col : {LogicalDevices, LogicalNodes})
            row->setTextAlignment(col, Qt::AlignRight | Qt::AlignVCenter);
        for (int col = 0; col < ColumnCount; ++col) {
            // Long descriptions and address lists show whole in the tooltip.
            QString tip = row->text(col);
            if (ied.isClient())
                tip = clientHint;
            else if (ied.listed)
                tip = listedHint;
            row->setToolTip(col, tip);
        }
        if (ied.listed) {
            QFont italic = row->font(Name);
            italic.setItalic(true);
            for (int col = 0; col < ColumnCount; ++col)
                row->setFont(col, italic);
        }
    }
    m_list->header()->resizeSections(QHeaderView::ResizeToContents);
    layout->addWidget(m_list, 1);

    m_offerClients = withObjectName(new QCheckBox(texts[Text::IedPickerOfferClients], this), "CB_OfferClients");
    layout->addWidget(m_offerClients);
    QPushButton *ok = nullptr, *cancel = nullptr;
    layout->addLayout(makeOkCancelRow(this, ok, cancel));
    ok->setText(texts[Text::AccessOk]);
    cancel->setText(texts[Text::AccessCancel]);
    ok->setDefault(true);

    connect(ok, &QPushButton::clicked, this, [this] {
        if (chosenIed() >= 0)
            accept();
    });
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, [this] {
        if (chosenIed() >= 0)
            accept();
    });
    connect(m_offerClients, &QCheckBox::toggled, this, &IedPickerDialog::offerClients);
    connect(m_filter, &QLineEdit::textChanged, this, &IedPickerDialog::applyFilter);
    offerClients(false);
    if (!ieds.empty())
        m_list->setCurrentItem(m_list->topLevelItem(preferredIed(ieds)));
    m_filter->setFocus();
    resize(900, 420);
}

void IedPickerDialog::applyFilter(const QString& text)
{
    const QString wanted = text.trimmed();
    QTreeWidgetItem* firstNew = nullptr; // not listed yet
    QTreeWidgetItem* firstChoosable = nullptr;
    for (int i = 0; i < m_list->topLevelItemCount(); ++i) {
        QTreeWidgetItem* row = m_list->topLevelItem(i);
        bool shown = wanted.isEmpty();
        for (int col = 0; col < ColumnCount && !shown; ++col)
            shown = row->text(col).contains(wanted, Qt::CaseInsensitive);
        row->setHidden(!shown);
        if (!shown || row->isDisabled())
            continue;
        if (!firstChoosable)
            firstChoosable = row;
        if (!firstNew && !m_ieds[size_t(i)].listed)
            firstNew = row;
    }
    QTreeWidgetItem* current = m_list->currentItem();
    if (!current || current->isHidden())
        m_list->setCurrentItem(firstNew ? firstNew : firstChoosable);
}

bool IedPickerDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_filter && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Escape empties the filter before it closes the dialog; the arrows walk the list.
        if (key == Qt::Key_Escape && !m_filter->text().isEmpty()) {
            m_filter->clear();
            return true;
        }
        if (key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp || key == Qt::Key_PageDown) {
            QCoreApplication::sendEvent(m_list, event);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void IedPickerDialog::offerClients(bool offer)
{
    for (int i = 0; i < m_list->topLevelItemCount(); ++i) {
        QTreeWidgetItem* row = m_list->topLevelItem(i);
        // Greyed by being disabled; offered, a client stays grey to be told apart.
        if (m_ieds[size_t(i)].isClient()) {
            row->setDisabled(!offer);
            for (int col = 0; col < ColumnCount; ++col)
                row->setForeground(col, palette().brush(QPalette::Disabled, QPalette::Text));
        }
    }
}

int IedPickerDialog::chosenIed() const
{
    QTreeWidgetItem* current = m_list->currentItem();
    if (!current || current->isDisabled())
        return -1;
    return m_list->indexOfTopLevelItem(current);
}

std::optional<int> IedPickerDialog::choose(
    const TextTable& texts, const QString& fileName, const std::vector<IedSummary>& ieds, bool sameFile, QWidget* parent)
{
    IedPickerDialog dialog(texts, fileName, ieds, sameFile, parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.chosenIed();
}
