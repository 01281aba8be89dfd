#include "GuiFixture.h"
#include "calculators/BoxWindow.h"
#include "shell/CatalogueModel.h"
#include "shell/SpecGridModel.h"
#include "shell/SpecGridView.h"
#include "shell/Widgets.h"
#include "spec/Columns.h"
#include "summary/SummaryForm.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTest>

#include <string>

using namespace kovanor;
namespace Col = spec::Col;

namespace {

// Profile rows 2..(2 + n - 1) of 1 m, one piece each, and the totals row.
void profileRows(spec::SpecTable& t, int n)
{
    t.setRowCount(2 + n + 1);
    for (int r = 2; r < 2 + n; ++r) {
        t.setCell(Col::Kind, r, "Profile");
        t.setCell(Col::HeightOrDesignation, r, "HEA " + std::to_string(100 * r));
        t.setCell(Col::PerUnit, r, "10");
        t.setCell(Col::Paint, r, "1");
        t.setCell(Col::Length, r, "1000");
        t.setCell(Col::Count, r, "1");
        t.setCell(Col::Material, r, r % 2 ? "S355" : "S235");
    }
}

QModelIndex indexOf(shell::SpecGridView* grid, int col, int tableRow)
{
    return grid->model()->index(tableRow - shell::SpecGridModel::kRowOffset, col);
}

void press(QWidget* w, Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QTest::keyClick(w, key, mods);
    QApplication::processEvents();
}

// Types any text, Cyrillic included, as key presses.
void typeText(QWidget* w, const QString& text)
{
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

bool shownGrey(const QModelIndex& index)
{
    return index.data(Qt::ForegroundRole).value<QColor>() == QColor(Qt::gray)
        && index.data(Qt::ToolTipRole).toString() == QStringLiteral("Натиснете Изчисли");
}

} // namespace

// Ctrl+Z undoes and Ctrl+Y / Ctrl+Shift+Z redo commands, cell edits and a
// calculator's hand-off, wherever the focus is in the main window.
TEST_F(GuiTest, UndoAndRedoFromTheKeysAndTheButtons)
{
    auto& t = form->specTable();
    auto* grid = form->specGrid();
    grid->setFocus();

    // The table as it starts is where undoing ends.
    EXPECT_FALSE(child<QPushButton>("UndoBtn")->isEnabled());
    press(grid, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(t.cell(Col::Description, 0), "Описание");

    // A command: "Планка" writes a row and appends one.
    QTest::mouseClick(child<QPushButton>("BitBtn10"), Qt::LeftButton);
    ASSERT_EQ(t.cell(Col::Kind, 2), "Plate");
    ASSERT_EQ(t.rowCount(), 4);
    press(grid, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(t.cell(Col::Kind, 2), "");
    EXPECT_EQ(t.rowCount(), 3);
    press(grid, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(t.cell(Col::Kind, 2), "Plate");
    EXPECT_EQ(t.rowCount(), 4);

    // A cell edit through the grid, undone with the focus in the file name
    // field and redone with Ctrl+Shift+Z.
    grid->model()->setData(indexOf(grid, Col::Length, 2), QStringLiteral("350"), Qt::EditRole);
    QApplication::processEvents();
    auto* fileName = child<QLineEdit>("Edit5");
    fileName->setFocus();
    press(fileName, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(t.cell(Col::Length, 2), "200");
    EXPECT_EQ(fileName->text(), QStringLiteral("kmd.xls"));
    press(fileName, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(t.cell(Col::Length, 2), "350");

    // "Изчисли" and its undo by the button.
    QTest::mouseClick(child<QPushButton>("BitBtn7"), Qt::LeftButton);
    EXPECT_EQ(t.cell(Col::Description, 2), "Планка 10 x 100 x 350 mm");
    auto* undo = child<QPushButton>("UndoBtn");
    EXPECT_TRUE(undo->isEnabled());
    QTest::mouseClick(undo, Qt::LeftButton);
    EXPECT_EQ(t.cell(Col::Description, 2), "");
    QTest::mouseClick(child<QPushButton>("RedoBtn"), Qt::LeftButton);
    EXPECT_EQ(t.cell(Col::Description, 2), "Планка 10 x 100 x 350 mm");

    // A calculator's "Добави в таблицата" is undone from the main window.
    auto* box = qobject_cast<calculators::TForm88*>(app::Form88);
    ASSERT_NE(box, nullptr);
    t.setCurrent(1, t.rowCount() - 1);
    QTest::mouseClick(box->findChild<QPushButton*>(QStringLiteral("OKBtn")), Qt::LeftButton);
    QTest::mouseClick(box->findChild<QPushButton*>(QStringLiteral("BitBtn1")), Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_EQ(t.cell(Col::Kind, 3), "Custom1");
    ASSERT_EQ(t.rowCount(), 5);
    grid->setFocus();
    press(grid, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(t.cell(Col::Kind, 3), "");
    EXPECT_EQ(t.rowCount(), 4);
    EXPECT_EQ(t.cell(Col::Description, 2), "Планка 10 x 100 x 350 mm"); // the step before stays
}

TEST_F(GuiTest, DeletingSeveralRowsNamesTheirCountAndComesBack)
{
    auto& t = form->specTable();
    profileRows(t, 5);
    t.setCurrent(2, 3);
    t.setSelection({ 2, 3, 2, 5 });
    answers = { true };
    QTest::mouseClick(child<QPushButton>("BitBtn5"), Qt::LeftButton);
    EXPECT_EQ(questions, QStringList { "Delete 3 rows?" });
    EXPECT_EQ(t.rowCount(), 5);
    press(form->specGrid(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(t.rowCount(), 8);
    EXPECT_EQ(t.cell(Col::HeightOrDesignation, 4), "HEA 400");
}

// The totals row's sums and an element's sums turn grey after a change and
// come back after "Изчисли"; the texts stay what they are.
TEST_F(GuiTest, OutdatedSumsAreGreyUntilTheNextCalculation)
{
    auto& t = form->specTable();
    auto* grid = form->specGrid();
    profileRows(t, 3);
    QTest::mouseClick(child<QPushButton>("BitBtn7"), Qt::LeftButton);
    t.setCurrent(0, 2);
    t.setSelection({ 0, 2, 0, 3 });
    form->N2Click(); // rows 2 and 3 as one element
    QApplication::processEvents();
    const QModelIndex total = indexOf(grid, Col::Total, 5);
    const QModelIndex paint = indexOf(grid, Col::PaintTotal, 5);
    const QModelIndex element = indexOf(grid, Col::ElementWeight, 2);
    EXPECT_EQ(total.data().toString(), QStringLiteral("30"));
    EXPECT_FALSE(shownGrey(total));
    EXPECT_FALSE(shownGrey(element));

    grid->model()->setData(indexOf(grid, Col::Length, 3), QStringLiteral("2000"), Qt::EditRole);
    QApplication::processEvents();
    EXPECT_TRUE(shownGrey(total));
    EXPECT_TRUE(shownGrey(paint));
    EXPECT_TRUE(shownGrey(element));
    EXPECT_FALSE(shownGrey(indexOf(grid, Col::Total, 4)));
    EXPECT_EQ(total.data().toString(), QStringLiteral("30"));

    press(grid, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_FALSE(shownGrey(total));
    press(grid, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_TRUE(shownGrey(total));
    QTest::mouseClick(child<QPushButton>("BitBtn7"), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_FALSE(shownGrey(total));
    EXPECT_EQ(total.data().toString(), QStringLiteral("40"));
    EXPECT_TRUE(shownGrey(element)); // numbered before: no longer adds up
}

TEST_F(GuiTest, ACalculatorGreysItsResultsAfterAnInputChanges)
{
    auto* box = qobject_cast<calculators::TForm88*>(app::Form88);
    box->showModeless();
    auto* compute = box->findChild<QPushButton*>(QStringLiteral("OKBtn"));
    auto* weight = box->findChild<QLineEdit*>(QStringLiteral("Edit8"));
    auto* width = box->findChild<QLineEdit*>(QStringLiteral("b_Edit"));
    auto grey = [&] { return weight->palette().color(QPalette::Text) == QColor(Qt::gray); };
    QTest::mouseClick(compute, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_FALSE(grey());
    const QString computed = weight->text();
    QTest::keyClick(width, Qt::Key_0);
    EXPECT_TRUE(grey());
    EXPECT_EQ(weight->toolTip(), QStringLiteral("Натиснете Изчисли"));
    EXPECT_EQ(weight->text(), computed); // the text stays

    width->setText(QStringLiteral("x")); // a failed computation keeps them grey
    QTest::mouseClick(compute, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(errors.size(), 1);
    EXPECT_TRUE(grey());

    width->setText(QStringLiteral("1000"));
    QTest::mouseClick(compute, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_FALSE(grey());
    box->close();
}

// Ctrl+R shows the summary; it follows the table and the header language and
// copies as tab-separated text.
TEST_F(GuiTest, SummaryWindowFollowsTheTableAndCopiesAsText)
{
    auto& t = form->specTable();
    profileRows(t, 3);
    QTest::mouseClick(child<QPushButton>("BitBtn7"), Qt::LeftButton);
    form->specGrid()->setFocus();
    press(form->specGrid(), Qt::Key_R, Qt::ControlModifier);
    summary::SummaryForm* s = form->summaryForm();
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->isVisible());
    EXPECT_EQ(s->objectName(), QStringLiteral("SummaryForm"));
    QTableWidget* byMaterial = s->table(0);
    ASSERT_EQ(byMaterial->rowCount(), 3); // S235, S355, total
    EXPECT_EQ(byMaterial->item(0, 0)->text(), QStringLiteral("S235"));
    EXPECT_EQ(byMaterial->item(0, 1)->text(), QStringLiteral("20"));
    EXPECT_EQ(byMaterial->item(2, 0)->text(), QStringLiteral("Общо"));
    EXPECT_EQ(byMaterial->item(2, 1)->text(), QStringLiteral("30"));
    EXPECT_EQ(byMaterial->item(2, 3)->text(), QStringLiteral("3"));

    // A change of the table while it is open.
    t.setCurrent(0, 2);
    answers = { true };
    QTest::mouseClick(child<QPushButton>("BitBtn5"), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(byMaterial->item(byMaterial->rowCount() - 1, 3)->text(), QStringLiteral("2"));

    // The header language.
    child<shell::RadioGroup>("RadioGroup2")->button(1)->click();
    QApplication::processEvents();
    EXPECT_EQ(byMaterial->horizontalHeaderItem(1)->text(), QStringLiteral("Weight [kg]"));
    EXPECT_EQ(s->windowTitle(), QStringLiteral("Summary"));

    press(s, Qt::Key_C, Qt::ControlModifier);
    const QStringList lines = QApplication::clipboard()->text().split(QLatin1Char('\n'));
    EXPECT_EQ(lines.value(0), QStringLiteral("Material\tWeight [kg]\tPaint [m2]\tRows"));
    EXPECT_EQ(lines.value(1).split(QLatin1Char('\t')).size(), 4);
    s->close();
}

// Ctrl+F, typing, F3 / Shift+F3 and Esc; the family's defaults as a click on
// its radio item sets them.
TEST_F(GuiTest, CatalogueSearchFindsRowsAndSetsTheFamily)
{
    auto* search = child<QLineEdit>("CatalogueSearch");
    auto* catalogue = form->catalogueGrid();
    auto* families = child<shell::RadioGroup>("RadioGroup1");
    form->specGrid()->setFocus();
    press(form->specGrid(), Qt::Key_F, Qt::ControlModifier);
    EXPECT_TRUE(search->hasFocus());
    auto designation = [&] { return catalogue->currentIndex().data().toString(); };

    for (const char* query : { "hea300", "HEA 300", "НЕА300" }) {
        search->clear();
        typeText(search, QString::fromUtf8(query));
        EXPECT_EQ(designation(), QStringLiteral("HEA 300")) << query;
    }
    EXPECT_EQ(families->itemIndex(), 4);
    EXPECT_EQ(form->defaultNote, "2T HE EN 53-62");

    search->clear();
    QTest::keyClicks(search, QStringLiteral("300"));
    const QString first = designation();
    press(search, Qt::Key_F3);
    const QString second = designation();
    EXPECT_NE(first, second);
    EXPECT_TRUE(second.contains(QStringLiteral("300")));
    press(search, Qt::Key_Return);
    press(search, Qt::Key_F3, Qt::ShiftModifier);
    EXPECT_EQ(designation(), second);
    press(search, Qt::Key_F3, Qt::ShiftModifier);
    EXPECT_EQ(designation(), first);

    // Concrete: the family and its defaults follow the row found.
    search->clear();
    typeText(search, QStringLiteral("Бетон"));
    EXPECT_EQ(families->itemIndex(), 16);
    EXPECT_EQ(form->defaultKind, "Concrete");
    EXPECT_EQ(form->defaultMaterial, "C25/30");

    press(search, Qt::Key_Escape);
    EXPECT_TRUE(form->specGrid()->hasFocus());
}
