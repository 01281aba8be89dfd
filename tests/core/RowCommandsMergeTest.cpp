// How elements (blocks merged over rows in columns 0, 8 and 17) follow their
// rows when rows are inserted, removed and moved.
#include "spec/Columns.h"
#include "spec/Headers.h"
#include "spec/RowCommands.h"
#include "spec/SpecTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>

using namespace kovanor::spec;

namespace {

// The three element columns of a block; every check below runs over each of them, since they must
// stay merged over the same rows.
constexpr int kElementCols[] = { Col::Element, Col::ElementWeight, Col::ElementPaint };

// 12 rows; an element over rows 5..7 with the mark "A" and the weight "W" on
// its top row and covered texts "h6", "h7" below; column 2 names each row.
SpecTable tableWithElement()
{
    // Rows before kFirstItemRow hold the headers that writeHeaders writes; each item row gets
    // "d<row>" in column 2, so a case can tell which original row ends up where.
    SpecTable t(kColumnCount, 12);
    writeHeaders(t, Language::BG);
    for (int r = kFirstItemRow; r < 12; ++r)
        t.setCell(Col::Description, r, "d" + std::to_string(r));
    t.setCell(Col::Element, 5, "A");
    t.setCell(Col::ElementWeight, 5, "W");
    // The covered rows get texts other than "A" and "W". When the top row is removed and row 5
    // then shows "A" over "d6", this proves the mark was carried down rather than the hidden "h6"
    // surfacing.
    for (int r : { 6, 7 }) {
        t.setCell(Col::Element, r, "h" + std::to_string(r));
        t.setCell(Col::ElementWeight, r, "h" + std::to_string(r));
    }
    // One column wide and three rows tall: rows 5..7.
    for (int c : kElementCols)
        t.merge(c, 5, 1, 3);
    return t;
}

} // namespace

