#include "access/gui/PlacementDialog.h"
#include "access/core/DataArray.h"
#include "base/TextNumbers.h"
#include "base/TextTable.h"
#include "base/gui/AppContext.h"
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

PlacementDialog::PlacementDialog(const TextTable& texts, const Choice& last, QWidget* parent)
    : QDialog(parent)
    , m_from(withObjectName(new QSpinBox(this), "E_PlaceFrom"))
    , m_pack(withObjectName(new QCheckBox(texts[Text::PlacePackBooleans], this), "CB_PackBooleans"))
{
    setObjectName(QStringLiteral("TFPlacement"));
    setWindowTitle(texts[Text::PlaceWindow]);
    m_from->setRange(0, dataArrayBytes - 1);
    m_from->setValue(last.from);
    m_pack->setChecked(last.packBooleans);
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok
        = withObjectName(buttons->addButton(texts[Text::AccessButtonCaptions], QDialogButtonBox::AcceptRole), "Btn_OK");
    withObjectName(buttons->addButton(texts[Text::AccessButtonCaptions + 1], QDialogButtonBox::RejectRole), "Btn_Cancel");
    ok->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* form = new QFormLayout;
    form->addRow(texts[Text::PlaceFrom], m_from);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_pack);
    layout->addWidget(buttons);
    m_from->selectAll();
}

std::optional<PlacementDialog::Choice> PlacementDialog::ask(const TextTable& texts, const Choice& last, QWidget* parent)
{
    PlacementDialog dialog(texts, last, parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return Choice{dialog.m_from->value(), dialog.m_pack->isChecked()};
}
