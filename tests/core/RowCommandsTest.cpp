/*
 * Exercises the row commands on SpecTable. numberElement merges a run of rows over the three
 * element columns, writes the sums of Total and PaintTotal into the top row of ElementWeight and
 * ElementPaint, and numbers the Position column. The tests also cover deleteRows with its
 * confirmation, inserting, moving and copying rows with where the current cell ends up,
 * ungrouping, and marking fills. Helpers build a headered table whose item rows are named
 * "d<row>", set the current cell together with the selection, and read columns and blocks back.
 * Each case builds a fresh table, so no state passes between cases.
 */
#include "spec/RowCommands.h"
#include "spec/Calculation.h"
#include "spec/Columns.h"
#include "spec/Headers.h"
#include "spec/SpecTable.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using namespace kovanor::spec;

namespace {

// A table of `rows` rows with the Bulgarian headers; item rows hold
// "d<row>" in column 2 so that moved rows can be recognised.
SpecTable makeTable(int rows)
{
    SpecTable t(kColumnCount, rows);
    writeHeaders(t, Language::BG);
    for (int r = kFirstItemRow; r < rows; ++r)
        t.setCell(Col::Description, r, "d" + std::to_string(r));
    return t;
}

// Puts the current cell at the top left of the selection; cases that need it elsewhere set it
// themselves.
void select(SpecTable& t, int col, int top, int right, int bottom)
{
    t.setCurrent(col, top);
    t.setSelection({ col, top, right, bottom });
}

// Every row of the column, headers included.
std::vector<std::string> column(const SpecTable& t, int col)
{
    std::vector<std::string> out;
    for (int r = 0; r < t.rowCount(); ++r)
        out.emplace_back(t.cell(col, r));
    return out;
}

// The rows [first, last] of the block of `col` that holds `row`, if any.
std::optional<std::pair<int, int>> blockAt(const SpecTable& t, int col, int row)
{
    // Finds the block that covers the row, not only one that starts there, and returns its first
    // and last rows.
    if (auto m = t.mergeAt(col, row))
        return std::pair { m->row, m->lastRow() };
    return std::nullopt;
}

// Records each question in asked and gives the fixed answer. Because the pointer is captured by
// value, a null pointer may be passed only where no question comes.
Confirm answering(bool yes, std::vector<std::string>* asked)
{
    return [=](std::string_view q) {
        asked->emplace_back(q);
        return yes;
    };
}

// The two header merges on row 0: from column 5 four columns wide, and from column 15 three
// columns wide, each one row tall.
const std::vector<Merge> kHeaderMerges { { 5, 0, 4, 1 }, { 15, 0, 3, 1 } };

// Keeps only merges on row 0; comparing them with kHeaderMerges shows that a command left the
// headers alone.
std::vector<Merge> headerMerges(const SpecTable& t)
{
    std::vector<Merge> out;
    for (const auto& m : t.merges())
        if (m.row == 0)
            out.push_back(m);
    return out;
}

} // namespace

// ---------------------------------------------------------------- numbering

// Rows 4..7 as "Изчисли" computes them (separator ','): a profile of
// 101,52 kg, a profile of 42,3 kg and 1,14 m2, a plate of 18,84 kg and
// 0,48 m2, and a row of kind "Other" with 5 kg typed by hand.
namespace {
// Worked numbers: 42,3 kg/m × 1,2 m × 2 = 101,52. For the plate, 4 × 0,2 × 0,3 × 0,01 m³ × 7850 =
// 18,84 kg, and its paint area is 4 × 0,2 × 0,3 × 2 = 0,48 m².
void fillCalculableRows(SpecTable& t)
{
    auto profile = [&](int r, const char* count, const char* length) {
        t.setCell(Col::Kind, r, "Profile");
        t.setCell(Col::HeightOrDesignation, r, "HEA 200");
        t.setCell(Col::PerUnit, r, "42,3");
        t.setCell(Col::Paint, r, "1,14");
        t.setCell(Col::Count, r, count);
        t.setCell(Col::Length, r, length);
    };
    profile(4, "2", "1200");
    profile(5, "1", "1000");
    t.setCell(Col::Kind, 6, "Plate");
    t.setCell(Col::Count, 6, "4");
    t.setCell(Col::HeightOrDesignation, 6, "10");
    t.setCell(Col::Width, 6, "200");
    t.setCell(Col::Length, 6, "300");
    t.setCell(Col::Kind, 7, "Other");
    t.setCell(Col::Total, 7, "5");
}
} // namespace

