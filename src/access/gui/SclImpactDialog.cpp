#include "access/gui/SclImpactDialog.h"
#include "access/core/SclImpact.h"
#include "access/gui/PointListExchange.h"
#include "base/Conversions.h"
#include "base/Csv.h"
#include "access/core/PointList.h"
#include "base/TextNumbers.h"
#include "base/gui/AppContext.h"
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

SclImpactDialog::SclImpactDialog(AppContext& context, const SclImpact& impact, QWidget* parent)
    : QDialog(parent)
    , m_context(context)
    , m_impact(impact)
{
    const TextTable& t = context.texts;
    setObjectName(QStringLiteral("TFSCL_Impact"));
    setWindowTitle(t[Text::ImpactWindow]);
    auto* layout = new QVBoxLayout(this);
    auto* list = withObjectName(new QPlainTextEdit(this), "M_Impact");
    list->setReadOnly(true);
    list->setLineWrapMode(QPlainTextEdit::NoWrap);
    list->setPlainText(impact.lines(t).join(u'\n'));
    layout->addWidget(list, 1);

    auto* buttons = new QHBoxLayout;
    auto* save = withObjectName(new QPushButton(t[Text::ImpactSaveCsv], this), "Btn_SaveCsv");
    auto* replace = withObjectName(new QPushButton(t[Text::ImpactReplace], this), "Btn_Replace");
    auto* cancel = withObjectName(new QPushButton(t[Text::ImpactCancel], this), "Btn_Cancel");
    for (QPushButton* b : {save, replace})
        b->setAutoDefault(false);
    // Enter keeps the catalog copy: replacing is the step that cannot be taken back.
    cancel->setDefault(true);
    buttons->addWidget(save);
    buttons->addStretch(1);
    buttons->addWidget(replace);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);

    connect(save, &QPushButton::clicked, this, &SclImpactDialog::saveCsv);
    connect(replace, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    cancel->setFocus();
    resize(820, 420);
}

void SclImpactDialog::saveCsv()
{
    const QString file = m_context.platform.fileDialog->saveFile(
        m_context.texts[Text::ImpactSaveCsv], m_context.state.configurationFolder, PointListExchange::csvFileFilter);
    if (file.isEmpty())
        return;
    const QChar separator = csvSeparatorFor(decimalSeparatorOf(m_context.platform.locale->decimalSeparator()));
    m_context.report(writePointList(file, writeCsv(m_impact.csvRecords(), separator)));
}

bool SclImpactDialog::confirm(AppContext& context, const SclImpact& impact, QWidget* parent)
{
    SclImpactDialog dialog(context, impact, parent);
    return dialog.exec() == QDialog::Accepted;
}
