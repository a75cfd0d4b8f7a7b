#include "app/OpenConfigurationDialog.h"
#include "app/ConfigurationNameDialog.h"
#include "configuration/core/ConfigurationArchive.h"
#include "configuration/core/ConfigurationFolders.h"
#include "configuration/core/ConfigurationLock.h"
#include "base/Files.h"
#include "base/TextNumbers.h"
#include <QCollator>
#include <QFileInfo>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

void sortNaturally(QStringList& names)
{
    // The C locale compares code units only, numbers and case included: English rules then.
    const QLocale system = QLocale::system();
    QCollator collator(system.language() == QLocale::C ? QLocale(QLocale::English) : system);
    collator.setNumericMode(true);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // Names equal to the collator (only in case) keep a fixed order.
    std::sort(names.begin(), names.end(), [&](const QString& a, const QString& b) {
        const int order = collator.compare(a, b);
        return order != 0 ? order < 0 : a < b;
    });
}

OpenConfigurationDialog::OpenConfigurationDialog(AppContext& appContext, QWidget* parent)
    : QDialog(parent)
    , context(appContext)
    , nameDialog(new ConfigurationNameDialog(appContext, this))
{
    setObjectName(QStringLiteral("TFOpenConf"));
    auto* top = new QVBoxLayout(this);
    softwareCodeLabel = makeSoftwareCodeLabel(this);
    softwareDescriptionLabel = withObjectName(new QLabel(this), "L_SW_Desc");
    listLabel = withObjectName(new QLabel(this), "Label1");
    configurationList = withObjectName(new QListWidget(this), "ListBox1");
    configurationList->setSelectionMode(QAbstractItemView::SingleSelection);
    top->addWidget(softwareCodeLabel);
    top->addWidget(softwareDescriptionLabel);
    top->addSpacing(12);
    top->addWidget(listLabel);

    // The list, and beside it the buttons that manage the selected configuration.
    auto* listRow = new QHBoxLayout;
    listRow->addWidget(configurationList, 1);
    auto* manage = new QVBoxLayout;
    renameButton = withObjectName(new QPushButton(this), "Btn_Rename");
    duplicateButton = withObjectName(new QPushButton(this), "Btn_Duplicate");
    deleteButton = withObjectName(new QPushButton(this), "Btn_Delete");
    exportButton = withObjectName(new QPushButton(this), "Btn_Export");
    importButton = withObjectName(new QPushButton(this), "Btn_Import");
    for (QPushButton* b : {renameButton, duplicateButton, deleteButton, exportButton, importButton}) {
        b->setAutoDefault(false);
        manage->addWidget(b);
        // The archive's two after a gap: they send configurations out of PROJECTS and in.
        if (b == deleteButton)
            manage->addSpacing(12);
    }
    manage->addStretch(1);
    listRow->addLayout(manage);
    top->addLayout(listRow, 1);
    // What the last delete or duplicate did, and where the configuration went.
    outcomeLabel = withObjectName(new QLabel(this), "L_Outcome");
    outcomeLabel->setWordWrap(true);
    top->addWidget(outcomeLabel);

    top->addLayout(makeOkCancelRow(this, okButton, cancelButton));
    okButton->setDefault(true);
    connect(configurationList, &QListWidget::currentRowChanged, this, &OpenConfigurationDialog::onConfigurationClicked);
    connect(configurationList, &QListWidget::itemDoubleClicked, this, &OpenConfigurationDialog::onOkClicked);
    connect(okButton, &QPushButton::clicked, this, &OpenConfigurationDialog::onOkClicked);
    connect(renameButton, &QPushButton::clicked, this, &OpenConfigurationDialog::onRenameClicked);
    connect(duplicateButton, &QPushButton::clicked, this, &OpenConfigurationDialog::onDuplicateClicked);
    connect(deleteButton, &QPushButton::clicked, this, &OpenConfigurationDialog::onDeleteClicked);
    connect(exportButton, &QPushButton::clicked, this, &OpenConfigurationDialog::onExportClicked);
    connect(importButton, &QPushButton::clicked, this, &OpenConfigurationDialog::onImportClicked);
    resize(480, 360);

    retranslate();
}

