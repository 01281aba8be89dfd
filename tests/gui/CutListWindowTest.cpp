// The cut list window: opened from the table's pop-up menu, it reads the
// table and its settings, shows the groups and the bars, copies them, and
// names the cell of a length that is not a number.
#include "GuiFixture.h"

#include "cutlist/CutListWindow.h"
#include "spec/Columns.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <map>
#include <string>
#include <vector>

using namespace kovanor;
namespace Col = spec::Col;

namespace {

using Cells = std::map<int, std::string>;

Cells profile(const std::string& name, const std::string& length, const std::string& count)
{
    // Every row built here weighs 42.3 per unit, so the weights in the tests below come from that
    // value and the lengths.
    return { { Col::Kind, "Profile" }, { Col::HeightOrDesignation, name }, { Col::Length, length },
        { Col::Count, count }, { Col::PerUnit, "42.3" } };
}

class CutListWindow : public GuiTest {
protected:
    // The tables below are written with a decimal point, whatever the
    // locale the tests run in; the last test takes the comma.
    void SetUp() override
    {
        GuiTest::SetUp();
        form->setDecimalSeparator('.');
    }

    void fill(const std::vector<Cells>& rows)
    {
        spec::SpecTable& t = form->specTable();
        // Item rows start at kFirstItemRow and one row follows them, so n rows need kFirstItemRow
        // + n + 1. Row i of the list goes to table row kFirstItemRow + i.
        t.setRowCount(spec::kFirstItemRow + static_cast<int>(rows.size()) + 1);
        for (size_t i = 0; i < rows.size(); ++i)
            for (const auto& [col, text] : rows[i])
                t.setCell(col, spec::kFirstItemRow + static_cast<int>(i), text);
    }

    // "Разкрой…" from the table's pop-up menu.
    gui::CutListForm* open()
    {
        // Finds the action by object name and keeps the last match. EXPECT is used instead of
        // ASSERT so that this pointer-returning helper can report a failure and return null, which
        // the callers then ASSERT.
        QAction* action = nullptr;
        for (QAction* a : form->PopupMenu1->actions())
            if (a->objectName() == QLatin1String("CutList"))
                action = a;
        EXPECT_NE(action, nullptr);
        if (!action)
            return nullptr;
        EXPECT_EQ(action->text(), QStringLiteral("Разкрой…"));
        action->trigger();
        // The window is looked up as a child of the form by object name after the trigger, so
        // opening it a second time finds the same object.
        auto* w = form->findChild<gui::CutListForm*>(QStringLiteral("CutListForm"));
        EXPECT_NE(w, nullptr);
        return w;
    }

