/*
 * Checks the main window that GuiTest opens: its starting table, the calculator and about windows
 * it creates, and how its buttons, check boxes, radio groups and grid act on the specification
 * table. Tests reach the table through specTable(), addressed column then row with two header rows
 * at the top. They also reach it through specModel and specGrid(), whose rows start at table row
 * 2. Several tests check that both stay in step for the cursor, merges and edits. Any question the
 * program asks is answered from the fixture's answers list, so each test that clicks a confirming
 * button fills that list first.
 */
#include "GuiFixture.h"

#include "calculators/AnchorWindow.h"
#include "calculators/BoxWindow.h"
#include "calculators/ConeWindow.h"
#include "calculators/Cyl2Window.h"
#include "calculators/LepiloWindow.h"
#include "calculators/PipeWindow.h"
#include "calculators/PyramidWindow.h"
#include "calculators/T2Window.h"
#include "calculators/TplateWindow.h"
#include "shell/About.h"
#include "shell/SpecGridModel.h"
#include "shell/SpecGridView.h"
#include "shell/Widgets.h"
#include "spec/Columns.h"
#include "spec/Headers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include <stdexcept>

using namespace kovanor;

namespace {

// Copies every cell of one table row, so a whole header row can be compared at once.
std::vector<std::string> headerRow(const spec::SpecTable& t, int row)
{
    std::vector<std::string> texts;
    for (int c = 0; c < t.colCount(); ++c)
        texts.emplace_back(t.cell(c, row));
    return texts;
}

// Clicks the item's button with the mouse, so the group reacts as it would to a user's choice.
void clickItem(shell::RadioGroup* group, int index)
{
    QTest::mouseClick(group->button(index), Qt::LeftButton);
}

} // namespace