void OpenConfigurationDialog::retranslate()
{
    const TextTable& t = context.texts;
    setWindowTitle(t[Text::OpenConfigurationWindow]);
    softwareDescriptionLabel->setText(t[Text::OpenConfigurationDescription]);
    listLabel->setText(t[Text::OpenConfigurationListLabel]);
    configurationList->setToolTip(t[Text::OpenConfigurationListHint]);
    okButton->setText(t[Text::OpenConfigurationOk]);
    okButton->setToolTip(t[Text::OpenConfigurationOkHint]);
    cancelButton->setText(t[Text::OpenConfigurationCancel]);
    cancelButton->setToolTip(t[Text::OpenConfigurationCancelHint]);
    QPushButton* const manage[] = {renameButton, duplicateButton, deleteButton};
    for (int i = 0; i < 3; ++i) {
        manage[i]->setText(t[Text::ConfigurationButtons + i]);
        manage[i]->setToolTip(t[Text::ConfigurationButtonHints + i]);
    }
    QPushButton* const archive[] = {exportButton, importButton};
    for (int i = 0; i < 2; ++i) {
        archive[i]->setText(t[Text::ArchiveButtons + i]);
        archive[i]->setToolTip(t[Text::ArchiveButtonHints + i]);
    }
    nameDialog->retranslate();
}

void OpenConfigurationDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        loadOnShow();
}

void OpenConfigurationDialog::loadOnShow()
{
    outcomeLabel->clear();
    fillList(context.state.activeConfigurationFolderName());
    configurationList->setFocus();
}

void OpenConfigurationDialog::fillList(const QString& preferred)
{
    const ProgramState& state = context.state;
    // Folders only; hidden and system ones are left out, and so are links that lead outside
    // PROJECTS. Sorted as people sort names: "Plant 2" before "Plant 10", "alpha" beside "Alpha".
    QStringList names = QDir(state.projectsFolder).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Unsorted);
    names.removeIf([&](const QString& name) { return state.existingConfigurationFolder(name).isEmpty(); });
    sortNaturally(names);
    configurationName.clear();
    configurationList->clear();
    configurationList->addItems(names);

    int row = names.isEmpty() ? -1 : 0;
    for (int i = 0; i < names.size(); ++i)
        if (!preferred.isEmpty() && names[i].compare(preferred, Qt::CaseInsensitive) == 0) {
            row = i;
            break;
        }
    configurationList->setCurrentRow(row);
    onConfigurationClicked();
}

void OpenConfigurationDialog::onConfigurationClicked()
{
    const QListWidgetItem* item = configurationList->currentItem();
    if (item)
        configurationName = item->text();
    for (QPushButton* b : {renameButton, duplicateButton, deleteButton, exportButton})
        b->setEnabled(item != nullptr);
}

void OpenConfigurationDialog::onOkClicked()
{
    // Nothing to choose from: the active configuration stays as it was.
    if (configurationName.isEmpty())
        reject();
    else
        accept();
}

bool OpenConfigurationDialog::reportInUse(const QString& name)
{
    const Result free = checkConfigurationFree(joinPath(context.state.projectsFolder, name));
    if (!free)
        context.platform.messages->error(context.textOf(free) + u'\n' + context.texts[Text::ConfigurationBusyNoRename]);
    return !free;
}

void OpenConfigurationDialog::onRenameClicked()
{
    const QString from = configurationName;
    const QString& projects = context.state.projectsFolder;
    if (reportInUse(from))
        return;
    nameDialog->ask(Text::RenameConfigurationWindow, from, [&](const QString& to) {
        if (to == from)
            return true;
        if (!context.report(checkNewConfigurationName(projects, to, from)))
            return false;
        // Taken meanwhile, while the name was typed.
        if (reportInUse(from))
            return true;
        const bool active = context.state.isActiveConfiguration(from);
        if (!context.report(renameConfiguration(projects, from, to)))
            return false;
        if (active) {
            openConfiguration(context.state, to);
            emit activeConfigurationRenamed();
        }
        fillList(to);
        return true;
    });
}

