/*
 * Drives the main window's catalogue grid through its model and through real mouse and key events.
 * It checks the imported workbook's rows, sizes and colours, the jumps of the family radio group
 * and the defaults each jump leaves on the form, and the way a catalogue row travels into the
 * specification table and through Изчисли. The fixture looks up the grid and its model once in
 * SetUp, so the helpers rely on GuiTest::SetUp having built the window first. The last test builds
 * and tears down the windows itself, in an empty directory, to see the catalogue carry on without
 * its workbook.
 */
#include "GuiFixture.h"

#include "shell/CatalogueModel.h"
#include "shell/SpecGridView.h"
#include "shell/Widgets.h"
#include "spec/Columns.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

using namespace kovanor;
namespace Col = spec::Col;

namespace {

// The test program runs beside the workbooks the build wrote.
class CatalogueGui : public GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        catalogue = child<QTableView>("StringGrid1");
        // qobject_cast gives null when the view's model is not a CatalogueModel, and the ASSERT
        // then stops the test before any helper dereferences the pointer.
        model = qobject_cast<shell::CatalogueModel*>(catalogue->model());
        ASSERT_NE(model, nullptr);
    }
    // Clicks the button with a real mouse event instead of calling the handler, so the radio
    // group's own signals run. A failed ASSERT in this void helper returns only from the helper
    // and not from the test.
    void clickFamily(int index)
    {
        auto* group = child<shell::RadioGroup>("RadioGroup1");
        QAbstractButton* button = group->button(index);
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton);
    }

    // Double click on a catalogue row, as the user adds a section.
    void doubleClickRow(int row)
    {
        // Scrolling first brings an off-screen row into the viewport, so that visualRect and the
        // clicks below land on it.
        catalogue->scrollTo(model->index(row, 0));
        const QRect rect = catalogue->visualRect(model->index(row, 0));
        // The plain click selects the cell before the double click, as a user's first press would.
        QTest::mouseClick(catalogue->viewport(), Qt::LeftButton, {}, rect.center());
        QTest::mouseDClick(catalogue->viewport(), Qt::LeftButton, {}, rect.center());
    }

    // Both pointers are set in SetUp and stay null until then.
    QTableView* catalogue = nullptr;
    shell::CatalogueModel* model = nullptr;
};

} // namespace

TEST_F(CatalogueGui, ImportsTheWorkbookWithItsSizes)
{
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    // The count must go past row 852, the row the concrete family jumps to in the next test.
    EXPECT_GT(model->rowCount(), 852);
    EXPECT_EQ(model->data(model->index(50, 0), Qt::DisplayRole).toString(), QStringLiteral("HEA 200"));
    EXPECT_EQ(model->data(model->index(50, 1), Qt::DisplayRole).toString(), num("42.3"));
    EXPECT_EQ(model->data(model->index(50, 2), Qt::DisplayRole).toString(), num("1.14"));
    EXPECT_EQ(catalogue->columnWidth(0), 130);
    EXPECT_EQ(catalogue->rowHeight(400), 22);
    const auto align = model->data(model->index(3, 1), Qt::TextAlignmentRole).value<Qt::Alignment>();
    EXPECT_EQ(align, Qt::AlignLeft | Qt::AlignBottom);
    EXPECT_NE(model->data(model->index(4, 0), Qt::BackgroundRole), model->data(model->index(5, 0), Qt::BackgroundRole));
    // Start-up already gives the form the Profile default, before any family is clicked.
    EXPECT_EQ(form->defaultKind, "Profile");
}

TEST_F(CatalogueGui, FamiliesJumpAndSetTheirDefaults)
{
    // Each case pairs a radio index with the row it must jump to and the four defaults it must
    // leave. Empty strings expect a default to be cleared, as wood sets no note and no material.
    struct Case {
        int index;
        int row;
        const char* kind;
        const char* unit;
        const char* note;
        const char* material;
    } cases[] = {
        { 7, 138, "Profile", "mm", "[ UPN EN 1026-1", "S235" }, // IPN
        { 15, 826, "Wood", "m3", "", "" },
        { 16, 852, "Concrete", "m3", "", "C25/30" },
        { 4, 44, "Profile", "mm", "2T HE EN 53-62", "S235" },
    };
    // The cases share one window and nothing is reset between them, so each jump starts where the
    // last one stopped. The order 7, 15, 16, 4 covers both downward and upward moves.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        clickFamily(c.index);
        // The view's current index and the model's own current row must move together, and the
        // model paints that row in currentRowColour.
        EXPECT_EQ(catalogue->currentIndex().row(), c.row);
        EXPECT_EQ(catalogue->currentIndex().column(), 0);
        EXPECT_EQ(model->currentRow(), c.row);
        EXPECT_EQ(model->data(model->index(c.row, 0), Qt::BackgroundRole).value<QColor>(),
            shell::CatalogueModel::currentRowColour());
        EXPECT_EQ(form->defaultKind, c.kind);
        EXPECT_EQ(form->defaultUnit, c.unit);
        EXPECT_EQ(form->defaultNote, c.note);
        EXPECT_EQ(form->defaultMaterial, c.material);
    }
    // Jumping up from concrete brings the family's first row to the top.
    clickFamily(4);
    // rowAt(0) reads the row at the very top of the viewport, so only a scroll that puts row 44
    // first passes.
    EXPECT_EQ(catalogue->rowAt(0), 44);
}

