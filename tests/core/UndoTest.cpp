/*
 * Checks that UndoHistory records table changes as steps that undo and redo to the exact earlier
 * and later table. Picture snapshots every visible property of a SpecTable, and the tests compare
 * snapshots taken before and after steps. A step is opened by an UndoStep object and closed when
 * it leaves scope. Changes made outside a step open an implicit step, which stays open until
 * closeImplicitStep or undo. Further tests cover the step limit, pausing, the current cell, stale
 * results and outdated sums, and a seeded random run of commands.
 */
#include "spec/Undo.h"
#include "calculators/Box.h"
#include "common/Errors.h"
#include "spec/Calculation.h"
#include "spec/Columns.h"
#include "spec/Headers.h"
#include "spec/OutdatedSums.h"
#include "spec/RowCommands.h"
#include "spec/RowWriters.h"
#include "spec/SpecFiles.h"
#include "spec/SpecTable.h"
#include "xls/BiffWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

using namespace kovanor;
using namespace kovanor::spec;

namespace {

// Everything a step may change, to compare tables whole.
struct Picture {
    // Table size and current cell; texts and fills are stored row by row, each row col by col.
    int cols = 0, rows = 0, curCol = 0, curRow = 0;
    std::vector<std::string> texts;
    std::vector<Rgb> fills;
    std::vector<int> heights, widths;
    std::vector<Merge> merges;
    // Memberwise equality, so two pictures match only if every field, merges included, is equal.
    bool operator==(const Picture&) const = default;
};

Picture picture(const SpecTable& t)
{
    // The four empty vectors are filled below; merges are copied whole and sorted afterwards.
    Picture p { t.colCount(), t.rowCount(), t.currentCol(), t.currentRow(), {}, {}, {}, {}, t.merges() };
    for (int r = 0; r < t.rowCount(); ++r) {
        p.heights.push_back(t.rowHeight(r));
        for (int c = 0; c < t.colCount(); ++c) {
            p.texts.emplace_back(t.cell(c, r));
            p.fills.push_back(t.fill(c, r));
        }
    }
    for (int c = 0; c < t.colCount(); ++c)
        p.widths.push_back(t.columnWidth(c));
    // Merges are sorted by their top-left cell, so a table whose merge list comes back in a
    // different order still compares equal.
    auto byPlace = [](const Merge& a, const Merge& b) { return std::tie(a.row, a.col) < std::tie(b.row, b.col); };
    std::sort(p.merges.begin(), p.merges.end(), byPlace);
    return p;
}

// Ten computed Profile rows, rows 4-6 numbered as element "A" (merged in
// columns 0, 8, 17), row 8 marked red, the totals row last.
SpecTable sampleTable()
{
    // Rows 0 and 1 are headers, items run up to row 11, and row 12 is the totals row.
    SpecTable t(kColumnCount, 13);
    initialiseTable(t);
    for (int r = kFirstItemRow; r < 12; ++r) {
        t.setCell(Col::Kind, r, "Profile");
        // Each row gets its own designation, so rows can be told apart after moves: row 3 gets
        // "HEA 160".
        t.setCell(Col::HeightOrDesignation, r, "HEA " + std::to_string(100 + 20 * r));
        // Counts cycle 3, 1, 2 from row 2 on (row 2 gives 2 % 3 + 1 = 3).
        t.setCell(Col::Count, r, std::to_string(r % 3 + 1));
        t.setCell(Col::PerUnit, r, "21.2");
        t.setCell(Col::Paint, r, "0.56");
        t.setCell(Col::Length, r, std::to_string(1000 * r));
    }
    // The table is calculated before the element is numbered, so a fresh history starts with
    // results that match the rows.
    calculate(t, Language::BG, '.');
    // Numbering works on the current cell and the selection, here the element column of rows 4-6.
    t.setCurrent(Col::Element, 4);
    t.setSelection({ Col::Element, 4, Col::Element, 6 });
    numberElement(t, '.');
    t.setCell(Col::Element, 4, "A");
    t.setFill(3, 8, kRed);
    t.setColumnWidth(3, 200); // dragged by the user
    // The current cell is left outside the selection, so restoring it is part of what a step must
    // bring back.
    t.setCurrent(Col::Description, 5);
    return t;
}

// Puts the current cell at the top-left corner, then selects up to right and bottom.
void select(SpecTable& t, int col, int top, int right, int bottom)
{
    t.setCurrent(col, top);
    t.setSelection({ col, top, right, bottom });
}

// Accepts every question, so commands that would ask the user go ahead.
const Confirm yes = [](std::string_view) { return true; };

} // namespace