TEST_F(GuiTest, StartsWithThreeRowsBulgarianHeadersAndStandardWidths)
{
    const auto& t = form->specTable();
    EXPECT_EQ(t.rowCount(), 3);
    // The model leaves out the two header rows, so three table rows give one model row.
    EXPECT_EQ(form->specModel->rowCount(), 1); // the blank row 2, also the totals row
    const std::vector<std::string> row0 { "Елем.", "Поз.", "Описание", "Мярка", "Брой", "Тегло [kg]", "", "", "",
        "Забележка", "Материал", "Вид", "Височина", "Ширина", "Дължина", "Боя [m2]", "", "" };
    const std::vector<std::string> row1 { "", "", "", "", "", "kg/m", "Един.", "Общо", "За 1 ел.", "", "", "", "мм",
        "мм", "мм", "Един.", "Общо", "за 1ел." };
    EXPECT_EQ(headerRow(t, 0), row0);
    EXPECT_EQ(headerRow(t, 1), row1);
    // Each merge reads column, row, width, height: the weight header spans columns 5 to 8 and the
    // paint header columns 15 to 17, each one row high, above the sub-headers in row 1.
    EXPECT_EQ(t.merges(), (std::vector<spec::Merge> { { 5, 0, 4, 1 }, { 15, 0, 3, 1 } }));
    // The table and the grid view both start at the standard widths, column by column.
    for (int c = 0; c < spec::kColumnCount; ++c) {
        EXPECT_EQ(t.columnWidth(c), spec::standardWidths()[c]) << c;
        EXPECT_EQ(form->specGrid()->columnWidth(c), spec::standardWidths()[c]) << c;
    }
    EXPECT_EQ(child<QLineEdit>("Edit5")->text(), "kmd.xls");
    EXPECT_EQ(child<shell::RadioGroup>("RadioGroup2")->itemIndex(), 0);
    // -1 means that none of the 17 items is chosen at start.
    EXPECT_EQ(child<shell::RadioGroup>("RadioGroup1")->itemIndex(), -1);
    EXPECT_EQ(child<shell::RadioGroup>("RadioGroup1")->count(), 17);
    for (const char* box : { "CheckBox1", "CheckBox2", "CheckBox3" })
        EXPECT_FALSE(child<QCheckBox>(box)->isChecked()) << box;
    EXPECT_EQ(form->defaultKind, "Profile");
    // The designed size, which the offscreen screen set up in the test main is large enough to
    // hold; the limits below let the window shrink for a 1366-pixel-wide screen and grow past
    // 1920.
    EXPECT_EQ(form->width(), 1631);
    EXPECT_EQ(form->height(), 548);
    EXPECT_LT(form->minimumWidth(), 1366 - 16) << "fits a laptop's screen";
    EXPECT_GT(form->maximumWidth(), 1920) << "can be resized and maximised";
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

TEST_F(GuiTest, CreatesTheElevenWindowsWithTheirCaptions)
{
    ASSERT_NE(app::AboutForm, nullptr);
    EXPECT_EQ(app::AboutForm->windowTitle(), "За програмата....");
    // Each calculator window exists, hidden, from the start and has a fixed size, since its
    // minimum equals its maximum.
    const std::pair<QWidget*, const char*> windows[] = {
        { static_cast<QWidget*>(app::Form4), "Тръба по избор" },
        { static_cast<QWidget*>(app::Form33), "Кръгла планка / фланце" },
        { static_cast<QWidget*>(app::Form44), "Ребро" },
        { static_cast<QWidget*>(app::Form55), "2Т по избор" },
        { static_cast<QWidget*>(app::Form66), "Конус" },
        { static_cast<QWidget*>(app::Form77), "Призма" },
        { static_cast<QWidget*>(app::Form88), "Кутия по избор" },
        { static_cast<QWidget*>(app::Form99), "Анкери" },
        { static_cast<QWidget*>(app::Lepilo_Form), "Смола за анкери" },
    };
    for (const auto& [w, caption] : windows) {
        ASSERT_NE(w, nullptr) << caption;
        EXPECT_EQ(w->windowTitle(), QString::fromUtf8(caption));
        EXPECT_FALSE(w->isVisible()) << caption;
        EXPECT_EQ(w->minimumSize(), w->maximumSize()) << caption;
    }
}

TEST_F(GuiTest, HeaderLanguageSwitchRewritesOnlyTheHeaders)
{
    auto& t = form->specTable();
    // Puts a description in a data row and widens column 2 first, to show that the switch touches
    // only the header rows.
    t.appendRow();
    t.setCell(spec::Col::Description, 2, "Профил HEA 200 L=6000 mm");
    t.setColumnWidth(2, 300);
    auto* language = child<shell::RadioGroup>("RadioGroup2");

    // Item 1 is EN: header rows 0 and 1 are rewritten in English, with the spellings exactly as
    // the program writes them.
    clickItem(language, 1);
    EXPECT_EQ(form->headerLanguage(), spec::Language::EN);
    EXPECT_EQ(t.cell(3, 0), "\u041Ceasure"); // a Cyrillic Em, then Latin
    EXPECT_EQ(t.cell(14, 0), "Lenght");
    EXPECT_EQ(t.cell(8, 1), "for 1el.");
    EXPECT_EQ(t.cell(12, 1), "mm");

    clickItem(language, 0);
    EXPECT_EQ(t.cell(8, 1), "За 1ел."); // no blank after a rewrite
    EXPECT_EQ(t.cell(12, 1), "мм");
    EXPECT_EQ(t.cell(17, 1), "за 1ел.");
    // Back in Bulgarian, the data cell, the widened column and both header merges are as they
    // were.
    EXPECT_EQ(t.cell(spec::Col::Description, 2), "Профил HEA 200 L=6000 mm");
    EXPECT_EQ(t.columnWidth(2), 300);
    EXPECT_EQ(t.merges().size(), 2u);
}

TEST_F(GuiTest, NewTableKeepsTheRowCountAndClearsEverythingElse)
{
    auto& t = form->specTable();
    // Dirties the table before the reset: extra rows, a merge over data rows, a red fill, a shown
    // column 12, a Kind value, and English headers.
    t.setRowCount(12);
    t.setCell(0, 5, "A1");
    t.merge(0, 5, 1, 3);
    t.setFill(4, 7, spec::kRed);
    t.setColumnHidden(12, false);
    t.setCell(11, 11, "Plate");
    clickItem(child<shell::RadioGroup>("RadioGroup2"), 1);

    // No leaves both the table and the file name as they were.
    answers = { false };
    QTest::mouseClick(child<QPushButton>("BitBtn27"), Qt::LeftButton);
    EXPECT_EQ(questions, QStringList { "Нова таблица?" });
    EXPECT_EQ(t.cell(0, 5), "A1");
    EXPECT_EQ(child<QLineEdit>("Edit5")->text(), "kmd.xls");

    // Yes clears the text and fill of rows 2 to 11 and drops the data merge. It keeps the 12 rows,
    // the English headers and the two header merges. The file name gets a number, so kmd.xls
    // becomes kmd1.xls, and the model shows the 10 data rows.
    answers = { true };
    QTest::mouseClick(child<QPushButton>("BitBtn27"), Qt::LeftButton);
    EXPECT_EQ(t.rowCount(), 12);
    EXPECT_EQ(t.merges(), (std::vector<spec::Merge> { { 5, 0, 4, 1 }, { 15, 0, 3, 1 } }));
    for (int r = 2; r < 12; ++r)
        for (int c = 0; c < t.colCount(); ++c) {
            EXPECT_EQ(t.cell(c, r), "") << c << "," << r;
            EXPECT_EQ(t.fill(c, r), spec::kWhite) << c << "," << r;
        }
    EXPECT_EQ(t.cell(0, 0), "Elem."); // the language stays EN
    EXPECT_EQ(form->headerLanguage(), spec::Language::EN);
    EXPECT_EQ(child<QLineEdit>("Edit5")->text(), "kmd1.xls");
    EXPECT_EQ(form->specModel->rowCount(), 10);
}

TEST_F(GuiTest, ExitAsksAndNoKeepsTheWindow)
{
    // The exit button asks first; No leaves the main window open and Yes hides it.
    answers = { false };
    QTest::mouseClick(child<QPushButton>("BitBtn2"), Qt::LeftButton);
    EXPECT_EQ(questions, QStringList { "Exit?" });
    EXPECT_TRUE(form->isVisible());

    answers = { true };
    QTest::mouseClick(child<QPushButton>("BitBtn2"), Qt::LeftButton);
    EXPECT_FALSE(form->isVisible());
}

TEST_F(GuiTest, AlwaysOnTopFollowsTheCheckBox)
{
    auto* box = child<QCheckBox>("CheckBox1");
    // Each click toggles the stay-on-top flag, and the window must still be shown after its flags
    // change.
    QTest::mouseClick(box, Qt::LeftButton);
    EXPECT_TRUE(form->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(form->isVisible());
    QTest::mouseClick(box, Qt::LeftButton);
    EXPECT_FALSE(form->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(form->isVisible());
}

TEST_F(GuiTest, AboutBoxIsModal)
{
    bool sawModal = false;
    // The about button runs the box modally and does not return until it closes, so the check and
    // the close click are queued to run inside that modal loop; the ASSERT here only leaves the
    // lambda.
    QTimer::singleShot(0, [&] {
        sawModal = QApplication::activeModalWidget() == app::AboutForm;
        auto* close = app::AboutForm->findChild<QPushButton*>("BitBtn2");
        ASSERT_NE(close, nullptr);
        QTest::mouseClick(close, Qt::LeftButton);
    });
    QTest::mouseClick(child<QPushButton>("BitBtn1"), Qt::LeftButton);
    EXPECT_TRUE(sawModal);
    EXPECT_FALSE(app::AboutForm->isVisible());
    EXPECT_TRUE(app::AboutForm->findChild<QLabel*>("Version") != nullptr);
}

TEST_F(GuiTest, CalculatorWindowIsHiddenOnCloseAndKeepsItsTexts)
{
    auto* button = child<QPushButton>("BitBtn23");
    auto* box = static_cast<QWidget*>(app::Form88);
    // Closing a calculator window hides it instead of deleting it, so the next click brings back
    // the same object with its texts.
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_TRUE(box->isVisible());
    const auto edits = box->findChildren<QLineEdit*>();
    // The text check is skipped when the window has no line edit.
    if (!edits.isEmpty())
        edits.first()->setText("123");
    box->close();
    EXPECT_FALSE(box->isVisible());
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_TRUE(box->isVisible());
    QTest::mouseClick(button, Qt::LeftButton); // already open: only raised
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(static_cast<QWidget*>(app::Form88), box);
    if (!edits.isEmpty()) {
        EXPECT_EQ(edits.first()->text(), "123");
    }
    EXPECT_TRUE(form->isVisible());
}

TEST_F(GuiTest, DropDownListsInEveryRowAndAlignmentByColumn)
{
    auto& t = form->specTable();
    // A Kind value that is not in the list, set on table row 2, which is model row 0.
    t.setCell(spec::Col::Kind, 2, "Custom3");
    auto* view = form->specGrid();
    const QModelIndex kind = form->specModel->index(0, spec::Col::Kind); // the totals row
    view->setCurrentIndex(kind);
    // Opens the cell editor. Its drop-down has 11 items led by a blank and does not contain the
    // cell's text, so no item is selected.
    view->edit(kind);
    auto* combo = view->findChild<QComboBox*>();
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->count(), 11);
    EXPECT_EQ(combo->itemText(0), "");
    EXPECT_EQ(combo->findText("Custom3"), -1);
    EXPECT_EQ(combo->currentIndex(), -1);
    combo->setCurrentIndex(combo->findText("Plate"));
    // Moving the current cell commits the editor's choice to table row 2.
    view->setCurrentIndex(form->specModel->index(0, 0)); // commits the editor
    EXPECT_EQ(t.cell(spec::Col::Kind, 2), "Plate");

    // Only Description is aligned left; the check also makes sure no other column is.
    for (int c = 0; c < spec::kColumnCount; ++c) {
        const auto align = form->specModel->index(0, c).data(Qt::TextAlignmentRole).value<Qt::Alignment>();
        EXPECT_EQ(bool(align & Qt::AlignLeft), c == spec::Col::Description) << c;
    }
    // Other columns have lists of their own: 13 items for Note and 23 for Material.
    EXPECT_EQ(spec::dropDownItems(spec::Col::Note).size(), 13u);
    EXPECT_EQ(spec::dropDownItems(spec::Col::Material).size(), 23u);
}

TEST_F(GuiTest, DirectEditOpensTheEditorOnTheCurrentCell)
{
    auto* view = form->specGrid();
    // CheckBox2 adds the CurrentChanged trigger, which opens the editor whenever the current cell
    // moves; a second click takes the trigger away again.
    EXPECT_FALSE(view->editTriggers() & QAbstractItemView::CurrentChanged);
    QTest::mouseClick(child<QCheckBox>("CheckBox2"), Qt::LeftButton);
    EXPECT_TRUE(view->editTriggers() & QAbstractItemView::CurrentChanged);
    QTest::mouseClick(child<QCheckBox>("CheckBox2"), Qt::LeftButton);
    EXPECT_FALSE(view->editTriggers() & QAbstractItemView::CurrentChanged);
}

TEST_F(GuiTest, AnErrorEscapingAHandlerIsShownAndTheProgramGoesOn)
{
    // Throws from an event handler. The application object must catch it, pass its message to the
    // error prompt and keep the main window running.
    struct Thrower : QObject {
        bool event(QEvent* e) override
        {
            if (e->type() == QEvent::User)
                throw std::runtime_error("'abc' is not a valid floating point value");
            return QObject::event(e);
        }
    } thrower;
    QCoreApplication::postEvent(&thrower, new QEvent(QEvent::User));
    // sendPostedEvents delivers the event at once, inside this test, instead of waiting for an
    // event loop.
    QCoreApplication::sendPostedEvents(&thrower, QEvent::User);
    EXPECT_EQ(errors, QStringList { "'abc' is not a valid floating point value" });
    EXPECT_TRUE(form->isVisible());
}

TEST_F(GuiTest, TableCommandsMoveTheGridCursor)
{
    auto& t = form->specTable();
    t.appendRow();
    t.appendRow();
    // setCurrent takes column then row, so table cell (3, 4) is model index (2, 3), two rows up;
    // the other way, model (1, 5) is table row 3, column 5.
    t.setCurrent(3, 4);
    EXPECT_EQ(form->specGrid()->currentIndex(), form->specModel->index(2, 3));
    form->specGrid()->setCurrentIndex(form->specModel->index(1, 5));
    EXPECT_EQ(t.currentRow(), 3);
    EXPECT_EQ(t.currentCol(), 5);
}

TEST_F(GuiTest, MergedBlocksShowAsOneCellWhereverTheViewScrolls)
{
    auto& t = form->specTable();
    // 5000 rows put the second block far below the first screen. merge(0, 10, 1, 4) joins rows 10
    // to 13 of column 0, which start at model row 8; the block at row 4000 spans five rows.
    t.setRowCount(5000);
    t.merge(0, 10, 1, 4);
    t.merge(0, 4000, 1, 5);
    auto* view = form->specGrid();
    EXPECT_EQ(view->rowSpan(10 - 2, 0), 4);
    QApplication::processEvents(); // the view lays out its new rows
    // After the block at 4000 is scrolled to the top, its span must still be set in the view.
    view->scrollTo(form->specModel->index(4000 - 2, 0), QAbstractItemView::PositionAtTop);
    QApplication::processEvents();
    EXPECT_EQ(view->rowSpan(4000 - 2, 0), 5);
    // Unmerging at row 4002, inside the block, removes the whole block, so its first row spans one
    // row again.
    t.unmerge(0, 4002);
    EXPECT_EQ(view->rowSpan(4000 - 2, 0), 1);
}

TEST_F(GuiTest, SplashShowsAtStartAndClosesItselfAfterASecond)
{
    auto* splash = form->findChild<QWidget*>("Splash");
    ASSERT_NE(splash, nullptr);
    EXPECT_TRUE(splash->isVisible());
    EXPECT_EQ(splash->size(), QSize(550, 400));
    EXPECT_TRUE(splash->windowFlags() & Qt::WindowStaysOnTopHint);
    // The splash is open from the start, and the 1200 ms wait runs past its one-second timer.
    QTest::qWait(1200);
    EXPECT_FALSE(splash->isVisible());
    EXPECT_TRUE(form->isVisible()); // the main window does not go with it
}
