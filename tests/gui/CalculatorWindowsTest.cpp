/*
 * Drives each calculator window through one table of cases: it checks the controls and start
 * values, computes, and hands a row to the main window's specification table, then checks the
 * error paths. Cases are read through windowCases(), so every test walks the windows in the same
 * order, and hand-offs land in consecutive rows from spec::kFirstItemRow. Messages and yes/no
 * prompts go through the fixture's errors, questions and answers. Tests clear errors just before
 * the step whose messages they compare, and set answers before a click that asks.
 */
#include "GuiFixture.h"

#include "app/StartUp.h"
#include "calculators/BoxWindow.h"
#include "calculators/ConeWindow.h"
#include "calculators/Cyl2Window.h"
#include "calculators/PipeWindow.h"
#include "calculators/PyramidWindow.h"
#include "calculators/T2Window.h"
#include "calculators/TplateWindow.h"
#include "shell/CalculatorForm.h"
#include "shell/CalculatorWindow.h"
#include "shell/Widgets.h"
#include "spec/Columns.h"
#include "spec/SpecTable.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <utility>
#include <vector>

using namespace kovanor;
using spec::Col::Description;
using spec::Col::Kind;

namespace {

using Texts = std::vector<std::pair<const char*, const char*>>;

} // namespace

// Put in Qt's namespace so that googletest finds it by argument-dependent lookup and prints a
// failing QString as quoted text rather than as bytes.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}
QT_END_NAMESPACE