// Every kind of change: done as one step, undone it gives the table before,
// redone the table after, and undone once more the table before again.
TEST(Undo, EveryKindOfChangeIsUndoneAndRedoneExactly)
{
    // One named change applied to a fresh sample table.
    struct Case {
        const char* name;
        std::function<void(SpecTable&)> change;
    };
    const std::vector<Case> cases = {
        { "cell edit", [](SpecTable& t) { t.setCell(Col::Length, 5, "7500"); } },
        { "cell cleared", [](SpecTable& t) { t.setCell(Col::Description, 3, ""); } },
        { "drop-down item", [](SpecTable& t) { t.setCell(Col::Material, 9, "S355"); } },
        { "delete one row", [](SpecTable& t) { deleteRows(t, yes); } },
        { "delete rows across an element's top",
            [](SpecTable& t) {
                // Rows 3-4 start above the element of rows 4-6 and end on its top row.
                select(t, 2, 3, 2, 4);
                deleteRows(t, yes);
            } },
        { "delete rows inside an element",
            [](SpecTable& t) {
                select(t, 2, 5, 2, 6);
                deleteRows(t, yes);
            } },
        { "delete every row",
            [](SpecTable& t) {
                // From the first item row through the totals row.
                select(t, 2, 2, 2, t.rowCount() - 1);
                deleteRows(t, yes);
            } },
        { "insert above inside an element",
            [](SpecTable& t) {
                t.setCurrent(3, 5);
                insertRowAbove(t);
            } },
        { "insert below the totals row",
            [](SpecTable& t) {
                t.setCurrent(3, t.rowCount() - 1);
                insertRowBelow(t);
            } },
        { "row up from an element's second row",
            [](SpecTable& t) {
                t.setCurrent(3, 5);
                moveRowUp(t);
            } },
        { "row up onto an element's top",
            [](SpecTable& t) {
                t.setCurrent(3, 4);
                moveRowUp(t);
            } },
        { "row down out of an element",
            [](SpecTable& t) {
                t.setCurrent(3, 6);
                moveRowDown(t);
            } },
        { "row down into an element",
            [](SpecTable& t) {
                t.setCurrent(3, 3);
                moveRowDown(t);
            } },
        { "copy row down", [](SpecTable& t) { copyRowDown(t); } },
        { "numbering over an element",
            [](SpecTable& t) {
                // Rows 3-5 overlap the element of rows 4-6 without covering it.
                select(t, 0, 3, 0, 5);
                numberElement(t, '.');
            } },
        { "ungroup selection",
            [](SpecTable& t) {
                t.setCurrent(0, 5);
                ungroupSelection(t);
            } },
        { "ungroup all", [](SpecTable& t) { ungroupAll(t); } },
        { "mark",
            [](SpecTable& t) {
                // Columns 2-6 of row 7, which holds no mark yet.
                select(t, 2, 7, 6, 7);
                markCells(t);
            } },
        { "unmark",
            [](SpecTable& t) {
                // The whole of row 8, where sampleTable put the red fill in column 3.
                select(t, 0, 8, 17, 8);
                unmarkCells(t);
            } },
        { "catalogue row into the totals row",
            [](SpecTable& t) {
                t.setCurrent(2, t.rowCount() - 1);
                writeCatalogueRow(
                    t, { "IPE 200", "22.4", "0.768" }, { "Profile", "mm", "2T IPE EN 89", "S235" }, false, '.', yes);
            } },
        { "plate over a row", [](SpecTable& t) { writePlate(t, yes); } },
        { "box hand-off",
            [](SpecTable& t) {
                // computeBox fills held, and handOffBox then writes the box into the current row.
                calculators::BoxValues held;
                calculators::computeBox({ "100", "200", "10", "7850", false }, Language::BG, '.', held);
                t.setCurrent(2, t.rowCount() - 1);
                calculators::handOffBox(t, yes, held, { "Кутия 100x200x10mm", "43.96" }, '.');
            } },
        { "calculation in the other language", [](SpecTable& t) { calculate(t, Language::EN, '.'); } },
        { "calculation stopped by a bad cell",
            [](SpecTable& t) {
                // The bad count stops the calculation, and the throw happens inside the step. The
                // cell edits guarantee the step holds a change, whatever the calculation wrote
                // before stopping.
                t.setCell(Col::Count, 7, "x");
                t.setCell(Col::Length, 3, "1");
                EXPECT_THROW(calculate(t, Language::BG, '.'), common::ConversionError);
            } },
        { "new table", [](SpecTable& t) { newTable(t, Language::EN, yes); } },
        { "standard widths", [](SpecTable& t) { applyStandardWidths(t); } },
        { "read widths and heights",
            [](SpecTable& t) {
                t.setColumnWidths(readWidths());
                t.setRowHeight(6, 40);
            } },
        { "a narrower table", [](SpecTable& t) { t.setColCount(9); } },
        { "a file read",
            [](SpecTable& t) {
                // A different table is written to workbook bytes and read back over t, so the step
                // replaces the size, texts and merges all at once.
                SpecTable other(kColumnCount, 30);
                initialiseTable(other);
                other.setCell(2, 20, "read");
                other.merge(0, 10, 1, 5);
                readSpecWorkbook(t, xls::joined(writeSpecWorkbook(other, '.')), '.');
            } },
    };
    // Each case gets a fresh table and history, so cases cannot affect one another.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SpecTable t = sampleTable();
        UndoHistory h(t);
        const Picture before = picture(t);
        {
            // The step closes when this scope ends, after the change or after its exception.
            UndoStep step(h);
            // The exception is swallowed so that a change that throws still closes its step and is
            // checked below.
            try {
                c.change(t);
            } catch (...) {
            }
        }
        const Picture after = picture(t);
        // A change that altered nothing would make no step, so each case must change the picture
        // for the counts below to hold.
        ASSERT_NE(before, after);
        ASSERT_EQ(h.undoCount(), 1);
        ASSERT_TRUE(h.undo());
        EXPECT_EQ(picture(t), before);
        ASSERT_TRUE(h.redo());
        EXPECT_EQ(picture(t), after);
        ASSERT_TRUE(h.undo());
        EXPECT_EQ(picture(t), before);
        // The history held exactly one step.
        EXPECT_FALSE(h.undo());
    }
}