TEST_F(CatalogueGui, TheRoadOfATypicalItem)
{
    clickFamily(4); // HEA
    doubleClickRow(50); // HEA 200
    spec::SpecTable& table = form->specTable();
    // The section lands in row 2, the first item row. A new empty row 3 is appended and becomes
    // current.
    EXPECT_EQ(table.cell(Col::HeightOrDesignation, 2), "HEA 200");
    EXPECT_EQ(table.cell(Col::Note, 2), "2T HE EN 53-62");
    EXPECT_EQ(table.rowCount(), 4);
    EXPECT_EQ(table.currentRow(), 3);

    // Type the length and the count into row 2 of the bill-of-materials grid.
    auto* grid = form->specGrid();
    grid->setFocus();
    // The first key opens the cell's editor, which then has the focus.
    const auto typeInto = [&](int col, const char* text) {
        table.setCurrent(col, 2);
        QApplication::processEvents();
        for (const char* c = text; *c; ++c) {
            QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : grid;
            QTest::keyClick(target, *c);
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); // commits the editor
        QApplication::processEvents();
    };
    typeInto(Col::Length, "6000");
    typeInto(Col::Count, "2");
    EXPECT_EQ(table.cell(Col::Length, 2), "6000");
    EXPECT_EQ(table.cell(Col::Count, 2), "2");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); // no editor open: "Изчисли"
    QApplication::processEvents();
    // Worked through: 6000 mm of HEA 200 at 42.3 gives 6 × 42.3 = 253.8 for one piece and 507.6
    // for the two. Paint is 1.14 × 6 × 2 = 13.68. Row 3 carries the same sums because row 2 is the
    // only item.
    EXPECT_EQ(table.cell(Col::Single, 2), snum("253.8"));
    EXPECT_EQ(table.cell(Col::Total, 2), snum("507.6"));
    EXPECT_EQ(table.cell(Col::PaintTotal, 2), snum("13.68"));
    EXPECT_EQ(table.cell(Col::Description, 2), "Профил HEA 200 L=6000 mm");
    EXPECT_EQ(table.cell(Col::Total, 3), snum("507.6"));
    EXPECT_EQ(table.cell(Col::PaintTotal, 3), snum("13.68"));
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

TEST_F(CatalogueGui, CatalogueEditsAndDoublingReachTheRow)
{
    clickFamily(4);
    // Row 45 is edited in the catalogue before it is added, so the specification must take the
    // edited values and not the workbook's.
    model->setData(model->index(45, 1), num("16.7"), Qt::EditRole);
    model->setData(model->index(45, 2), num("0.5"), Qt::EditRole);
    // With CheckBox3 checked the row comes in doubled: the per-unit value becomes 2 × 16.7 = 33.4
    // and the count becomes 2.
    child<QCheckBox>("CheckBox3")->setChecked(true);
    doubleClickRow(45);
    spec::SpecTable& table = form->specTable();
    EXPECT_EQ(table.cell(Col::PerUnit, 2), snum("33.4"));
    EXPECT_EQ(table.cell(Col::Paint, 2), "1");
    EXPECT_EQ(table.cell(Col::Count, 2), "2");
}

TEST_F(CatalogueGui, PlateAndABadCellShowTheErrorBox)
{
    spec::SpecTable& table = form->specTable();
    QTest::mouseClick(child<QAbstractButton>("BitBtn10"), Qt::LeftButton);
    EXPECT_EQ(table.cell(Col::Kind, 2), "Plate");
    // The word 'сто' is not a number, so Изчисли (BitBtn7) must report exactly one error and leave
    // the row's single weight empty.
    table.setCell(Col::Width, 2, "сто");
    QTest::mouseClick(child<QAbstractButton>("BitBtn7"), Qt::LeftButton);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(errors.front(), QStringLiteral("'сто' is not a valid floating point value"));
    EXPECT_EQ(table.cell(Col::Single, 2), "");
    table.setCell(Col::Width, 2, "100");
    QTest::mouseClick(child<QAbstractButton>("BitBtn7"), Qt::LeftButton);
    // Only the width was typed; the other two sizes come from the row BitBtn10 wrote.
    EXPECT_EQ(table.cell(Col::Description, 2), "Планка 10 x 100 x 200 mm");
    EXPECT_EQ(table.cell(Col::Total, 3), snum("1.57"));
}

TEST(CatalogueGuiMissing, AMissingWorkbookLeavesAnEmptyCatalogueAndRunsOn)
{
    // Moving into an empty temporary directory leaves start-up without its workbook, as the error
    // checked below shows. The old path is kept so it can be restored at the end.
    QTemporaryDir empty;
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(empty.path()));
    QStringList errors;
    // The question hook always answers no, the error hook collects each message, and both
    // file-dialog hooks return an empty name.
    shell::setPrompts({ [](const QString&) { return false; }, [&](const QString& m) { errors << m; },
        [](const shell::FileDialogRequest&) { return QString(); },
        [](const shell::FileDialogRequest&) { return QString(); } });
    app::createWindows();
    auto* form = shell::Form1;
    auto* view = form->findChild<QTableView*>(QStringLiteral("StringGrid1"));
    ASSERT_NE(view, nullptr);
    ASSERT_FALSE(errors.isEmpty());
    EXPECT_TRUE(errors.front().contains(QStringLiteral("kovanor-data.xls"))) << errors.front().toStdString();
    // Without the workbook the grid still gets an empty model of 2 columns and 1000 rows, and the
    // form gets no default kind.
    EXPECT_EQ(view->model()->columnCount(), 2);
    EXPECT_EQ(view->model()->rowCount(), 1000);
    EXPECT_EQ(form->defaultKind, "");
    // The jumps land on empty rows and still set the defaults.
    form->RadioGroup1Click(16);
    EXPECT_EQ(view->currentIndex().row(), 852);
    EXPECT_EQ(form->defaultMaterial, "C25/30");
    // The windows and the prompt hooks are shared, so they are torn down and reset before the
    // working directory is restored.
    app::destroyWindows();
    shell::resetPrompts();
    QDir::setCurrent(previous);
}
