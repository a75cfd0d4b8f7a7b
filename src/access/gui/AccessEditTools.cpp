#include "access/gui/AccessEditTools.h"
#include "access/core/ClassOnlyDataSets.h"
#include "base/TextNumbers.h"
#include "base/gui/AppContext.h"
#include "access/core/AccessModelCheck.h"
#include "access/core/AccessValidation.h"
#include "access/core/Placement.h"
#include "access/gui/DataArrayPage.h"
#include "access/gui/GridFill.h"
#include "access/gui/GridView.h"
#include "access/gui/PointListExchange.h"
#include <QBoxLayout>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QShortcut>
#include <QTabWidget>
#include <set>

AccessEditTools::AccessEditTools(
    AccessList& access, AppContext& context, Grids grids, QTabWidget* tabs, QBoxLayout* buttons, QWidget* window)
    : QObject(window)
    , m_access(access)
    , m_context(context)
    , m_grids(grids)
    , m_tabs(tabs)
    , m_page(withObjectName(new DataArrayPage(access, context.texts, tabs), "TS_DataArray"))
{
    m_tabs->addTab(m_page, QString());
    for (GridView* grid : {grids.variables, grids.dataSets, grids.members})
        m_fills.push_back(new GridFill(grid, QString()));

    const auto button = [&](const char* name) {
        auto* b = withObjectName(new QPushButton(window), name);
        b->setAutoDefault(false);
        buttons->addWidget(b);
        return b;
    };
    m_modelButton = button("Btn_UpdateToModel");
    m_placeButton = button("Btn_Place");
    m_undoButton = button("Btn_Undo");
    m_exportButton = button("Btn_ExportCsv");
    m_importButton = button("Btn_ImportCsv");
    m_updateButton = button("Btn_UpdateDataSets");
    m_undoButton->setEnabled(false);
    m_updateButton->setVisible(false);
    auto* undoKey = new QShortcut(QKeySequence::Undo, window);

    connect(m_undoButton, &QPushButton::clicked, this, &AccessEditTools::undo);
    connect(m_modelButton, &QPushButton::clicked, this, &AccessEditTools::updateSelectedRowsToModel);
    connect(m_placeButton, &QPushButton::clicked, this, &AccessEditTools::placeSelectedRows);
    connect(this, &AccessEditTools::rowsChanged, this, &AccessEditTools::markModelMismatches);
    // The Index is the only cell of a row's model that the engineer types.
    connect(grids.variables->gridModel(), &QAbstractItemModel::dataChanged, this, [this](const QModelIndex& topLeft) {
        if (topLeft.column() == VariableColumn::Index)
            markModelMismatches();
    });
    connect(undoKey, &QShortcut::activated, this, &AccessEditTools::undo);
    connect(m_updateButton, &QPushButton::clicked, this, &AccessEditTools::offerDataSetUpdate);
    connect(m_exportButton, &QPushButton::clicked, this, [this] { PointListExchange::exportFile(m_access, m_context); });
    connect(m_importButton, &QPushButton::clicked, this, [this] {
        std::optional<Removal> replaced = PointListExchange::importFile(m_access, m_context);
        if (!replaced)
            return;
        // Undone like a removal; the removals before it follow once the rows are back.
        m_removals.push(std::move(*replaced));
        m_undoButton->setEnabled(!m_removals.isEmpty());
        showUpdateButton();
        emit rowsChanged();
        if (m_page->isVisible())
            m_page->recompute();
    });
    connect(m_page, &DataArrayPage::entryChosen, this, &AccessEditTools::showEntry);
}

void AccessEditTools::retranslate()
{
    const TextTable& t = m_context.texts;
    m_tabs->setTabText(m_tabs->indexOf(m_page), t[Text::DataArrayPage]);
    QPushButton* const buttons[] = {m_exportButton, m_importButton, m_undoButton};
    for (int i = 0; i < 3; ++i) {
        buttons[i]->setText(t[Text::ExportCsv + i]);
        buttons[i]->setToolTip(t[Text::ExchangeButtonHints + i]);
    }
    m_updateButton->setText(t[Text::UpdateDataSetsCaption]);
    m_updateButton->setToolTip(t[Text::UpdateDataSetsHint]);
    for (GridFill* fill : m_fills)
        fill->setText(t[Text::FillDown]);
    m_modelButton->setText(t[Text::UpdateToModel]);
    m_modelButton->setToolTip(t[Text::UpdateToModelHint]);
    m_placeButton->setText(t[Text::PlaceCaption]);
    m_placeButton->setToolTip(t[Text::PlaceHint]);
    m_page->retranslate();
}