// A long session undone to the start and redone to the end.
TEST(Undo, ASequenceOfStepsUndoesToTheStartAndRedoesToTheEnd)
{
    SpecTable t = sampleTable();
    UndoHistory h(t);
    // pictures[0] is the start; pictures[i] is the table after step i.
    std::vector<Picture> pictures { picture(t) };
    const std::vector<std::function<void()>> steps = {
        [&] { t.setCell(Col::Length, 3, "2500"); },
        [&] { calculate(t, Language::BG, '.'); },
        [&] {
            select(t, 2, 5, 2, 7);
            deleteRows(t, yes);
        },
        [&] { copyRowDown(t); },
        [&] {
            select(t, 0, 2, 0, 3);
            numberElement(t, '.');
        },
        [&] {
            t.setCurrent(4, 6);
            moveRowUp(t);
        },
        [&] { ungroupAll(t); },
        [&] { writePlate(t, yes); },
        [&] { calculate(t, Language::EN, '.'); },
    };
    for (const auto& s : steps) {
        UndoStep step(h);
        s();
        pictures.push_back(picture(t));
    }
    ASSERT_EQ(h.undoCount(), static_cast<int>(steps.size()));
    // Counts i down from steps.size() - 1 to 0: with nine steps, the first undo must give
    // pictures[8] and the last gives pictures[0].
    for (size_t i = steps.size(); i-- > 0;) {
        ASSERT_TRUE(h.undo());
        EXPECT_EQ(picture(t), pictures[i]) << "after undoing step " << i;
    }
    for (size_t i = 1; i <= steps.size(); ++i) {
        ASSERT_TRUE(h.redo());
        EXPECT_EQ(picture(t), pictures[i]) << "after redoing step " << i;
    }
}