void OpenConfigurationDialog::onDuplicateClicked()
{
    const QString from = configurationName;
    const QString& projects = context.state.projectsFolder;
    // The first of "Name (2)", "Name (3)", ... that no configuration takes.
    QString proposed;
    for (int n = 2; proposed.isEmpty() || !clashingConfiguration(projects, proposed).isEmpty(); ++n)
        proposed = QStringLiteral("%1 (%2)").arg(from).arg(n);
    nameDialog->ask(Text::DuplicateConfigurationWindow, proposed, [&](const QString& to) {
        if (!context.report(checkNewConfigurationName(projects, to))
            || !context.report(duplicateConfiguration(projects, from, to)))
            return false;
        // The original stays selected, so that OK opens what was selected before; the line
        // under the list names the copy.
        fillList(from);
        outcomeLabel->setText(fillPlaceholders(context.texts[Text::ConfigurationDuplicated], {to, from}));
        return true;
    });
}

void OpenConfigurationDialog::onDeleteClicked()
{
    const QString name = configurationName;
    if (context.state.isActiveConfiguration(name)) {
        context.error(Text::ErrorActiveNotDeleted);
        return;
    }
    if (reportInUse(name))
        return;
    const TextTable& t = context.texts;
    MessageService& messages = *context.platform.messages;
    const QString folder = joinPath(context.state.projectsFolder, name);
    const QStringList named = {name, QDir::toNativeSeparators(folder)};
    if (!messages.askYesNoDefaultNo(fillPlaceholders(t[Text::QuestionMoveToTrash], named)))
        return;
    // Without a trash that takes the folder, nothing would bring the files back: ask once more.
    if (context.platform.trash->moveToTrash(folder))
        outcomeLabel->setText(fillPlaceholders(t[Text::ConfigurationMovedToTrash], named));
    else {
        if (!messages.askYesNoDefaultNo(fillPlaceholders(t[Text::QuestionDeleteForeverNamed], named)))
            return;
        if (context.report(deleteConfigurationFolder(folder)))
            outcomeLabel->setText(fillPlaceholders(t[Text::ConfigurationDeletedForever], named));
    }
    fillList(context.state.activeConfigurationFolderName());
}

void OpenConfigurationDialog::onExportClicked()
{
    const QString name = configurationName;
    const TextTable& t = context.texts;
    if (archiveFolder.isEmpty())
        archiveFolder = QDir::homePath();
    const QString file = context.platform.fileDialog->saveFile(
        t[Text::ArchiveExportTitle], joinPath(archiveFolder, name + QStringLiteral(".zip")), t[Text::ArchiveFilter]);
    if (file.isEmpty())
        return;
    archiveFolder = QFileInfo(file).absolutePath();
    if (context.report(exportConfiguration(joinPath(context.state.projectsFolder, name), file)))
        outcomeLabel->setText(fillPlaceholders(t[Text::ArchiveExported], {name, QDir::toNativeSeparators(file)}));
}

void OpenConfigurationDialog::onImportClicked()
{
    const TextTable& t = context.texts;
    const QString& projects = context.state.projectsFolder;
    if (archiveFolder.isEmpty())
        archiveFolder = QDir::homePath();
    const QString file
        = context.platform.fileDialog->openFile(t[Text::ArchiveImportTitle], archiveFolder, t[Text::ArchiveFilter]);
    if (file.isEmpty())
        return;
    archiveFolder = QFileInfo(file).absolutePath();
    // The archive's own name is proposed: an export names it after its configuration.
    nameDialog->ask(Text::ArchiveImportNameWindow, QFileInfo(file).completeBaseName(), [&](const QString& name) {
        // A name that breaks a rule can be corrected; an archive that is refused cannot.
        if (!context.report(checkNewConfigurationName(projects, name)))
            return false;
        if (context.report(importConfiguration(file, projects, name))) {
            fillList(name);
            outcomeLabel->setText(fillPlaceholders(t[Text::ArchiveImported], {QDir::toNativeSeparators(file), name}));
        }
        return true;
    });
}
