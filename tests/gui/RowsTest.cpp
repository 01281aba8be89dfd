/*
 * GUI tests for the spec table's row commands, driven through the main form's popup menu, its row
 * buttons and simulated clicks on the grid. Each test fills a SpecTable with fillRows, acts on the
 * SpecGridView and then checks both the table and the grid's model, so a change that reaches only
 * one of them fails. Grid rows are table rows minus SpecGridModel::kRowOffset, and indexOf does
 * that conversion so the tests can speak in table rows.
 */
#include "GuiFixture.h"

#include "shell/SpecGridModel.h"
#include "shell/SpecGridView.h"
#include "spec/Columns.h"
#include "spec/RowCommands.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include <string>
#include <utility>
#include <vector>

using namespace kovanor;
namespace Col = spec::Col;

namespace {

// Rows 2..(2 + n - 1) with "d<row>" in column 2 and "<row>" in column 7,
// plus the blank totals row.
void fillRows(spec::SpecTable& t, int n)
{
    // Rows 0 and 1 come before the data, then come n data rows and one blank totals row; with n =
    // 4 that is data rows 2..5, totals row 6 and 7 rows in all.
    t.setRowCount(2 + n + 1);
    for (int r = 2; r < 2 + n; ++r) {
        t.setCell(Col::Description, r, "d" + std::to_string(r));
        // Each row's Total is its own row number, so element weights can be checked by hand: rows
        // 3..5 sum to 3 + 4 + 5 = 12.
        t.setCell(Col::Total, r, std::to_string(r));
    }
}

// The column passes through unchanged; only the row is shifted by kRowOffset.
QModelIndex indexOf(shell::SpecGridView* grid, int col, int tableRow)
{
    return grid->model()->index(tableRow - shell::SpecGridModel::kRowOffset, col);
}

void clickCell(shell::SpecGridView* grid, int col, int tableRow)
{
    // visualRect is in viewport coordinates, so the click goes to the viewport rather than to the
    // view itself.
    const QRect r = grid->visualRect(indexOf(grid, col, tableRow));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, r.center());
}

QAction* action(QMenu* menu, const char* name)
{
    for (QAction* a : menu->actions())
        if (a->objectName() == QLatin1String(name))
            return a;
    // ADD_FAILURE is non-fatal because gtest's fatal ASSERT macros can only be used in functions
    // returning void.
    ADD_FAILURE() << "no menu item " << name;
    return nullptr;
}

} // namespace

TEST_F(GuiTest, RowPopupMenuHoldsTheRowCommandsInOrder)
{
    // Separators are recorded as "-" with their empty text, so the comparison fixes both the order
    // of the items and where the separators fall.
    auto* menu = child<QMenu>("PopupMenu1");
    std::vector<std::pair<QString, QString>> items;
    for (QAction* a : menu->actions())
        items.emplace_back(a->isSeparator() ? QStringLiteral("-") : a->objectName(), a->text());
    const std::vector<std::pair<QString, QString>> expected {
        { "N2", "Номерация" },
        { "-", "" },
        { "N4", "Изтриване ред" },
        { "N1", "Копиране ред надолу" },
        { "-", "" },
        { "N6", "Разгрупирай селекция" },
        { "N7", "Разгрупирай всичко" },
        { "-", "" },
        { "N9", "Маркирай" },
        { "N10", "Демаркирай" },
        { "-", "" },
        { "CutList", "Разкрой…" }, // the cut list window, after the row commands
        { "SummaryItem", "Обобщение" },
        { "N11", "Печат…" },
        { "N12", "Запис като PDF…" },
    };
    EXPECT_EQ(items, expected);
    for (const auto& [name, caption] : std::vector<std::pair<const char*, const char*>> {
             { "BitBtn5", "Изтриване ред" }, { "BitBtn9", "Вмъкни нагоре" }, { "BitBtn8", "Вмъкни отдолу" },
             { "BitBtn12", "Ред нагоре" }, { "BitBtn13", "Ред надолу" } })
        EXPECT_EQ(child<QPushButton>(name)->text(), QString::fromUtf8(caption)) << name;

    // A right click on the table opens the menu.
    auto* grid = form->specGrid();
    fillRows(form->specTable(), 2);
    const QRect cell = grid->visualRect(indexOf(grid, 2, 2));
    // A Mouse-reason context menu event needs the position local to the viewport and the same
    // point mapped to global coordinates.
    QContextMenuEvent rightClick(QContextMenuEvent::Mouse, cell.center(), grid->viewport()->mapToGlobal(cell.center()));
    QApplication::sendEvent(grid->viewport(), &rightClick);
    // sendEvent delivers synchronously, so the menu is already shown here; closing it keeps it
    // from staying open afterwards.
    EXPECT_TRUE(menu->isVisible());
    menu->close();
}