TEST(Undo, StepsAreGroupedDroppedAndLimited)
{
    SpecTable t(kColumnCount, 5);
    // A limit of 3 keeps only the three newest steps.
    UndoHistory h(t, 3);
    int implicitOpened = 0;
    // Counts how often the history opens an implicit step on its own.
    h.setOnImplicitStep([&] { ++implicitOpened; });

    // Changes outside a step make one step until it is closed.
    t.setCell(2, 2, "a");
    t.setCell(3, 2, "b");
    EXPECT_EQ(implicitOpened, 1);
    EXPECT_TRUE(h.canUndo());
    h.closeImplicitStep();
    EXPECT_EQ(h.undoCount(), 1);

    // Nested steps are one; a step that changed nothing is dropped.
    {
        UndoStep outer(h);
        t.setCell(2, 3, "c");
        // An inner step opened while another is open joins the outer one instead of making a
        // second step.
        UndoStep inner(h);
        t.setCell(2, 4, "d");
    }
    {
        UndoStep nothing(h);
        // Setting a cell to the text it already has is no change, so this step is dropped.
        t.setCell(2, 2, "a"); // the text it had
    }
    EXPECT_EQ(h.undoCount(), 2);

    // A new change after an undo drops what could be redone.
    ASSERT_TRUE(h.undo());
    EXPECT_EQ(t.cell(2, 4), "");
    EXPECT_TRUE(h.canRedo());
    t.setCell(2, 4, "e");
    h.closeImplicitStep();
    EXPECT_FALSE(h.canRedo());

    // Only the last `limit` steps are kept.
    for (const char* text : { "f", "g", "h" }) {
        UndoStep step(h);
        t.setCell(4, 2, text);
    }
    EXPECT_EQ(h.undoCount(), 3);
    while (h.undo()) { }
    EXPECT_EQ(t.cell(4, 2), "");
    EXPECT_EQ(t.cell(2, 4), "e"); // the step that wrote it was dropped

    // Undo closes a step that is still open.
    t.setCell(2, 2, "z");
    ASSERT_TRUE(h.undo());
    // "a" stays because the step that wrote it was dropped by the limit.
    EXPECT_EQ(t.cell(2, 2), "a");
}

TEST(Undo, PausedChangesAreNotRecorded)
{
    SpecTable t(kColumnCount, 5);
    UndoHistory h(t);
    {
        // While the Pause object lives, changes to the table are not recorded.
        UndoHistory::Pause pause(h);
        writeHeaders(t, Language::EN);
        t.setColumnHidden(12, true);
    }
    EXPECT_FALSE(h.canUndo());
}

TEST(Undo, TheCurrentCellReturnsWithTheStep)
{
    SpecTable t = sampleTable();
    UndoHistory h(t);
    // Current cell before the step.
    t.setCurrent(4, 9);
    {
        UndoStep step(h);
        // Inserting below moves the current cell down to the new row.
        insertRowBelow(t);
    }
    EXPECT_EQ(t.currentRow(), 10);
    // A move outside any step, which undo does not keep.
    t.setCurrent(1, 3);
    h.undo();
    EXPECT_EQ(t.currentCol(), 4);
    EXPECT_EQ(t.currentRow(), 9);
    h.redo();
    EXPECT_EQ(t.currentRow(), 10);
}

