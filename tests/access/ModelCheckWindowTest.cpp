#include "access/AccessRun.h"
#include "access/gui/DataArrayPage.h"
#include "support/RelayFixture.h"
#include "support/WindowTestSupport.h"
#include <QPlainTextEdit>
#include <QTableView>
#include <gtest/gtest.h>

namespace {

// The access window on a configuration that maps the relay of tests/fixtures/impact.
struct RelayRun : AccessRun {
    RelayRun(const char* catalogVersion, const QByteArray& accessFile)
        : AccessRun("Plant")
    {
        RelayFixture::writeCatalogCopy(state.configurationFolder, catalogVersion);
        writeTestFile(paths().accessFile(), accessFile);
    }
    GridView* vars() const { return grid("ACG_DA"); }
    QStringList column(int col) const
    {
        QStringList cells;
        for (int row = 1; row < this->cells("ACG_DA").rowCount(); ++row)
            cells << this->cells("ACG_DA").cell(col, row);
        return cells;
    }
    // The marked rows, by their tooltip.
    std::map<int, QString> marks() const
    {
        std::map<int, QString> marked;
        for (int row = 1; row < cells("ACG_DA").rowCount(); ++row) {
            const QModelIndex index = indexOf(vars(), VariableColumn::Reference, row);
            if (index.data(Qt::BackgroundRole).isValid())
                marked.emplace(row, index.data(Qt::ToolTipRole).toString());
        }
        return marked;
    }
    void updateRow(int row) const
    {
        clickCell(vars(), VariableColumn::Reference, row);
        click("Btn_UpdateToModel");
    }
    QColor arrayColour(int position) const
    {
        auto* tabs = find<QTabWidget>("PC_Access");
        tabs->setCurrentWidget(tabs->findChild<QWidget*>("TS_DataArray"));
        auto* view = find<QTableView>("ACG_DataArray");
        const QModelIndex cell
            = view->model()->index(position / DataArrayModel::bytesPerRow, position % DataArrayModel::bytesPerRow);
        const QColor colour = cell.data(Qt::BackgroundRole).value<QColor>();
        tabs->setCurrentWidget(tabs->findChild<QWidget*>("TS_Variables"));
        return colour;
    }
};

const QString gone = QStringLiteral("Error row 2!! Relay1LD0/MMXU1.Hz.mag.f is not in Relay1 (relay.cid)");
const QString retyped
    = QStringLiteral("Error row 3!! Relay1LD0/GGIO1.AnIn1.mag.i is FLOAT32 in Relay1 (relay.cid), the row says INT32");

} // namespace

TEST(ModelCheckWindow, RowsTheModelRefusesAreMarkedUpdatedOrRemovedAndUndone)
{
    using namespace RelayFixture;
    // Row 5 is a bit, which the model holds as a FLOAT32 that would reach into row 4 (40-43).
    std::vector<Attrs> rows = variables();
    rows.push_back(variable("BOOLEAN", "Relay1LD0/MMXU1.TotW.mag.f", 38));
    RelayRun run("v2", accessFile(rows, {}));
    run.open();
    const QString bit
        = QStringLiteral("Error row 5!! Relay1LD0/MMXU1.TotW.mag.f is FLOAT32 in Relay1 (relay.cid), the row says BOOLEAN");
    EXPECT_EQ(run.marks(), (std::map<int, QString>{{2, gone}, {3, retyped}, {5, bit}}));
    EXPECT_EQ(run.arrayColour(40), DataArrayModel::colourOf(Occupancy::Variable));

    run.updateRow(5);
    EXPECT_EQ(run.column(VariableColumn::BType), QStringList({"FLOAT32", "FLOAT32", "INT32", "Quality", "FLOAT32"}));
    EXPECT_EQ(run.column(VariableColumn::NumByte).value(4), "4");
    EXPECT_EQ(run.marks(), (std::map<int, QString>{{2, gone}, {3, retyped}}));
    EXPECT_EQ(run.arrayColour(40), DataArrayModel::colourOf(Occupancy::Conflict)) << "the new size overlaps row 4";
    run.updateRow(3);
    EXPECT_EQ(run.column(VariableColumn::BType).value(2), "FLOAT32");
    EXPECT_EQ(run.marks(), (std::map<int, QString>{{2, gone}}));

    // Row 2's attribute is gone: nothing to update it to; it is removed instead.
    run.updateRow(2);
    EXPECT_EQ(run.fakes.messages.texts("information"),
        QStringList{"No selected row can be updated: only a row whose reference is in its IED's model and whose bType or fc "
                    "differs from it."});
    run.clickCell(run.vars(), VariableColumn::Reference, 2);
    run.click("Btn_RemoveVar");
    EXPECT_EQ(run.column(VariableColumn::Reference).size(), 4);
    EXPECT_TRUE(run.marks().empty());

    // Undo takes back the removal, then each update, last first.
    run.click("Btn_Undo");
    EXPECT_EQ(run.column(VariableColumn::Reference).value(1), "Relay1LD0/MMXU1.Hz.mag.f");
    EXPECT_EQ(run.marks(), (std::map<int, QString>{{2, gone}}));
    run.click("Btn_Undo");
    EXPECT_EQ(run.marks(), (std::map<int, QString>{{2, gone}, {3, retyped}}));
    run.click("Btn_Undo");
    EXPECT_EQ(run.column(VariableColumn::BType), QStringList({"FLOAT32", "FLOAT32", "INT32", "Quality", "BOOLEAN"}));
    EXPECT_EQ(run.marks(), (std::map<int, QString>{{2, gone}, {3, retyped}, {5, bit}}));
    EXPECT_FALSE(run.find<QPushButton>("Btn_Undo")->isEnabled());

    // OK refuses the first such row and shows its cell.
    run.click("Btn_OK");
    EXPECT_EQ(run.fakes.messages.texts("error"), QStringList{gone});
    EXPECT_EQ(run.vars()->currentRow(), 2);
    EXPECT_EQ(run.vars()->currentColumn(), VariableColumn::Reference);
    EXPECT_TRUE(run.window->isVisible());
}