// Rows 5..7 sum to 42,3 + 18,84 + 5 = 66,14 kg and 1,14 + 0,48 + 0 = 1,62 m². Positions 1..3 go
// only to those rows.
TEST(Numbering, MergesSumsAndNumbersTheSelectedRows)
{
    SpecTable t = makeTable(10);
    fillCalculableRows(t);
    calculate(t, Language::BG, ',');
    ASSERT_EQ(t.cell(Col::Total, 6), "18,84");
    t.setCell(Col::Element, 5, "A1");
    select(t, Col::Element, 5, Col::Element, 7);

    numberElement(t, ',');

    for (int c : { Col::Element, Col::ElementWeight, Col::ElementPaint })
        EXPECT_EQ(blockAt(t, c, 6), (std::pair { 5, 7 })) << "column " << c;
    EXPECT_EQ(t.cell(Col::ElementWeight, 5), "66,14");
    EXPECT_EQ(t.cell(Col::ElementPaint, 5), "1,62");
    EXPECT_EQ(t.cell(Col::Element, 5), "A1"); // the mark is the user's
    EXPECT_EQ(column(t, Col::Position), (std::vector<std::string> { "Поз.", "", "", "", "", "1", "2", "3", "", "" }));
    EXPECT_EQ(headerMerges(t), kHeaderMerges);
}

// Sums are read from the Total cells as they stand. Before calculate they are blank, so the
// element gets "0".
TEST(Numbering, SumsWhatTheLastCalculationWrote)
{
    SpecTable t = makeTable(10);
    fillCalculableRows(t);
    select(t, 0, 4, 0, 5);
    numberElement(t, ','); // before "Изчисли": nothing computed yet
    EXPECT_EQ(t.cell(Col::ElementWeight, 4), "0");
    EXPECT_EQ(t.cell(Col::ElementPaint, 4), "0");

    // calculate rewrites the row totals but not ElementWeight; only renumbering picks up the new
    // values.
    calculate(t, Language::BG, ','); // does not reach the element's sums
    EXPECT_EQ(t.cell(Col::ElementWeight, 4), "0");

    select(t, 0, 4, 0, 4); // a click on the element's mark selects both rows
    numberElement(t, ',');
    // 101,52 + 42,3 = 143,82 kg, and the paint sum is 3,88, over both rows of the existing block.
    EXPECT_EQ(t.cell(Col::ElementWeight, 4), "143,82");
    EXPECT_EQ(t.cell(Col::ElementPaint, 4), "3,88");
    EXPECT_EQ(t.cell(Col::Position, 5), "2");
}