void AccessEditTools::loaded()
{
    m_opened = accessSnapshot(m_access);
    devicesChanged();
}

void AccessEditTools::showUpdateButton() { m_updateButton->setVisible(hasClassOnlyDataSets(m_access)); }

void AccessEditTools::offerDataSetUpdate()
{
    const QStringList changes = classOnlyChanges(m_access, m_context.texts);
    if (changes.isEmpty())
        return showUpdateButton();
    const TextTable& t = m_context.texts;
    constexpr qsizetype shown = 30; // the box must still fit the screen
    QStringList lines = changes.mid(0, shown);
    if (changes.size() > shown)
        lines << QStringLiteral("...");
    if (!m_context.platform.messages->askYesNo(
            t[Text::QuestionUpdateClassOnly] + u'\n' + lines.join(u'\n') + u'\n' + t[Text::QuestionUpdateClassOnlyEnd]))
        return;
    m_removals.push(updateClassOnlyDataSets(m_access));
    m_undoButton->setEnabled(!m_removals.isEmpty());
    showUpdateButton();
    emit rowsChanged();
}

void AccessEditTools::devicesChanged()
{
    m_removals.clear();
    m_undoButton->setEnabled(false);
    showUpdateButton();
    markModelMismatches();
}

void AccessEditTools::markModelMismatches()
{
    std::map<int, QString> marks;
    m_modelAttributes.clear();
    const TextTable& t = m_context.texts;
    for (const VariableMismatch& mismatch : variablesAgainstModels(accessFileModelOf(m_access).variables, m_access.devices, t)) {
        marks.emplace(mismatch.row, t.message(mismatch.problem.what));
        if (mismatch.attribute)
            m_modelAttributes.emplace(mismatch.row, mismatch.attribute);
    }
    m_grids.variables->gridModel()->setRowMarks(std::move(marks));
}

void AccessEditTools::updateSelectedRowsToModel()
{
    m_tabs->setCurrentWidget(m_grids.variables->parentWidget());
    std::vector<std::pair<int, const DataAttribute*>> rows;
    for (int row : selectedRows(m_grids.variables))
        if (const auto found = m_modelAttributes.find(row); found != m_modelAttributes.end())
            rows.emplace_back(row, found->second);
    Removal update = updateVariableRows(m_access.variableGrid, rows);
    if (update.rows.empty()) {
        m_context.platform.messages->Information(m_context.texts[Text::UpdateToModelNothing]);
        return;
    }
    m_removals.push(std::move(update));
    m_undoButton->setEnabled(true);
    emit rowsChanged();
}

std::vector<ArrayUser> AccessEditTools::rowsToPlace() const
{
    std::vector<ArrayUser> users;
    QWidget* page = m_tabs->currentWidget();
    if (page->isAncestorOf(m_grids.variables)) {
        for (int row : selectedRows(m_grids.variables))
            users.push_back({ArrayUser::Variable, row, 0});
    } else if (page->isAncestorOf(m_grids.dataSets)) {
        const int shown = m_grids.dataSets->currentRow();
        if (shown >= 1 && m_grids.members->selectionModel()->hasSelection()) {
            for (int member : selectedRows(m_grids.members))
                users.push_back({ArrayUser::Member, shown, member});
            return users;
        }
        for (int row : selectedRows(m_grids.dataSets))
            if (row >= 1 && row <= static_cast<int>(m_access.dataSets.size()))
                for (size_t member = 1; member <= m_access.dataSets[static_cast<size_t>(row - 1)]->members.size(); ++member)
                    users.push_back({ArrayUser::Member, row, static_cast<int>(member)});
    }
    return users;
}

void AccessEditTools::placeSelectedRows()
{
    const std::vector<ArrayUser> users = rowsToPlace();
    const TextTable& t = m_context.texts;
    if (users.empty()) {
        m_context.platform.messages->Information(t[Text::PlaceNothingChosen]);
        return;
    }
    const std::optional<PlacementDialog::Choice> choice = PlacementDialog::ask(t, m_placement, m_tabs->window());
    if (!choice)
        return;
    m_placement = *choice;
    const Placement placement = planPlacement(arrayEntries(m_access), users, choice->from, choice->packBooleans);
    const int dataSetRow = m_grids.dataSets->currentRow();
    Removal step = applyPlacement(m_access, placement);
    if (!step.isEmpty()) {
        m_removals.push(std::move(step));
        m_undoButton->setEnabled(true);
        emit rowsChanged();
        // The data set row stays chosen, its members shown with their new places.
        if (dataSetRow >= 1)
            m_grids.dataSets->setCurrent(DataSetColumn::Index, dataSetRow);
    }
    if (m_tabs->currentWidget() == m_page)
        m_page->recompute();
    else
        m_tabs->setCurrentWidget(m_page); // computed again as it is shown
    if (const Result fitted = notPlacedMessage(placement, t); !fitted.ok)
        m_context.platform.messages->warning(t.message(fitted));
}