TEST(ModelCheckWindow, ReplacingACatalogCopyThatRowsUseShowsTheImpactFirst)
{
    RelayRun run("v1", RelayFixture::accessFile());
    run.open();
    EXPECT_TRUE(run.marks().empty());
    const QString copy = joinPath(run.catalog(), "relay.cid");
    const QString revised = run.sourceFile("relay.cid", readTestFile(RelayFixture::relayFile("v2")));
    const QString csv = run.path("impact.csv");

    // Cancel, the default: Enter keeps the copy and adds nothing; the list was saved first.
    QString shown;
    bool ran = inNextDialog([&] { run.importFile(revised); },
        [&](QDialog* dialog) {
            shown = dialog->findChild<QPlainTextEdit*>("M_Impact")->toPlainText();
            run.fakes.fileDialog.nextFiles = {csv};
            ::click(dialog, "Btn_SaveCsv");
            EXPECT_TRUE(dialog->isVisible()) << "saving the list leaves the question open";
            QTest::keyClick(dialog, Qt::Key_Return);
            EXPECT_FALSE(dialog->isVisible());
        },
        {run.window.get()});
    ASSERT_TRUE(ran);
    EXPECT_EQ(shown.split(u'\n').mid(1),
        (QStringList{"Rows whose reference disappears:", "  row 2: Relay1LD0/MMXU1.Hz.mag.f", "Rows whose type or fc changes:",
            "  row 3: Relay1LD0/GGIO1.AnIn1.mag.i: INT32 MX -> FLOAT32 MX", "Data sets whose members change:",
            "  DataSet row 1: Relay1LD0/LLN0.Measures: member 3: none -> Timestamp Relay1LD0/GGIO1.AnIn1.t",
            "Rows that stay as they are: 2"}));
    // Separated as a spreadsheet of the system's decimal separator expects.
    EXPECT_TRUE(QString::fromUtf8(readTestFile(csv))
                    .replace(u';', u',')
                    .contains("Variables,3,Relay1LD0/GGIO1.AnIn1.mag.i,type or fc changes,,INT32 MX,FLOAT32 MX"))
        << readTestFile(csv).toStdString();
    EXPECT_EQ(readTestFile(copy), readTestFile(RelayFixture::relayFile("v1")));
    EXPECT_EQ(run.deviceTexts(), QStringList{"Relay1 - relay.cid"});
    EXPECT_TRUE(run.marks().empty());

    // Replace: the copy is the new file, and its rows are checked against it at once.
    ran = inNextDialog(
        [&] { run.importFile(revised); }, [&](QDialog* dialog) { ::click(dialog, "Btn_Replace"); }, {run.window.get()});
    ASSERT_TRUE(ran);
    EXPECT_EQ(readTestFile(copy), readTestFile(RelayFixture::relayFile("v2")));
    EXPECT_EQ(run.deviceTexts(), QStringList{"Relay1 - relay.cid"});
    EXPECT_EQ(run.marks(), (std::map<int, QString>{{2, gone}, {3, retyped}}));
    EXPECT_EQ(run.fakes.messages.texts("question").size(), 2) << "the overwrite question came each time";
}
