/*
 * Drives the anchor-resin window through its own controls. The fixture opens the window modeless
 * over the main window that GuiTest starts. Each test clicks buttons and types into drop-downs,
 * then reads back the widgets, the window's two tables (perAnchorTable, mixTable) and the main
 * window's specification table. Step 1 (BitBtn3) fills the per-anchor table from the fields. Step
 * 2 (BitBtn4) moves that result into the current combination row, step 3 (BitBtn1) totals the
 * combination, and step 4 (BitBtn6) writes one line into the specification. Table cells are
 * addressed column first, then row.
 */
#include "GuiFixture.h"

#include "calculators/Lepilo.h"
#include "calculators/LepiloWindow.h"
#include "shell/Widgets.h"
#include "spec/SpecTable.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

using namespace kovanor;
using calculators::TextGrid;

namespace {

// A GuiTest whose controls are looked up in the resin window instead of the main window; the main
// window stays open beneath it, so its language choice and specification table can still be
// reached through `form`.
class LepiloTest : public GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        // app::Lepilo_Form exists only after createWindows has run in GuiTest::SetUp, so this must
        // follow the base call.
        window = app::Lepilo_Form;
        window->showModeless();
        QApplication::processEvents();
    }

    // A name that is missing from this window fails the test through childOf and gives back null.
    template <typename T> T* own(const char* name) const { return childOf<T>(window, name); }

    void press(const char* name) { QTest::mouseClick(own<QPushButton>(name), Qt::LeftButton); }
    QString text(const char* edit) const { return own<QLineEdit>(edit)->text(); }
    void setText(const char* edit, const QString& t) { own<QLineEdit>(edit)->setText(t); }

    // Replaces the text of an editable drop-down by typing, as the user does.
    void typeInto(const char* combo, const QString& t)
    {
        QLineEdit* line = own<QComboBox>(combo)->lineEdit();
        // Ctrl+A selects the whole line first, so the typed keys replace the text instead of
        // adding to it; the tests rely on typed text acting differently from an item chosen from
        // the list.
        QTest::keyClick(line, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(line, t);
    }

    // Clicks a cell of the combination table; with Shift it extends the selection.
    void clickMixRow(int row, Qt::KeyboardModifiers mods = {})
    {
        QTableView* view = own<QTableView>("StringGrid2");
        // Rows here are combination-table rows, and the view's model has no header row, so table
        // row 2 is model row 1.
        const QModelIndex i = view->model()->index(row - 1, 0);
        // The click lands in the middle of the cell's rectangle on the viewport, so the row must
        // be laid out and in view.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, mods, view->visualRect(i).center());
    }

    // Unlike num(), which uses the system separator, this follows the separator the main window is
    // set to use, which is what the resin window writes.
    std::string number(const char* dotted) const
    {
        std::string s = dotted;
        for (char& c : s)
            if (c == '.')
                c = form->decimalSeparator();
        return s;
    }

    calculators::TLepilo_Form* window = nullptr;
};

} // namespace