TEST_F(GuiTest, ClickOnAnElementMarkSelectsItsRowsForNumbering)
{
    auto& t = form->specTable();
    auto* grid = form->specGrid();
    fillRows(t, 6);
    t.setCurrent(0, 3);
    t.setSelection({ 0, 3, 0, 5 });
    // Numbering merges Element and ElementWeight over the three rows, and the weight is the sum of
    // their Totals, 12.
    spec::numberElement(t, form->decimalSeparator());
    // Lets pending updates reach the grid before its spans are read.
    QApplication::processEvents();
    EXPECT_EQ(grid->rowSpan(3 - shell::SpecGridModel::kRowOffset, Col::Element), 3);
    EXPECT_EQ(grid->rowSpan(3 - shell::SpecGridModel::kRowOffset, Col::ElementWeight), 3);
    EXPECT_EQ(t.cell(Col::ElementWeight, 3), "12");

    // The user changes a weight inside the element, clicks the element's mark
    // (anywhere over its merged cell) and numbers again.
    t.setCell(Col::Total, 5, "100");
    // A click on the merged mark selects all three of the element's rows, as the next two checks
    // show.
    clickCell(grid, Col::Element, 3);
    EXPECT_EQ(t.currentRow(), 3);
    EXPECT_EQ(t.selectedRowCount(), 3);
    action(form->PopupMenu1, "N2")->trigger();
    // With row 5's Total now 100, the sum is 3 + 4 + 100 = 107.
    EXPECT_EQ(t.cell(Col::ElementWeight, 3), "107");
    EXPECT_EQ(t.cell(Col::Position, 5), "3");

    // The mark typed into the merged cell is the text of the element's top row.
    const QRect span = grid->visualRect(indexOf(grid, Col::Element, 3));
    EXPECT_GT(span.height(), 2 * grid->rowHeight(1)); // drawn once over its three rows
    // A double click low in the merged cell edits the element's top row.
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, QPoint(span.center().x(), span.bottom() - 3));
    auto* editor = grid->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    // Selecting first makes the typed text replace the mark instead of being appended to it.
    editor->selectAll();
    QTest::keyClicks(editor, "A7");
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(t.cell(Col::Element, 3), "A7");
    EXPECT_EQ(t.cell(Col::Element, 4), "");

    // Ungroup from a cell of the element's last row.
    clickCell(grid, Col::Description, 5);
    action(form->PopupMenu1, "N6")->trigger();
    QApplication::processEvents();
    EXPECT_EQ(grid->rowSpan(3 - shell::SpecGridModel::kRowOffset, Col::Element), 1);
    EXPECT_EQ(t.merges().size(), 2u); // the header merges
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

TEST_F(GuiTest, RowButtonsEditTheTableAndTheGridFollows)
{
    auto& t = form->specTable();
    auto* grid = form->specGrid();
    auto* model = grid->model();
    fillRows(t, 4); // rows 2..5 and the totals row 6
    t.setCell(Col::Kind, 3, "Profile");

    clickCell(grid, Col::Count, 3);
    // The queued answer declines the confirmation, so the question is recorded and the table keeps
    // its 7 rows.
    answers = { false };
    QTest::mouseClick(child<QPushButton>("BitBtn5"), Qt::LeftButton);
    EXPECT_EQ(questions, QStringList { "Delete row?" });
    EXPECT_EQ(t.rowCount(), 7);

    answers = { true };
    // After the delete, d4 moves up into table row 3, which is model row 1.
    QTest::mouseClick(child<QPushButton>("BitBtn5"), Qt::LeftButton);
    EXPECT_EQ(t.rowCount(), 6);
    EXPECT_EQ(model->rowCount(), 4);
    EXPECT_EQ(model->index(1, Col::Description).data().toString(), "d4");

    // The current cell moves with the row, and onto the Position column even though the click was
    // on Count.
    QTest::mouseClick(child<QPushButton>("BitBtn13"), Qt::LeftButton); // d4 down
    EXPECT_EQ(model->index(2, Col::Description).data().toString(), "d4");
    EXPECT_EQ(grid->currentIndex(), indexOf(grid, Col::Position, 4));

    QTest::mouseClick(child<QPushButton>("BitBtn12"), Qt::LeftButton); // and back up
    EXPECT_EQ(model->index(1, Col::Description).data().toString(), "d4");
    EXPECT_EQ(grid->currentIndex(), indexOf(grid, Col::Position, 3));

    // Inserting below row 3 makes the new blank row 4 current.
    QTest::mouseClick(child<QPushButton>("BitBtn8"), Qt::LeftButton); // below row 3
    EXPECT_EQ(t.rowCount(), 7);
    EXPECT_EQ(grid->currentIndex(), indexOf(grid, Col::Position, 4));
    EXPECT_EQ(model->index(2, Col::Description).data().toString(), "");

    // The new row is inserted at row 4, above the earlier blank row, and it becomes current.
    QTest::mouseClick(child<QPushButton>("BitBtn9"), Qt::LeftButton); // above the blank row
    EXPECT_EQ(t.rowCount(), 8);
    EXPECT_EQ(grid->currentIndex(), indexOf(grid, Col::Position, 4));

    clickCell(grid, Col::Description, 2);
    action(form->PopupMenu1, "N1")->trigger(); // copy row down
    EXPECT_EQ(t.cell(Col::Description, 3), "d2");
    EXPECT_EQ(model->index(1, Col::Description).data().toString(), "d2");
    // Model row 1 is table row 3, so the cursor follows the copy.
    EXPECT_EQ(grid->currentIndex().row(), 1);

    // Mark the current row over a selection of three columns.
    grid->selectionModel()->select(
        QItemSelection(indexOf(grid, Col::Description, 3), indexOf(grid, 4, 4)), QItemSelectionModel::Select);
    // Only the current row 3 is painted, over the selected columns 2..4; row 4, though inside the
    // selection, stays white.
    action(form->PopupMenu1, "N9")->trigger();
    for (int c = 0; c < spec::kColumnCount; ++c)
        EXPECT_EQ(t.fill(c, 3), c >= 2 && c <= 4 ? spec::kRed : spec::kWhite) << c;
    // The model shows the red fill as the background colour of model row 1, which is table row 3.
    EXPECT_EQ(model->index(1, 3).data(Qt::BackgroundRole).value<QColor>(), QColor(255, 0, 0));
    EXPECT_EQ(t.fill(3, 4), spec::kWhite);
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}