TEST(ElementBlocks, FollowTheirRows)
{
    // expectFirst and shownRow are -1 when no block or no mark should remain; movedRow stays -1
    // for cases that are not moves.
    struct Case {
        const char* name;
        std::function<void(SpecTable&)> change;
        int expectFirst; // -1: no block left
        int expectLast;
        int shownRow; // where the element's mark and weight are
        const char* shownRowIs; // column 2 of that row: which row it was
        int movedRow = -1; // for moves: where the moved row went
        const char* movedMark = nullptr; // and the column 0 text it carries
    };
    // Example "top row up out of the element": moveRow(5, 4) leaves the block on rows 6..7 with
    // "A" and "W" shown on the old row 6 ("d6"), while the moved top row, now at row 4, carries
    // the covered text "h6" rather than the mark.
    const Case cases[] = {
        { "insert above the top", [](SpecTable& t) { t.insertRows(5); }, 6, 8, 6, "d5" },
        { "insert inside extends", [](SpecTable& t) { t.insertRows(6); }, 5, 8, 5, "d5" },
        { "insert after the last row", [](SpecTable& t) { t.insertRows(8); }, 5, 7, 5, "d5" },
        { "remove the top row: the mark moves down", [](SpecTable& t) { t.removeRows(5); }, 5, 6, 5, "d6" },
        { "remove a middle row", [](SpecTable& t) { t.removeRows(6); }, 5, 6, 5, "d5" },
        { "remove across the top", [](SpecTable& t) { t.removeRows(4, 2); }, 4, 5, 4, "d6" },
        { "remove leaving one row: no merge, mark kept", [](SpecTable& t) { t.removeRows(5, 2); }, -1, -1, 5, "d7" },
        { "remove the whole element", [](SpecTable& t) { t.removeRows(5, 3); }, -1, -1, -1, nullptr },
        { "second row up onto the top", [](SpecTable& t) { t.moveRow(6, 5); }, 5, 7, 5, "d6", 5, "A" },
        { "top row down within", [](SpecTable& t) { t.moveRow(5, 6); }, 5, 7, 5, "d6", 6, "h6" },
        { "top row up out of the element", [](SpecTable& t) { t.moveRow(5, 4); }, 6, 7, 6, "d6", 4, "h6" },
        { "last row down out of the element", [](SpecTable& t) { t.moveRow(7, 8); }, 5, 6, 5, "d5", 8, "h7" },
        { "row above down into the element", [](SpecTable& t) { t.moveRow(4, 5); }, 4, 7, 4, "d5", 5, "" },
        { "row below up into the element", [](SpecTable& t) { t.moveRow(8, 7); }, 5, 8, 5, "d5", 7, "" },
        { "far move across the element", [](SpecTable& t) { t.moveRow(3, 10); }, 4, 6, 4, "d5", 10, "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SpecTable t = tableWithElement();
        c.change(t);
        // Any merge left in the column must match the expected rows, so with expectFirst -1 a
        // leftover merge fails here. The check after the loop adds that one must exist when a
        // block is expected.
        for (int col : kElementCols) {
            for (const auto& m : t.merges()) {
                if (m.col != col)
                    continue;
                EXPECT_EQ(c.expectFirst, m.row) << "column " << col;
                EXPECT_EQ(c.expectLast, m.lastRow()) << "column " << col;
            }
            EXPECT_TRUE(c.expectFirst < 0 || t.mergeAt(col, c.expectFirst)) << "column " << col;
        }
        if (c.shownRow >= 0) {
            EXPECT_EQ(t.cell(Col::Description, c.shownRow), c.shownRowIs);
            EXPECT_EQ(t.cell(Col::Element, c.shownRow), "A");
            EXPECT_EQ(t.cell(Col::ElementWeight, c.shownRow), "W");
        }
        if (c.movedRow >= 0) {
            EXPECT_EQ(t.cell(Col::Element, c.movedRow), c.movedMark);
        }
        // The mark may appear only on shownRow. When the whole element was removed (shownRow -1),
        // an "A" anywhere fails.
        for (int r = 0; r < t.rowCount(); ++r)
            EXPECT_FALSE(r != c.shownRow && t.cell(Col::Element, r) == "A") << "mark duplicated in row " << r;
    }
}

// Random runs of every row command keep the blocks sound: inside the table,
// off the header rows, never overlapping, and the three element columns
// always merged over the same rows.
TEST(ElementBlocks, StaySoundUnderRandomRowCommands)
{
    // A fixed seed makes a failing step reproducible by its number.
    std::mt19937 rng(20240611);
    // The header rows plus one item row; the assertion on the row count further down requires that
    // at least this one item row always remains.
    SpecTable t(kColumnCount, 3);
    writeHeaders(t, Language::BG);
    // Always answering yes lets deleteRows act whenever it would ask.
    const Confirm yes = [](std::string_view) { return true; };
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };

    for (int step = 0; step < 4000; ++step) {
        // The current cell is only ever put on an item row. The selection made one step in three
        // may reach up to 6 rows past the last row.
        const int row = pick(kFirstItemRow, t.rowCount() - 1);
        const int col = pick(0, kColumnCount - 1);
        t.setCurrent(col, row);
        if (pick(0, 2) == 0)
            t.setSelection({ col, row, std::min(col + pick(0, 3), kColumnCount - 1), row + pick(0, 6) });
        const int rowsBefore = t.rowCount();
        int op = pick(0, 9);
        // Codes 0..3 insert a row. Past 30 rows they turn into a delete, so that the table shrinks
        // again.
        if (op <= 3 && t.rowCount() > 30)
            op = 7; // keep the table small so that elements meet often
        switch (op) {
        case 0:
        case 1:
            insertRowBelow(t);
            break;
        case 2:
            insertRowAbove(t);
            break;
        case 3:
            copyRowDown(t);
            break;
        case 4:
            moveRowUp(t);
            break;
        case 5:
            moveRowDown(t);
            break;
        case 6:
            numberElement(t, '.');
            break;
        case 7:
            deleteRows(t, yes);
            break;
        case 8:
            if (pick(0, 5) == 0) {
                ungroupAll(t);
            } else {
                ungroupSelection(t);
            }
            break;
        default:
            markCells(t);
            break;
        }
        // Each insert adds exactly one row; a delete may remove any number of rows, and every
        // other command keeps the count.
        if (op <= 3) {
            ASSERT_EQ(t.rowCount(), rowsBefore + 1);
        } else if (op != 7) {
            ASSERT_EQ(t.rowCount(), rowsBefore);
        }
        ASSERT_GE(t.rowCount(), kFirstItemRow + 1);
        ASSERT_EQ(t.cell(Col::Description, 0), "Описание");

        const auto& ms = t.merges();
        for (size_t i = 0; i < ms.size(); ++i) {
            const Merge& m = ms[i];
            // A merge of a single cell must not be left behind.
            ASSERT_TRUE(m.rowSpan > 1 || m.colSpan > 1) << "step " << step;
            ASSERT_LT(m.lastRow(), t.rowCount()) << "step " << step;
            for (size_t j = i + 1; j < ms.size(); ++j)
                ASSERT_FALSE(m.intersects(ms[j])) << "step " << step;
            // Merges on header rows are one row tall.
            if (m.row < kFirstItemRow) {
                ASSERT_EQ(m.rowSpan, 1) << "a block covers a header row, step " << step;
                continue;
            }
            // A block on item rows spans one column, and each element column has a block with the
            // same top row and height.
            ASSERT_EQ(m.colSpan, 1);
            for (int c : kElementCols) {
                auto other = t.mergeAt(c, m.row);
                ASSERT_TRUE(other && other->row == m.row && other->rowSpan == m.rowSpan)
                    << "element columns disagree, step " << step;
            }
        }
        // Row 0 keeps exactly its two header merges.
        ASSERT_EQ(std::count_if(ms.begin(), ms.end(), [](const Merge& m) { return m.row == 0; }), 2);
    }
}