// Pins the designed start: diameter 24 at index 5 of 8 items, package 1400000 of 3 items, the
// default length, ratio and hole, and no errors raised while the window opened.
TEST_F(LepiloTest, StartsWithItsFieldsAndBlankTables)
{
    auto* diameter = own<QComboBox>("diam_ComboBox");
    auto* package = own<QComboBox>("Op_ComboBox");
    EXPECT_EQ(window->windowTitle(), "Смола за анкери");
    EXPECT_EQ(diameter->currentText(), "24");
    EXPECT_EQ(diameter->currentIndex(), 5);
    EXPECT_EQ(diameter->count(), 8);
    EXPECT_EQ(package->currentText(), "1400000");
    EXPECT_EQ(package->count(), 3);
    EXPECT_EQ(text("L_Edit"), "210");
    EXPECT_EQ(text("br_Edit").toStdString(), number("0.667"));
    EXPECT_EQ(text("hole_Edit"), "28");
    const std::pair<const char*, const char*> captions[] = {
        { "BitBtn3", "1" },
        { "BitBtn4", "2" },
        { "BitBtn1", "3" },
        { "BitBtn6", "4" },
        { "BitBtn5", "Изтриване ред" },
        { "BitBtn9", "Вмъкни нагоре" },
        { "BitBtn8", "Вмъкни отдолу" },
        { "BitBtn2", "" },
    };
    for (const auto& [name, caption] : captions)
        EXPECT_EQ(own<QPushButton>(name)->text(), QString::fromUtf8(caption)) << name;
    // These widgets only have to exist; childOf fails the test if one is absent.
    for (const char* name : { "Total_Edit", "Edit1", "Edit2", "Image1" })
        own<QWidget>(name);
    auto* perAnchor = own<QTableView>("StringGrid");
    EXPECT_EQ(perAnchor->model()->rowCount(), 2);
    EXPECT_EQ(perAnchor->model()->columnCount(), 7);
    EXPECT_EQ(perAnchor->columnWidth(0), 63);
    EXPECT_EQ(perAnchor->model()->headerData(0, Qt::Horizontal).toString(), "");
    EXPECT_EQ(own<QTableView>("StringGrid2")->model()->rowCount(), 1);
    EXPECT_EQ(own<QTableView>("StringGrid2")->model()->columnCount(), 4);
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

TEST_F(LepiloTest, StepOneFollowsTheDropDownsAndTheButton)
{
    const TextGrid& perAnchor = window->perAnchorTable();
    auto* diameter = own<QComboBox>("diam_ComboBox");

    // Step 1 with the start values: row 1 is the value row, column 5 holds the resin volume, and
    // column 6 reads 16 for diameter 24 and package 1400000.
    press("BitBtn3");
    EXPECT_EQ(perAnchor.cell(6, 1), "16");
    EXPECT_EQ(perAnchor.cell(5, 1), number("86248.4050495192"));
    EXPECT_EQ(own<QTableView>("StringGrid")->model()->headerData(5, Qt::Horizontal).toString(), "Resin,mm3");
    EXPECT_EQ(window->mixTable().cell(1, 0), "Resin,mm3");

    // Choosing "16" sets the hole and recomputes.
    QTest::keyClick(diameter, Qt::Key_Up);
    // Two Up keys from index 5 land on "16" at index 3. A diameter chosen this way sets the hole
    // from the diameter (18 for 16) and reruns step 1, as row 1 shows.
    QTest::keyClick(diameter, Qt::Key_Up);
    EXPECT_EQ(diameter->currentText(), "16");
    EXPECT_EQ(text("hole_Edit"), "18");
    EXPECT_EQ(perAnchor.cell(0, 1), "16");
    EXPECT_EQ(perAnchor.cell(1, 1), "18");

    // A package chosen resets a hole typed by hand from the chosen diameter.
    setText("hole_Edit", "19");
    // Down from the first package selects 500000. Choosing a package puts the hole back to the
    // value for the chosen diameter, so the hand-typed 19 becomes 18 again; step 1 does the same.
    QTest::keyClick(own<QComboBox>("Op_ComboBox"), Qt::Key_Down);
    EXPECT_EQ(own<QComboBox>("Op_ComboBox")->currentText(), "500000");
    EXPECT_EQ(text("hole_Edit"), "18");
    setText("hole_Edit", "19");
    press("BitBtn3");
    EXPECT_EQ(text("hole_Edit"), "18");

    // A diameter typed by hand leaves the hole as it stands.
    setText("hole_Edit", "25");
    // Typing 22 changes the diameter without a list choice, so the typed hole of 25 is kept and
    // step 1 runs with both values.
    typeInto("diam_ComboBox", "22");
    EXPECT_EQ(diameter->currentText(), "22");
    EXPECT_EQ(text("hole_Edit"), "25");
    EXPECT_EQ(perAnchor.cell(0, 1), "22");
    EXPECT_EQ(perAnchor.cell(1, 1), "25");
    // Typing the package back keeps the hole as well; column 6 now reads 20 for diameter 22, hole
    // 25 and package 1400000.
    typeInto("Op_ComboBox", "1400000");
    EXPECT_EQ(text("hole_Edit"), "25");
    EXPECT_EQ(perAnchor.cell(6, 1), "20");
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

TEST_F(LepiloTest, BadFieldsShowTheErrorAndLeaveTheTables)
{
    const TextGrid& perAnchor = window->perAnchorTable();
    press("BitBtn3");
    // The value from a good run, kept to show that the failing runs below leave the table alone.
    const std::string n = perAnchor.cell(6, 1);

    // A non-numeric length reports the conversion error and a zero ratio is refused with its own
    // message; neither run changes the table.
    setText("L_Edit", "abc");
    press("BitBtn3");
    setText("L_Edit", "210");
    setText("br_Edit", "0");
    press("BitBtn3");
    EXPECT_EQ(perAnchor.cell(6, 1), n);
    ASSERT_EQ(errors.size(), 2);
    EXPECT_EQ(errors[0], "'abc' is not a valid floating point value");
    EXPECT_TRUE(errors[1].contains("must not be 0")) << errors[1].toStdString();

    // A zero package stops step 3 before anything is written.
    setText("br_Edit", QString::fromStdString(number("0.667")));
    // Steps 1 to 3 run once with good values, so Edit1 holds a package count to compare against.
    press("BitBtn3");
    press("BitBtn4");
    press("BitBtn1");
    const QString packages = text("Edit1");
    // Typing 0 as the package makes step 3 stop with an error before Edit1 or the combination row
    // changes; column 3 of row 1 still holds step 1's resin volume.
    typeInto("Op_ComboBox", "0");
    press("BitBtn1");
    EXPECT_EQ(text("Edit1"), packages);
    EXPECT_EQ(window->mixTable().cell(3, 1), perAnchor.cell(5, 1));
    ASSERT_EQ(errors.size(), 3);
    EXPECT_TRUE(errors[2].contains("package volume is 0")) << errors[2].toStdString();
}

TEST_F(LepiloTest, TheFourStepsHandOneRowToTheTable)
{
    TextGrid& mix = window->mixTable();
    // Step 2 writes diameter 24 and a count of 1 into combination row 1, then adds row 2 and moves
    // the cursor to its column 1.
    press("BitBtn3");
    press("BitBtn4");
    EXPECT_EQ(mix.rowCount(), 3);
    EXPECT_EQ(mix.cell(0, 1), "24");
    EXPECT_EQ(mix.cell(2, 1), "1");
    EXPECT_EQ(mix.currentRow(), 2);
    auto* view = own<QTableView>("StringGrid2");
    EXPECT_EQ(view->currentIndex().row(), 1); // model rows start below the header
    EXPECT_EQ(view->currentIndex().column(), 1);

    // Model row 0 is table row 1, and column 2 is its count, set here to 10.
    view->model()->setData(view->model()->index(0, 2), "10");
    press("BitBtn1");
    // Step 3 totals 10 × 86248.405… = 862484.05… mm3 and divides by the 1400000 package, which
    // gives about 0.616, shown as 0.62; Edit2 names the resin and the package in the main window's
    // header language.
    EXPECT_EQ(text("Edit1").toStdString(), number("0.62"));
    EXPECT_EQ(text("Total_Edit").toStdString(), number("862484.050495192"));
    EXPECT_EQ(text("Edit2"), "Смола Hilti HY RE 200 - 1400000 mm3");

    // Switching the main window's language to its second item makes the next step 3 write the
    // description in English.
    QTest::mouseClick(child<shell::RadioGroup>("RadioGroup2")->button(1), Qt::LeftButton);
    press("BitBtn1");
    EXPECT_EQ(text("Edit2"), "Resin Hilti HY RE 200 - 1400000 mm3");

    auto& t = form->specTable();
    const int rows = t.rowCount();
    // Step 4 writes the description and the package count into the current specification row 2,
    // leaves Kind blank, appends a row and moves the cursor down to row 3.
    press("BitBtn6");
    EXPECT_EQ(t.cell(spec::Col::Description, 2), "Resin Hilti HY RE 200 - 1400000 mm3");
    EXPECT_EQ(std::string(t.cell(spec::Col::Count, 2)), number("0.62"));
    EXPECT_EQ(t.cell(spec::Col::Kind, 2), "");
    EXPECT_EQ(t.rowCount(), rows + 1);
    EXPECT_EQ(t.currentRow(), 3);

    // Onto a row with a kind: asked; on No still a row and a move down.
    t.setCell(spec::Col::Kind, 3, "Profile");
    // A row that already has a Kind makes step 4 ask before overwriting; answering No writes
    // nothing there, but a row is still appended and the cursor moves down to 4.
    answers = { false };
    press("BitBtn6");
    EXPECT_EQ(questions, QStringList { "Overwrite row?" });
    EXPECT_EQ(t.cell(spec::Col::Description, 3), "");
    EXPECT_EQ(t.rowCount(), rows + 2);
    EXPECT_EQ(t.currentRow(), 4);
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

TEST_F(LepiloTest, RowButtonsWorkOnTheSelectedRows)
{
    TextGrid& mix = window->mixTable();
    // Fills column 0 of three rows: each pass writes into the current row, appends a row and moves
    // the cursor to it, which leaves a blank last row.
    for (const char* d : { "8", "10", "12" }) {
        mix.setCell(0, mix.currentRow(), d);
        mix.appendRow();
        mix.setCurrent(0, mix.rowCount() - 1);
    }
    // Column 0 from row 1 down, skipping the header row.
    auto column0 = [&] {
        QStringList out;
        for (int r = 1; r < mix.rowCount(); ++r)
            out << QString::fromStdString(mix.cell(0, r));
        return out;
    };
    ASSERT_EQ(column0(), (QStringList { "8", "10", "12", "" }));

    // Insert above row 2 puts a blank row there and keeps the cursor on it; insert below then adds
    // a blank row at 3 and moves the cursor onto it.
    clickMixRow(2);
    press("BitBtn9");
    EXPECT_EQ(column0(), (QStringList { "8", "", "10", "12", "" }));
    EXPECT_EQ(mix.currentRow(), 2);
    press("BitBtn8");
    EXPECT_EQ(column0(), (QStringList { "8", "", "", "10", "12", "" }));
    EXPECT_EQ(mix.currentRow(), 3);

    // Shift-click extends the selection over rows 2 and 3, and delete removes both blank rows at
    // once without asking.
    clickMixRow(2);
    clickMixRow(3, Qt::ShiftModifier);
    press("BitBtn5");
    EXPECT_EQ(column0(), (QStringList { "8", "10", "12", "" }));
    EXPECT_TRUE(questions.isEmpty());

    // The close button hides the window.
    press("BitBtn2");
    EXPECT_FALSE(window->isVisible());
}