namespace {

// One calculator window's expected controls, results and totals; the tests use all its fields and
// never change them.
struct WindowCase {
    const char* name;
    // A lambda, so the window pointer is read each time a test opens the case, and the static
    // table never keeps a pointer from its first use.
    std::function<shell::CalculatorWindow*()> window;
    const char* computeButton;
    Texts inputs; // object name, label, start text: each also has its label
    std::vector<const char*> labels;
    std::vector<const char*> outputs;
    // The output field the hand-off needs a number from: clearing it makes the hand-off fail, and
    // Enter checks only this field.
    const char* weightField;
    Texts results; // after computing the start texts, header language BG
    const char* kind;
    const char* total; // column 7 after the main window's calculation
    const char* paintTotal; // column 16
};

const std::vector<WindowCase>& windowCases()
{
    // Built once, on the first call. The order of the entries fixes which row each window's
    // hand-off fills, and with it which total each row expects.
    static const std::vector<WindowCase> cases = {
        { "box", [] { return app::Form88; }, "OKBtn",
            { { "b_Edit", "100" }, { "h_Edit", "200" }, { "t_Edit", "10" }, { "Edit7", "7850" } },
            { "b=", "h=", "t=", "gama=", "Volume=", "Weight=", "mm", "kg/m3", "m3", "kg" },
            { "Edit3", "Edit8", "Edit4" }, "Edit8",
            { { "Edit3", "0.0056" }, { "Edit8", "43.96" }, { "Edit4", "Кутия 100x200x10mm" } }, "Custom1", "43.96",
            "0.6" },
        { "I-section", [] { return app::Form55; }, "OKBtn",
            { { "b1_Edit", "400" }, { "t1_Edit", "20" }, { "b2_Edit", "400" }, { "t2_Edit", "20" },
                { "hw_Edit", "360" }, { "tw_Edit", "18" }, { "gama_Edit", "7850" } },
            { "b1=", "t1=", "b2=", "t2=", "hw=", "tw=", "gama=", "Weight=" }, { "Edit8", "Edit4" }, "Edit8",
            { { "Edit8", "176.47" }, { "Edit4", "2T сечение 400/20,400/20,360/18" } }, "Custom3", "176.47", "2.44" },
        { "pipe", [] { return app::Form4; }, "BitBtn7", { { "d_Edit", "200" }, { "t_Edit", "6" } },
            { "d=", "t=", "P=", "kg/m" }, { "p_Edit", "Edit4" }, "p_Edit",
            { { "p_Edit", "28.71" }, { "Edit4", "Тръба D=200mm/t=6mm" } }, "Custom1", "28.71", "0.63" },
        { "flange", [] { return app::Form33; }, "OKBtn",
            { { "Edit2", "400" }, { "Edit1", "300" }, { "Edit9", "10" }, { "Edit7", "7850" } },
            { "D=", "d=", "h=", "gama=", "Volume=", "Weight=" }, { "Edit3", "Edit8", "Edit4" }, "Edit8",
            { { "Edit3", "0.00054978" }, { "Edit8", "4.316" }, { "Edit4", "Фланец D=400mm/отвор=300mm/t=10mm" } },
            "Custom", "4.32", "0.11" },
        { "rib", [] { return app::Form44; }, "OKBtn",
            { { "Edit2", "100" }, { "Edit1", "200" }, { "Edit9", "10" }, { "Edit6", "50" }, { "Edit5", "70" },
                { "Edit7", "7850" } },
            { "b=", "h=", "t=", "a1=", "b1=", "gama=", "Volume=", "Weight=" }, { "Edit3", "Edit8", "Edit4" }, "Edit8",
            { { "Edit3", "0.0001825" }, { "Edit8", "1.433" }, { "Edit4", "Ребро 100/200,изрязване 50/70,t=10mm" } },
            "Custom2", "1.43", "0.04" },
        { "cone", [] { return app::Form66; }, "OKBtn",
            { { "r_Edit", "200" }, { "RR_Edit", "400" }, { "h_Edit", "500" }, { "t_Edit", "10" },
                { "gama_Edit", "7850" } },
            { "r=", "R=", "h=", "t=", "gama=", "Weight=", "външни размеру" }, { "Edit8", "Edit4" }, "Edit8",
            { { "Edit8", "79.68" }, { "Edit4", "Конус,R=400/r=200/h=500/t=10" } }, "Custom4", "79.68", "2.03" },
        { "prism", [] { return app::Form77; }, "OKBtn",
            { { "b1_Edit", "400" }, { "b2_Edit", "400" }, { "a1_Edit", "800" }, { "a2_Edit", "800" },
                { "h_Edit", "500" }, { "t_Edit", "10" }, { "gama_Edit", "7850" } },
            { "b1=", "b2=", "a1=", "a2=", "h=", "t=", "gama=", "Weight=", "външни размери" }, { "Edit8", "Edit4" },
            "Edit8", { { "Edit8", "94.2" }, { "Edit4", "Призма 800/800,400/400,h=500/t=10" } }, "Custom5", "94.2",
            "2.4" },
    };
    return cases;
}

// Looks up a named child of one calculator window rather than of the main window, which the
// fixture's child() searches.
template <typename T> T* in(QWidget* window, const char* name)
{
    return childOf<T>(window, name);
}

QString edit(QWidget* window, const char* name)
{
    return in<QLineEdit>(window, name)->text();
}

void click(QWidget* window, const char* name)
{
    QTest::mouseClick(in<QPushButton>(window, name), Qt::LeftButton);
}

// Compares whole label texts, so "kg" does not match a label "kg/m3"; the expected texts are UTF-8
// and are decoded before comparing.
bool hasLabel(QWidget* window, const char* text)
{
    for (QLabel* label : window->findChildren<QLabel*>())
        if (label->text() == QString::fromUtf8(text))
            return true;
    return false;
}

class CalculatorWindowsTest : public GuiTest {
protected:
    // Shows the window without blocking and lets pending events run, so palettes, alignment and
    // sizes are in place before anything is checked.
    shell::CalculatorWindow* open(const WindowCase& c)
    {
        shell::CalculatorWindow* w = c.window();
        EXPECT_NE(w, nullptr) << c.name;
        w->showModeless();
        QApplication::processEvents();
        return w;
    }

    const spec::SpecTable& table() { return form->specTable(); }
};

} // namespace