// The totals are outdated after a change of an item row since the last
// calculation, and no longer when undo brings the rows back.
TEST(Undo, ResultsAreStaleAfterAnItemChangeUntilTheNextCalculation)
{
    SpecTable t = sampleTable();
    UndoHistory h(t);
    // A new history takes the table as matching its results.
    EXPECT_FALSE(h.resultsStale());

    {
        UndoStep step(h);
        // Fills and widths do not make results stale.
        t.setFill(2, 3, kRed); // a mark changes no result
        applyStandardWidths(t);
    }
    EXPECT_FALSE(h.resultsStale());

    t.setCell(Col::Length, 5, "9000");
    h.closeImplicitStep();
    EXPECT_TRUE(h.resultsStale());
    // Changed rows are tracked one by one.
    EXPECT_TRUE(h.rowChangedSinceResults(5));
    EXPECT_FALSE(h.rowChangedSinceResults(4));

    {
        UndoStep step(h);
        t.setCurrent(2, 3);
        // The tracked row follows the shifted rows, so it is now row 6.
        insertRowAbove(t); // row 5 moves to 6
        EXPECT_TRUE(h.rowChangedSinceResults(6));
        EXPECT_FALSE(h.rowChangedSinceResults(5));
    }
    {
        UndoStep step(h);
        calculate(t, Language::BG, '.');
        // Marking results fresh takes effect only when the step closes.
        h.markResultsFresh();
        EXPECT_TRUE(h.resultsStale()); // until the step is done
    }
    EXPECT_FALSE(h.resultsStale());
    EXPECT_FALSE(h.rowChangedSinceResults(6));

    // Undoing the calculation brings back rows that differ from the results.
    h.undo(); // the calculation
    EXPECT_TRUE(h.resultsStale());
    h.redo();
    EXPECT_FALSE(h.resultsStale());

    // A calculation that stops at a bad cell leaves them stale.
    t.setCell(Col::Count, 9, "x");
    // The edit at row 2 comes before the bad count at row 9, so the calculation starts and then
    // stops partway.
    t.setCell(Col::Length, 2, "1");
    h.closeImplicitStep();
    {
        UndoStep step(h);
        EXPECT_THROW(calculate(t, Language::BG, '.'), common::ConversionError);
    }
    EXPECT_TRUE(h.resultsStale());
    // The two undos take back the failed calculation and the implicit step with the two edits.
    h.undo();
    h.undo();
    EXPECT_FALSE(h.resultsStale()); // back at the rows of the last calculation
}

TEST(Undo, ARecalculationHoldsAboutTheTextItReplaced)
{
    SpecTable t = sampleTable();
    // New per-unit weights make the recalculation replace the result texts of every item row.
    for (int r = kFirstItemRow; r < 12; ++r)
        t.setCell(Col::PerUnit, r, "42.3");
    UndoHistory h(t);
    size_t replaced = 0;
    // Sums the bytes of the result texts before the calculation, over every row from the first
    // item row to the last.
    for (int r = kFirstItemRow; r < t.rowCount(); ++r)
        for (int c : { Col::Description, Col::Single, Col::Total, Col::PaintTotal })
            replaced += t.cell(c, r).size();
    {
        UndoStep step(h);
        calculate(t, Language::EN, '.');
    }
    // The step may hold about twice the replaced text plus a small fixed amount, not a copy of the
    // whole table.
    EXPECT_LE(h.memoryBytes(), 2 * replaced + 512);
}

TEST(OutdatedSums, TotalsAndElementSumsAfterChanges)
{
    SpecTable t = sampleTable(); // element rows 4-6, numbered after the calculation
    UndoHistory h(t);
    const int totals = t.rowCount() - 1;
    // Whether the sum in the given cell no longer matches what the rows now add up to.
    auto outdated = [&](int col, int row) { return isOutdatedSum(t, h, col, row, '.'); };
    EXPECT_FALSE(outdated(Col::Total, totals));
    EXPECT_FALSE(outdated(Col::ElementWeight, 4));
    EXPECT_FALSE(outdated(Col::ElementPaint, 4));

    // Raises row 5's weight, which feeds the totals row and the element of rows 4-6.
    t.setCell(Col::Length, 5, "9000");
    h.closeImplicitStep();
    EXPECT_TRUE(outdated(Col::Total, totals));
    EXPECT_TRUE(outdated(Col::PaintTotal, totals));
    EXPECT_FALSE(outdated(Col::Total, 5)); // only the totals row's sums
    EXPECT_TRUE(outdated(Col::ElementWeight, 4));
    EXPECT_FALSE(outdated(Col::ElementWeight, 5)); // covered by the block

    {
        UndoStep step(h);
        calculate(t, Language::BG, '.');
        h.markResultsFresh();
    }
    EXPECT_FALSE(outdated(Col::Total, totals));
    // The calculation renews the totals, but the element sum written at numbering is still the old
    // one.
    EXPECT_TRUE(outdated(Col::ElementWeight, 4)); // no longer adds up to the new row weight
    {
        UndoStep step(h);
        select(t, 0, 4, 0, 6);
        numberElement(t, '.');
    }
    EXPECT_FALSE(outdated(Col::ElementWeight, 4));
    // Undoing the numbering brings back the old element sum.
    h.undo();
    EXPECT_TRUE(outdated(Col::ElementWeight, 4));

    // A single numbered row is an element of its own.
    t.setCell(Col::ElementWeight, 9, "1");
    EXPECT_TRUE(outdated(Col::ElementWeight, 9));
    EXPECT_FALSE(outdated(Col::ElementWeight, 10)); // empty
}