bool AccessEditTools::mayDiscard()
{
    return accessSnapshot(m_access) == m_opened
        || m_context.platform.messages->askYesNoDefaultNo(
            fillPlaceholders(m_context.texts[Text::QuestionDiscardAccessChanges], {m_context.state.configurationName}));
}

bool AccessEditTools::maySaveOverlaps()
{
    const auto occupancy = std::make_unique<Occupancy>();
    computeOccupancy(arrayEntries(m_access), *occupancy);
    if (!occupancy->hasProblems())
        return true;
    const TextTable& t = m_context.texts;
    return m_context.platform.messages->askYesNoDefaultNo(t[Text::QuestionSaveWithOverlaps] + u'\n'
        + problemLines(*occupancy, t, 10).join(u'\n') + u'\n' + t[Text::QuestionSaveAnyway]);
}

void AccessEditTools::showErrorCell(const Result& failed)
{
    const GridCell cell = cellOfRowError(failed, m_context.texts);
    if (cell.row < 1)
        return;
    GridView* grid = cell.grid == GridCell::Variables ? m_grids.variables : m_grids.dataSets;
    m_tabs->setCurrentWidget(grid->parentWidget());
    grid->setCurrent(cell.grid == GridCell::Members ? int(DataSetColumn::Reference) : cell.col, cell.row);
    grid->scrollTo(grid->currentIndex());
    if (cell.grid == GridCell::Members) {
        // Moving to the data set row shows its members.
        grid = m_grids.members;
        grid->setCurrent(cell.col, cell.member);
        grid->scrollTo(grid->currentIndex());
    }
    grid->setFocus();
}

std::vector<int> AccessEditTools::selectedRows(GridView* grid) const
{
    std::set<int> rows;
    for (const QModelIndex& index : grid->selectionModel()->selectedIndexes())
        rows.insert(GridModel::gridRow(index.row()));
    if (rows.empty() && grid->currentRow() > 0)
        rows.insert(grid->currentRow());
    return {rows.begin(), rows.end()};
}

void AccessEditTools::removeSelectedRows()
{
    QWidget* page = m_tabs->currentWidget();
    if (page->isAncestorOf(m_grids.variables))
        m_removals.push(removeVariableRows(m_access.variableGrid, selectedRows(m_grids.variables)));
    else if (page->isAncestorOf(m_grids.dataSets))
        m_removals.push(removeDataSetRows(m_access, selectedRows(m_grids.dataSets)));
    else
        return;
    m_undoButton->setEnabled(!m_removals.isEmpty());
    showUpdateButton();
    emit rowsChanged();
}

void AccessEditTools::undo()
{
    if (m_removals.isEmpty())
        return;
    Removal removal = m_removals.takeLast();
    GridView* grid = removal.dataSets ? m_grids.dataSets : m_grids.variables;
    const int firstRow = removal.replaced ? 1 : removal.rows.front();
    undoRemoval(m_access, removal);
    m_undoButton->setEnabled(!m_removals.isEmpty());
    showUpdateButton();
    emit rowsChanged();
    m_tabs->setCurrentWidget(grid->parentWidget());
    grid->setCurrent(VariableColumn::Index, std::min(firstRow, grid->gridModel()->grid().rowCount() - 1));
}

void AccessEditTools::showEntry(const ArrayUser& user)
{
    GridView* grid = user.kind == ArrayUser::Variable ? m_grids.variables : m_grids.dataSets;
    m_tabs->setCurrentWidget(grid->parentWidget());
    const int col = user.kind == ArrayUser::Variable ? int(VariableColumn::Reference) : int(DataSetColumn::Reference);
    grid->setCurrent(col, user.row);
    grid->scrollTo(grid->currentIndex());
    if (user.kind == ArrayUser::Member) {
        // Moving to the data set row shows its members.
        m_grids.members->setCurrent(MemberColumn::Position, user.member);
        m_grids.members->scrollTo(m_grids.members->currentIndex());
    }
}