TEST_F(CalculatorWindowsTest, EachWindowShowsItsControlsComputesAndHandsItsRowToTheCalculation)
{
    // Starts at the first item row and moves down one per case, because each hand-off moves the
    // current row to the next one, as checked below.
    int row = spec::kFirstItemRow;
    for (const auto& c : windowCases()) {
        shell::CalculatorWindow* w = open(c);
        // Equal minimum and maximum sizes mean the user cannot resize the window.
        EXPECT_EQ(w->minimumSize(), w->maximumSize()) << c.name << " is not of fixed size";
        for (const auto& [name, start] : c.inputs) {
            QLineEdit* field = in<QLineEdit>(w, name);
            EXPECT_EQ(field->text(), QString::fromUtf8(start)) << c.name << " " << name;
            // Editable inputs have the money-green background; the outputs below must not, which
            // tells the two kinds apart.
            EXPECT_EQ(field->palette().color(QPalette::Base), QColor::fromRgb(shell::CalculatorForm::kMoneyGreen))
                << c.name << " " << name;
            EXPECT_EQ(field->alignment() & Qt::AlignHCenter, Qt::AlignHCenter) << c.name << " " << name;
        }
        for (const char* name : c.outputs) {
            EXPECT_TRUE(edit(w, name).isEmpty()) << c.name << " " << name;
            EXPECT_NE(in<QLineEdit>(w, name)->palette().color(QPalette::Base),
                QColor::fromRgb(shell::CalculatorForm::kMoneyGreen))
                << c.name << " " << name;
        }
        for (const char* label : c.labels)
            EXPECT_TRUE(hasLabel(w, label)) << c.name << " has no label " << label;
        EXPECT_EQ(in<QPushButton>(w, c.computeButton)->text(), "Изчисли") << c.name;
        EXPECT_EQ(in<QPushButton>(w, "BitBtn1")->text(), "Добави в таблицата") << c.name;
        EXPECT_EQ(in<QPushButton>(w, "BitBtn2")->text(), "Изход") << c.name;
        EXPECT_NE(w->findChild<QWidget*>("Image2"), nullptr) << c.name;

        // Computes from the start texts alone, so the results are fixed; for the box, the paint
        // value is 2 × (0.1 + 0.2) = 0.6.
        click(w, c.computeButton);
        for (const auto& [name, text] : c.results)
            EXPECT_EQ(edit(w, name), num(text)) << c.name << " " << name;

        click(w, "BitBtn1");
        // The description written to the table is whatever Edit4 holds at the moment of the
        // hand-off, not a fixed string.
        EXPECT_EQ(table().cell(Description, row), edit(w, "Edit4").toStdString()) << c.name;
        EXPECT_EQ(table().cell(Kind, row), c.kind) << c.name;
        EXPECT_EQ(table().currentRow(), row + 1) << c.name;
        EXPECT_TRUE(w->isVisible()) << c.name << " stays open after the hand-off";
        ++row;
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
}

TEST_F(CalculatorWindowsTest, TheMainWindowsCalculationCompletesTheHandedOffRows)
{
    for (const auto& c : windowCases()) {
        shell::CalculatorWindow* w = open(c);
        click(w, c.computeButton);
        click(w, "BitBtn1");
    }
    // BitBtn7 on the main window runs the calculation over every handed-off row.
    QTest::mouseClick(child<QPushButton>("BitBtn7"), Qt::LeftButton);
    int row = spec::kFirstItemRow;
    for (const auto& c : windowCases()) {
        EXPECT_EQ(table().cell(spec::Col::Total, row), snum(c.total)) << c.name;
        EXPECT_EQ(table().cell(spec::Col::PaintTotal, row), snum(c.paintTotal)) << c.name;
        ++row;
    }
    // The last table row holds the sum of the row totals: 43.96 + 176.47 + 28.71 + 4.32 + 1.43 +
    // 79.68 + 94.2 = 428.77. The flange counts as 4.32, its 4.316 rounded.
    EXPECT_EQ(table().cell(spec::Col::Total, table().rowCount() - 1), snum("428.77"));
    EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
}

TEST_F(CalculatorWindowsTest, ABadFieldShowsTheErrorKeepsTheOutputsAndWritesNothing)
{
    for (const auto& c : windowCases()) {
        shell::CalculatorWindow* w = open(c);
        click(w, c.computeButton);
        // A bad first input after a successful computation must leave the earlier outputs in place
        // and move the focus to the bad field.
        QLineEdit* first = in<QLineEdit>(w, c.inputs.front().first);
        first->setText("12a");
        errors.clear();
        click(w, c.computeButton);
        EXPECT_EQ(errors, QStringList { "'12a' is not a valid floating point value" }) << c.name;
        EXPECT_EQ(w->focusWidget(), first) << c.name << ": the bad field is current";
        for (const auto& [name, text] : c.results)
            EXPECT_EQ(edit(w, name), num(text)) << c.name << " lost " << name;
        // Restores the first input, so that the empty weight is the only thing wrong with the
        // hand-off that follows.
        first->setText(QString::fromUtf8(c.inputs.front().second));

        // The hand-off of an empty weight: the error, and the table as it was.
        in<QLineEdit>(w, c.weightField)->clear();
        // Taken before the click, to show that a failed hand-off adds no row.
        const int rows = table().rowCount();
        errors.clear();
        click(w, "BitBtn1");
        // The message names nothing: a second line names the field.
        QLineEdit* weight = in<QLineEdit>(w, c.weightField);
        EXPECT_EQ(errors,
            QStringList { "'' is not a valid floating point value\nПразно поле: "
                + weight->property(shell::kFieldLabelProperty).toString() })
            << c.name;
        EXPECT_FALSE(weight->property(shell::kFieldLabelProperty).toString().isEmpty()) << c.name;
        EXPECT_EQ(w->focusWidget(), weight) << c.name;
        EXPECT_EQ(table().rowCount(), rows) << c.name;
        // The current row is where the hand-off would have written, so it must still be blank.
        EXPECT_TRUE(table().cell(Description, table().currentRow()).empty()) << c.name;
        EXPECT_TRUE(table().cell(Kind, table().currentRow()).empty()) << c.name;
        w->hide();
    }
}

// Before any computation the outputs are empty, so the hand-off fails on the weight. Only the
// first line of the message is compared, since the second line names a field that differs per
// window.
TEST_F(CalculatorWindowsTest, AHandOffBeforeAnyComputationWritesNothing)
{
    for (const auto& c : windowCases()) {
        shell::CalculatorWindow* w = open(c);
        errors.clear();
        click(w, "BitBtn1");
        ASSERT_EQ(errors.size(), 1) << c.name;
        EXPECT_EQ(errors.front().section('\n', 0, 0), "'' is not a valid floating point value") << c.name;
        // The table keeps the three rows it starts with, and every column of the first item row
        // stays empty.
        EXPECT_EQ(table().rowCount(), 3) << c.name;
        for (int col = 0; col < spec::kColumnCount; ++col) {
            EXPECT_TRUE(table().cell(col, spec::kFirstItemRow).empty()) << c.name << ", column " << col;
        }
        w->hide();
    }
}

// With b and t both at 1e300 the computed result is expected not to be a finite double; the
// outputs from the first computation must survive unchanged.
TEST_F(CalculatorWindowsTest, AResultBeyondTheRangeOfNumbersIsAnErrorAndWritesNoField)
{
    auto* w = app::Form88;
    w->showModeless();
    click(w, "OKBtn");
    in<QLineEdit>(w, "b_Edit")->setText("1e300");
    in<QLineEdit>(w, "t_Edit")->setText("1e300");
    click(w, "OKBtn");
    EXPECT_EQ(errors, QStringList { "The result is not a finite number; check the input values." });
    EXPECT_EQ(edit(w, "Edit3"), num("0.0056"));
    EXPECT_EQ(edit(w, "Edit8"), num("43.96"));
    EXPECT_EQ(edit(w, "Edit4"), "Кутия 100x200x10mm");
}

// Return in the last input field must compute just as the button does; only the weight field is
// checked.
TEST_F(CalculatorWindowsTest, EnterInAFieldComputes)
{
    for (const auto& c : windowCases()) {
        shell::CalculatorWindow* w = open(c);
        w->activateWindow();
        QLineEdit* field = in<QLineEdit>(w, c.inputs.back().first);
        field->setFocus();
        QTest::keyClick(field, Qt::Key_Return);
        for (const auto& [name, text] : c.results) {
            if (std::string_view(name) == c.weightField) {
                EXPECT_EQ(edit(w, name), num(text)) << c.name;
            }
        }
        w->hide();
    }
}

// Exit only hides the window: reopening it from the main window's BitBtn23 shows the same field
// texts and held results.
TEST_F(CalculatorWindowsTest, ExitOnlyHidesAndEverythingSurvivesShowingAgain)
{
    auto* w = app::Form88;
    w->showModeless();
    in<QLineEdit>(w, "b_Edit")->setText("120");
    click(w, "OKBtn");
    click(w, "BitBtn2");
    EXPECT_FALSE(w->isVisible());
    QTest::mouseClick(child<QPushButton>("BitBtn23"), Qt::LeftButton); // "Кутия по избор"
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(edit(w, "b_Edit"), "120");
    EXPECT_EQ(edit(w, "Edit8"), num("47.1"));
    // The held perimeter follows the changed width: 2 × (0.12 + 0.2) = 0.64, which the hand-off
    // writes into the paint column.
    EXPECT_DOUBLE_EQ(w->held().perimeter, 0.64);
    click(w, "BitBtn1");
    EXPECT_EQ(table().cell(spec::Col::Paint, spec::kFirstItemRow), snum("0.64"));
}

// The box check box turns off the thickness and computes a solid section: 0.1 × 0.2 × 7850 = 157.
// Unchecking it enables t_Edit again with its old text 10.
TEST_F(CalculatorWindowsTest, CheckBoxesDisableTheirFieldsAndABadHoleStaysCorrectable)
{
    auto* box = app::Form88;
    box->showModeless();
    QTest::mouseClick(in<QCheckBox>(box, "CheckBox1"), Qt::LeftButton);
    EXPECT_FALSE(in<QLineEdit>(box, "t_Edit")->isEnabled());
    click(box, "OKBtn");
    EXPECT_EQ(edit(box, "Edit4"), "Плътно 100x200");
    EXPECT_EQ(edit(box, "Edit8"), "157");
    QTest::mouseClick(in<QCheckBox>(box, "CheckBox1"), Qt::LeftButton);
    EXPECT_TRUE(in<QLineEdit>(box, "t_Edit")->isEnabled());
    EXPECT_EQ(edit(box, "t_Edit"), "10");

    // The plate check box disables the hole field, yet a bad hole text still fails the
    // computation. The field is then enabled so that it can be corrected.
    auto* plate = app::Form33;
    plate->showModeless();
    QLineEdit* hole = in<QLineEdit>(plate, "Edit1");
    QTest::mouseClick(in<QCheckBox>(plate, "CheckBox1"), Qt::LeftButton);
    EXPECT_FALSE(hole->isEnabled());
    hole->setText("x");
    click(plate, "OKBtn");
    EXPECT_EQ(errors, QStringList { "'x' is not a valid floating point value" });
    EXPECT_TRUE(hole->isEnabled());
    hole->setText("300");
    // With a valid hole the solid round plate computes and the field is disabled again: π × 0.2² ×
    // 0.01 × 7850 ≈ 9.865.
    click(plate, "OKBtn");
    EXPECT_FALSE(hole->isEnabled());
    EXPECT_EQ(edit(plate, "Edit4"), "Кръгла плоча D=400mm/t=10mm");
    EXPECT_EQ(edit(plate, "Edit8"), num("9.865"));
}

// Switching the header language changes nothing until the next computation, which writes the
// English description.
TEST_F(CalculatorWindowsTest, DescriptionsFollowTheHeaderLanguageWhenComputing)
{
    auto* w = app::Form66;
    w->showModeless();
    click(w, "OKBtn");
    QTest::mouseClick(child<shell::RadioGroup>("RadioGroup2")->button(1), Qt::LeftButton);
    EXPECT_EQ(edit(w, "Edit4"), "Конус,R=400/r=200/h=500/t=10");
    click(w, "OKBtn");
    EXPECT_EQ(edit(w, "Edit4"), "Cone,R=400/r=200/h=500/t=10");
}

// The first hand-off fills the first item row and grows the table to 4 rows. The current row is
// then moved back onto that filled row to force the prompt.
TEST_F(CalculatorWindowsTest, AnOccupiedRowIsOverwrittenOnlyOnYes)
{
    auto* w = app::Form44;
    w->showModeless();
    click(w, "OKBtn");
    click(w, "BitBtn1"); // row 2, current cell now on row 3
    form->specTable().setCurrent(1, spec::kFirstItemRow);
    in<QLineEdit>(w, "Edit4")->setText("my rib");

    // Answering No leaves the earlier description and the row count as they were.
    answers = { false };
    click(w, "BitBtn1");
    EXPECT_EQ(questions, QStringList { "Overwrite row?" });
    EXPECT_EQ(table().cell(Description, spec::kFirstItemRow), "Ребро 100/200,изрязване 50/70,t=10mm");
    EXPECT_EQ(table().rowCount(), 4);

    // Answering Yes writes the new description, the table grows to 5 rows, and the current row
    // moves to the next one.
    answers = { true };
    click(w, "BitBtn1");
    EXPECT_EQ(table().cell(Description, spec::kFirstItemRow), "my rib");
    EXPECT_EQ(table().rowCount(), 5);
    EXPECT_EQ(table().currentRow(), spec::kFirstItemRow + 1);
}