// Each item row's Total is its own row number, so the expected weight is the sum of the row
// numbers in the run; for example, rows 5..7 give 18.
TEST(Numbering, DecidesTheRunFromTheSelection)
{
    struct Case {
        const char* name;
        int currentRow;
        Selection selection;
        std::optional<std::pair<int, int>> existing; // an element already there
        int expectFirst;
        int expectLast;
    };
    // In the clipping case, rows 8..11 of a 10-row table become 8..9. An existing block that the
    // run overlaps, or that contains it, is split rather than kept.
    const Case cases[] = {
        { "single row: no visible merge, position 1", 4, { 0, 4, 0, 4 }, {}, 4, 4 },
        { "selection dragged upwards: current at its bottom", 7, { 0, 5, 3, 7 }, {}, 5, 7 },
        { "current outside the selection: current row alone", 8, { 0, 3, 0, 4 }, {}, 8, 8 },
        { "click on a merged mark renumbers its rows", 3, { 0, 3, 0, 3 }, std::pair { 3, 6 }, 3, 6 },
        { "run past the last row is clipped to it", 8, { 0, 8, 0, 11 }, {}, 8, 9 },
        { "overlapping an element splits it first", 5, { 0, 5, 0, 7 }, std::pair { 3, 6 }, 5, 7 },
        { "run inside an element splits it", 4, { 0, 4, 0, 4 }, std::pair { 3, 6 }, 4, 4 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SpecTable t = makeTable(10);
        for (int r = kFirstItemRow; r < 10; ++r)
            t.setCell(Col::Total, r, std::to_string(r));
        if (c.existing)
            for (int col : { Col::Element, Col::ElementWeight, Col::ElementPaint })
                t.merge(col, c.existing->first, 1, c.existing->second - c.existing->first + 1);
        t.setCurrent(0, c.currentRow);
        t.setSelection(c.selection);

        numberElement(t, '.');

        int sum = 0;
        for (int r = c.expectFirst; r <= c.expectLast; ++r) {
            sum += r;
            EXPECT_EQ(t.cell(Col::Position, r), std::to_string(r - c.expectFirst + 1));
        }
        EXPECT_EQ(t.cell(Col::ElementWeight, c.expectFirst), std::to_string(sum));
        for (int col : { Col::Element, Col::ElementWeight, Col::ElementPaint }) {
            // A one-row run is numbered but leaves no merge.
            if (c.expectFirst == c.expectLast) {
                EXPECT_FALSE(t.mergeAt(col, c.expectFirst)) << "column " << col;
            } else {
                EXPECT_EQ(blockAt(t, col, c.expectFirst), (std::pair { c.expectFirst, c.expectLast }));
            }
            // Nothing else of the column stays merged: an overlapped element is split.
            for (int r = kFirstItemRow; r < t.rowCount(); ++r) {
                const bool outside = r < c.expectFirst || r > c.expectLast;
                EXPECT_FALSE(outside && t.mergeAt(col, r)) << "column " << col << " row " << r;
            }
        }
    }
}

// With '.' as the separator, the comma in "1,000.5" is skipped, so 1,5 + 1000,5 = 1002; "n/a"
// counts as 0.
TEST(Numbering, ReadsTheSumsLeniently)
{
    SpecTable t = makeTable(6);
    t.setCell(Col::Total, 2, "1.5");
    t.setCell(Col::Total, 3, "1,000.5"); // thousands separator ignored
    t.setCell(Col::PaintTotal, 2, "n/a"); // no number: counts 0
    select(t, 0, 2, 0, 3);
    numberElement(t, '.');
    EXPECT_EQ(t.cell(Col::ElementWeight, 2), "1002");
    EXPECT_EQ(t.cell(Col::ElementPaint, 2), "0");
}

// ---------------------------------------------------------------- deleting

// The question names the rows that go: "Delete row?" for one, the count for
// several.
TEST(DeleteRows, AsksOnlyWhenTheCurrentRowHasAKind)
{
    // In a 9-row table, rows 4..5 are selected. Only the current row 4's kind decides whether to
    // ask; row 5's "Plate" does not. A deletion removes "d4" and "d5" and leaves 7 rows.
    struct Case {
        const char* name;
        const char* kind;
        int bottom; // of the selection from row 4
        bool answer;
        const char* expectAsked;
        int expectRows;
    };
    const Case cases[] = {
        { "blank kind: no question", "", 5, false, nullptr, 7 },
        { "kind, Yes", "Profile", 5, true, "Delete 2 rows?", 7 },
        { "kind, No: nothing changes", "Profile", 5, false, "Delete 2 rows?", 9 },
        { "a single blank is a kind", " ", 5, false, "Delete 2 rows?", 9 },
        { "one row", "Profile", 4, true, "Delete row?", 8 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SpecTable t = makeTable(9);
        t.setCell(Col::Kind, 4, c.kind);
        t.setCell(Col::Kind, 5, "Plate"); // another selected row's kind asks nothing
        select(t, 3, 4, 3, c.bottom);
        std::vector<std::string> asked;
        deleteRows(t, answering(c.answer, &asked));
        EXPECT_EQ(asked, c.expectAsked ? std::vector<std::string> { c.expectAsked } : std::vector<std::string> {});
        EXPECT_EQ(t.rowCount(), c.expectRows);
        if (c.expectRows == 7) {
            EXPECT_EQ(column(t, Col::Description),
                (std::vector<std::string> { "Описание", "", "d2", "d3", "d6", "d7", "d8" }));
        }
    }
}

TEST(DeleteRows, TheTotalsRowAndTheWholeTable)
{
    std::vector<std::string> asked;
    SpecTable t = makeTable(6);
    // The current cell is on the last row, whose kind is blank, so that row is deleted without a
    // question.
    t.setCurrent(4, 5); // the blank totals row
    deleteRows(t, answering(false, &asked));
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(t.rowCount(), 5);
    EXPECT_EQ(t.cell(Col::Description, t.rowCount() - 1), "d4");

    // Every row after the headers selected: the headers and one blank row stay.
    t.setCell(Col::Element, 2, "A");
    t.setFill(3, 2, kRed);
    t.merge(Col::Element, 2, 1, 3);
    // Selecting every item row leaves the headers and one blank, white row, with only the header
    // merges and the current cell on row 2.
    select(t, 0, 2, 0, 4);
    deleteRows(t, answering(true, &asked));
    ASSERT_EQ(t.rowCount(), 3);
    EXPECT_EQ(t.cell(Col::Description, 0), "Описание");
    for (int c = 0; c < kColumnCount; ++c) {
        EXPECT_EQ(t.cell(c, 2), "");
        EXPECT_EQ(t.fill(c, 2), kWhite);
    }
    EXPECT_EQ(t.merges(), kHeaderMerges);
    EXPECT_EQ(t.currentRow(), 2);
}

TEST(DeleteRows, ClickedElementMarkDeletesTheElement)
{
    SpecTable t = makeTable(9);
    // The block covers rows 3..5. Selecting just its mark deletes all three rows, d3 to d5.
    t.merge(Col::Element, 3, 1, 3);
    select(t, Col::Element, 3, Col::Element, 3);
    deleteRows(t, answering(true, nullptr));
    EXPECT_EQ(column(t, Col::Description), (std::vector<std::string> { "Описание", "", "d2", "d6", "d7", "d8" }));
    EXPECT_EQ(t.merges(), kHeaderMerges);
}

// ------------------------------------------------------- insert, move, copy

TEST(RowCommands, InsertAndMoveKeepTheCurrentCellWhereTheyPutIt)
{
    // Inserts keep the current column (4), while moves put the current cell in Position on the
    // moved row's new place. The moves that cannot happen change nothing.
    struct Case {
        const char* name;
        void (*command)(SpecTable&);
        int currentRow;
        int expectCurrentRow;
        int expectCurrentCol;
        std::vector<std::string> expectDescriptions; // rows 2.. of a 6-row table
    };
    const Case cases[] = {
        { "insert above", insertRowAbove, 3, 3, 4, { "d2", "", "d3", "d4", "d5" } },
        { "insert below", insertRowBelow, 3, 4, 4, { "d2", "d3", "", "d4", "d5" } },
        { "insert below on the totals row", insertRowBelow, 5, 6, 4, { "d2", "d3", "d4", "d5", "" } },
        { "row up", moveRowUp, 4, 3, Col::Position, { "d2", "d4", "d3", "d5" } },
        { "row up on the first item row does nothing", moveRowUp, 2, 2, 4, { "d2", "d3", "d4", "d5" } },
        { "row down onto the totals row", moveRowDown, 4, 5, Col::Position, { "d2", "d3", "d5", "d4" } },
        { "row down on the last row does nothing", moveRowDown, 5, 5, 4, { "d2", "d3", "d4", "d5" } },
        { "copy row down", copyRowDown, 3, 4, 4, { "d2", "d3", "d3", "d4", "d5" } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SpecTable t = makeTable(6);
        t.setCurrent(4, c.currentRow);
        c.command(t);
        EXPECT_EQ(t.currentRow(), c.expectCurrentRow);
        EXPECT_EQ(t.currentCol(), c.expectCurrentCol);
        auto descriptions = column(t, Col::Description);
        // Drops the header rows, so the lists begin at kFirstItemRow (row 2 here).
        descriptions.erase(descriptions.begin(), descriptions.begin() + kFirstItemRow);
        EXPECT_EQ(descriptions, c.expectDescriptions);
        EXPECT_EQ(headerMerges(t), kHeaderMerges);
        EXPECT_EQ(t.cell(Col::Description, 0), "Описание");
    }
}

TEST(RowCommands, CopyRowDownCarriesTheElementTextsButNotColoursOrMerges)
{
    SpecTable t = makeTable(6);
    for (int c = 0; c < kColumnCount; ++c)
        t.setCell(c, 3, "v" + std::to_string(c));
    t.setFill(2, 3, kRed);
    // Spans rows 2..3. The copy lands on row 4 with every text, but with a white fill and outside
    // the block.
    t.merge(Col::Element, 2, 1, 2); // row 3 is the last row of an element
    t.setCurrent(7, 3);
    copyRowDown(t);
    for (int c = 0; c < kColumnCount; ++c)
        EXPECT_EQ(t.cell(c, 4), "v" + std::to_string(c));
    EXPECT_EQ(t.fill(2, 4), kWhite);
    EXPECT_EQ(blockAt(t, Col::Element, 3), (std::pair { 2, 3 }));
    EXPECT_FALSE(t.mergeAt(Col::Element, 4));
}

// ------------------------------------------------------ ungrouping, marking

TEST(RowCommands, UngroupSplitsElementsAndKeepsTexts)
{
    // Two three-column elements, rows 2..4 and 6..8, plus the 2 header merges make 8 merges.
    // Ungrouping the second leaves 5.
    SpecTable t = makeTable(10);
    for (int r = 2; r < 10; ++r)
        t.setCell(Col::Element, r, "e" + std::to_string(r));
    select(t, 0, 2, 0, 4);
    numberElement(t, '.');
    select(t, 0, 6, 0, 8);
    numberElement(t, '.');
    const auto before = column(t, Col::Element);

    // The current cell is in column 5, not an element column, yet the element covering row 7 is
    // split.
    t.setCurrent(5, 7); // inside the second element, another column
    ungroupSelection(t);
    for (int c : { Col::Element, Col::ElementWeight, Col::ElementPaint }) {
        EXPECT_FALSE(t.mergeAt(c, 7));
        EXPECT_EQ(blockAt(t, c, 3), (std::pair { 2, 4 }));
    }
    t.setCurrent(5, 5); // not in an element: nothing happens
    ungroupSelection(t);
    EXPECT_EQ(t.merges().size(), 5u);

    // Element texts and positions stay. Row 4 keeps "3", being third in the run 2..4.
    ungroupAll(t);
    EXPECT_EQ(t.merges(), kHeaderMerges);
    EXPECT_EQ(column(t, Col::Element), before);
    EXPECT_EQ(t.cell(Col::Position, 4), "3");
}

TEST(RowCommands, MarkColoursTheCurrentRowOverTheSelectedColumns)
{
    SpecTable t = makeTable(8);
    t.setCurrent(3, 4);
    t.setSelection({ 3, 4, 5, 6 });
    // Only the current row 4 turns red, over the selected columns 3..5, although the selection
    // spans rows 4..6.
    markCells(t);
    for (int r = 2; r < 8; ++r)
        for (int c = 0; c < kColumnCount; ++c)
            EXPECT_EQ(t.fill(c, r), r == 4 && c >= 3 && c <= 5 ? kRed : kWhite) << c << "," << r;
    t.setCurrent(4, 4);
    // Only column 4 of the current cell is cleared; columns 3 and 5 stay red.
    unmarkCells(t);
    EXPECT_EQ(t.fill(3, 4), kRed);
    EXPECT_EQ(t.fill(4, 4), kWhite);
    EXPECT_EQ(t.fill(5, 4), kRed);
}