// Many random commands over elements and marks, with a fixed seed: every
// state on the way comes back, undoing to the start and redoing to the end.
TEST(Undo, RandomCommandsComeBackStepByStep)
{
    SpecTable t = sampleTable();
    // A limit of 1000 is above the 400 commands, so no step is dropped.
    UndoHistory h(t, 1000);
    // pictures[i] is the table where step i + 1 began; applied[i] is the table where step i ended.
    std::vector<Picture> pictures { picture(t) };
    std::vector<Picture> applied { picture(t) };
    unsigned seed = 12345;
    // A linear congruential generator with a fixed start, so every run issues the same commands;
    // next(n) takes the higher bits modulo n.
    auto next = [&](int n) {
        seed = seed * 1103515245u + 12345u;
        return static_cast<int>((seed >> 16) % static_cast<unsigned>(n));
    };
    auto randomCommand = [&](int i) {
        UndoStep step(h);
        const int rows = t.rowCount();
        // A row from the first item row up to and including the totals row.
        const int row = kFirstItemRow + next(rows - kFirstItemRow);
        const int span = 1 + next(4);
        // Selects from a random column to the last column, over 1-4 rows cut off at the last row.
        select(t, next(kColumnCount), row, kColumnCount - 1, std::min(rows - 1, row + span - 1));
        const int kind = next(12);
        switch (kind) {
        case 0:
            deleteRows(t, yes);
            break;
        case 1:
            insertRowAbove(t);
            break;
        case 2:
            insertRowBelow(t);
            break;
        case 3:
            moveRowUp(t);
            break;
        case 4:
            moveRowDown(t);
            break;
        case 5:
            copyRowDown(t);
            break;
        case 6:
            numberElement(t, '.');
            break;
        case 7:
            ungroupSelection(t);
            break;
        case 8:
            markCells(t);
            break;
        case 9:
            // Each edit writes a text unique to its command, such as "t42".
            t.setCell(next(kColumnCount), row, "t" + std::to_string(i));
            break;
        case 10:
            writePlate(t, yes);
            break;
        case 11:
            // Random edits can leave a cell the calculation cannot convert; the partial step is
            // still kept.
            try {
                calculate(t, next(2) ? Language::EN : Language::BG, '.');
            } catch (const common::ConversionError&) {
            }
            break;
        }
    };
    for (int i = 0; i < 400; ++i) {
        randomCommand(i);
        // A command that changed nothing is no step; only the current cell
        // moved. Undo brings back the cell where the next step began, redo
        // the cell where its step ended.
        if (h.undoCount() == static_cast<int>(pictures.size())) {
            pictures.push_back(picture(t));
            applied.push_back(picture(t));
        } else {
            pictures.back() = picture(t);
        }
    }
    // Counts down from the state before the last step to the start.
    for (size_t i = pictures.size() - 1; i-- > 0;) {
        ASSERT_TRUE(h.undo());
        ASSERT_EQ(picture(t), pictures[i]) << "undoing to state " << i;
    }
    EXPECT_FALSE(h.undo());
    // Redo must give the table exactly as each step left it, current cell included.
    for (size_t i = 1; i < pictures.size(); ++i) {
        ASSERT_TRUE(h.redo());
        ASSERT_EQ(picture(t), applied[i]) << "redoing to state " << i;
    }
}