    static QString cell(const QTableWidget* t, int row, int col)
    {
        const QTableWidgetItem* item = t->item(row, col);
        return item ? item->text() : QStringLiteral("<none>");
    }
};

TEST_F(CutListWindow, ShowsTheGroupsTheBarsAndCopiesThem)
{
    fill({ profile("HEA 200", "3995", "3"),
        { { Col::Kind, "Custom1" }, { Col::Description, "Кутия 100x200x10mm" }, { Col::Length, "13000" },
            { Col::Count, "1" }, { Col::PerUnit, "43.96" } },
        profile("HEA 200", "8100", "1"), profile("IPE 300", "0", "2") });
    gui::CutListForm* w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    // These four values are the settings the window starts with before anything is typed.
    EXPECT_EQ(w->Stock_Edit->text(), QStringLiteral("12000"));
    EXPECT_EQ(w->Kerf_Edit->text(), QStringLiteral("3"));
    EXPECT_EQ(w->Trim_Edit->text(), QStringLiteral("0"));
    EXPECT_EQ(w->MinOffcut_Edit->text(), QStringLiteral("500"));

    QTest::mouseClick(w->Compute_Btn, Qt::LeftButton);
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
    const QTableWidget* groups = w->Groups_Grid;
    // The box is grouped apart from HEA 200 under its description. IPE 300, whose length is 0, is
    // dropped with a note and forms no group.
    ASSERT_EQ(groups->rowCount(), 3); // two designations and the totals
    // Worked through: 3 × 3995 + 8100 = 20085 mm of pieces on 2 × 12000 = 24000 mm of stock, and
    // that stock weighs 24000 / 1000 × 42.3 = 1015.2.
    const QStringList hea
        = { "HEA 200", "2 x 12000", "2 (оптимално)", "20085", "24000", "3897", "18", "0.07", "1015.2", "0" };
    for (int c = 0; c < static_cast<int>(hea.size()); ++c)
        EXPECT_EQ(cell(groups, 0, c), hea[c]) << c;
    EXPECT_EQ(cell(groups, 1, 0), QStringLiteral("Кутия 100x200x10mm"));
    EXPECT_EQ(cell(groups, 1, 1), QString()); // its only piece fits no bar
    EXPECT_EQ(cell(groups, 2, 0), QStringLiteral("Общо"));
    EXPECT_EQ(cell(groups, 2, 1), QStringLiteral("2"));

    const QTableWidget* bars = w->Bars_Grid;
    ASSERT_EQ(bars->rowCount(), 3);
    // The bracketed number after each piece is its table row: row 2 for the 3995 pieces, row 4 for
    // the 8100 one, and row 3 for the 13000 box that fits no 12000 bar.
    EXPECT_EQ(cell(bars, 0, 3), QStringLiteral("3995 (2) 3995 (2) 3995 (2)"));
    EXPECT_EQ(cell(bars, 0, 4), QStringLiteral("6"));
    EXPECT_EQ(cell(bars, 1, 3), QStringLiteral("8100 (4)"));
    EXPECT_EQ(cell(bars, 2, 1), QStringLiteral("не се побира"));
    EXPECT_EQ(cell(bars, 2, 3), QStringLiteral("13000 (3)"));
    // Row 5 is the fourth item counting from row 2, the IPE 300 with length 0.
    EXPECT_EQ(w->Notes_Label->text(), QStringLiteral("Ред 5: дължината не е по-голяма от 0: редът е пропуснат"));

    QTest::mouseClick(w->Copy_Btn, Qt::LeftButton);
    const QString copied = QApplication::clipboard()->text();
    // The copy must equal resultText exactly: tab-separated, with one line per bar ending in a
    // newline.
    EXPECT_EQ(copied, w->resultText());
    EXPECT_TRUE(copied.startsWith(QStringLiteral("Профил\tПръти за поръчка\t"))) << copied.toStdString();
    EXPECT_TRUE(copied.contains(QStringLiteral("HEA 200\t1\t12000\t3995 (2) 3995 (2) 3995 (2)\t6\n")))
        << copied.toStdString();

    // The same window opens again, with its settings kept.
    w->Kerf_Edit->setText(QStringLiteral("0"));
    // Closing does not destroy the window; the next open must return the same object, still
    // holding the kerf typed before.
    w->close();
    EXPECT_EQ(open(), w);
    EXPECT_EQ(w->Kerf_Edit->text(), QStringLiteral("0"));
}

TEST_F(CutListWindow, ANumberThatIsNotOneNamesItsCellAndSettingsAreChecked)
{
    fill({ profile("HEA 200", "1000", "1"), profile("HEA 200", "6 m", "1") });
    gui::CutListForm* w = open();
    ASSERT_NE(w, nullptr);
    QTest::mouseClick(w->Compute_Btn, Qt::LeftButton);
    ASSERT_EQ(errors.size(), 1);
    // The error names the row and the column of '6 m', and the table's current cell moves to that
    // bad Length cell in row 3.
    EXPECT_EQ(errors[0], QStringLiteral("Ред 3, колона 14: '6 m' is not a valid floating point value"));
    EXPECT_EQ(form->specTable().currentRow(), 3);
    EXPECT_EQ(form->specTable().currentCol(), Col::Length);

    form->specTable().setCell(Col::Length, 3, "2000");
    // The settings are checked as well, and each failed Compute adds exactly one message to
    // errors.
    w->Trim_Edit->setText(QStringLiteral("6000"));
    QTest::mouseClick(w->Compute_Btn, Qt::LeftButton);
    ASSERT_EQ(errors.size(), 2);
    EXPECT_EQ(errors[1], QStringLiteral("the end trim leaves nothing of a stock length"));
    w->Trim_Edit->setText(QStringLiteral("0"));
    w->Stock_Edit->setText(QStringLiteral("12 m"));
    QTest::mouseClick(w->Compute_Btn, Qt::LeftButton);
    ASSERT_EQ(errors.size(), 3);
    // In '12 m' the message quotes the part 'm' that does not read as a number.
    EXPECT_TRUE(errors[2].contains(QStringLiteral("'m'"))) << errors[2].toStdString();
}

TEST_F(CutListWindow, ADecimalComma)
{
    // The comma then holds for the table cells, the settings and the shown results alike.
    form->setDecimalSeparator(',');
    fill({ profile("HEA 200", "1000,5", "2") });
    form->specTable().setCell(Col::PerUnit, 2, "42,3");
    gui::CutListForm* w = open();
    ASSERT_NE(w, nullptr);
    // Two stock lengths are separated by ';', and the 6000 bar is the one used for the two 1000,5
    // pieces.
    w->Stock_Edit->setText(QStringLiteral("12000; 6000"));
    w->Kerf_Edit->setText(QStringLiteral("2,5"));
    QTest::mouseClick(w->Compute_Btn, Qt::LeftButton);
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
    ASSERT_EQ(w->Bars_Grid->rowCount(), 1);
    EXPECT_EQ(cell(w->Bars_Grid, 0, 2), QStringLiteral("6000"));
    EXPECT_EQ(cell(w->Bars_Grid, 0, 3), QStringLiteral("1000,5 (2) 1000,5 (2)"));
    // 2 × 1000,5 = 2001 of pieces, and 6000 / 1000 × 42,3 = 253,8 is the weight of the one bar.
    EXPECT_EQ(cell(w->Groups_Grid, 0, 3), QStringLiteral("2001"));
    EXPECT_EQ(cell(w->Groups_Grid, 0, 8), QStringLiteral("253,8"));
}

} // namespace
