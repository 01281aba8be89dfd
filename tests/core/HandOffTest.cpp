/*
 * Checks handOff, which either writes into the target row of a SpecTable through a writer callback
 * or declines, first asking an overwrite question through a second callback when the row already
 * holds something. Each variant has its own rule for which column makes a row count as filled, and
 * for whether a row is appended and the cursor moved afterwards. The tests read that rule from the
 * asked and written flags, the row count and the cursor. Further tests check what stays in the
 * table when the writer throws, and that writing into the last row clears its Total and PaintTotal
 * sums.
 */
#include "spec/HandOff.h"
#include "spec/Columns.h"
#include "spec/SpecTable.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace kovanor::spec;

namespace {

// One case of the table-driven test: what the target row holds at the start, the answer the user
// gives, and the outcome handOff must produce.
struct Scenario {
    const char* name;
    HandOffVariant variant;
    const char* description; // text already in column 2 of the target row
    const char* kind; // text already in column 11
    bool answer; // Yes or No, if asked
    bool expectAsked;
    bool expectWritten;
    int expectRows; // row count afterwards, from 4
    int expectCurrentRow; // from target row 2
};

} // namespace

TEST(HandOff, FollowsTheRuleOfEachVariant)
{
    // Read together, the cases show these rules. Calculator asks only when the description is
    // filled. DirectRow and Resin ask only when the kind is filled. DirectRow appends nothing
    // after an overwrite. Resin appends even when the answer is No. A kind of a single space
    // already counts as filled.
    const Scenario cases[] = {
        { "calculator onto blank row", HandOffVariant::Calculator, "", "", true, false, true, 5, 3 },
        { "calculator onto kind without description", HandOffVariant::Calculator, "", "Profile", true, false, true, 5,
            3 },
        { "calculator overwrite yes", HandOffVariant::Calculator, "Профил", "Profile", true, true, true, 5, 3 },
        { "calculator overwrite no", HandOffVariant::Calculator, "Профил", "Profile", false, true, false, 4, 2 },
        { "direct write onto description only", HandOffVariant::DirectRow, "text", "", true, false, true, 5, 3 },
        { "direct overwrite yes stays", HandOffVariant::DirectRow, "", "Plate", true, true, true, 4, 2 },
        { "direct overwrite no", HandOffVariant::DirectRow, "", "Plate", false, true, false, 4, 2 },
        { "resin overwrite yes", HandOffVariant::Resin, "", "Bolts", true, true, true, 5, 3 },
        { "resin no still appends", HandOffVariant::Resin, "", "Bolts", false, true, false, 5, 3 },
        { "single blank is not empty", HandOffVariant::DirectRow, "", " ", false, true, false, 4, 2 },
    };
    for (const auto& c : cases) {
        // A fresh four-row table each time, so row 2 is the target and an appended row makes the
        // count 5.
        SpecTable table(kColumnCount, 4);
        table.setCell(Col::Description, 2, c.description);
        table.setCell(Col::Kind, 2, c.kind);
        table.setCurrent(5, 2);
        bool asked = false;
        bool written = false;
        bool overwriteFlag = false;
        handOff(
            table, c.variant,
            [&](std::string_view q) {
                EXPECT_EQ(q, "Overwrite row?");
                asked = true;
                return c.answer;
            },
            [&](SpecTable& t, int row, bool overwriting) {
                EXPECT_EQ(row, 2);
                t.setCell(Col::Count, row, "1");
                written = true;
                overwriteFlag = overwriting;
            });
        EXPECT_EQ(asked, c.expectAsked) << c.name;
        EXPECT_EQ(written, c.expectWritten) << c.name;
        // The writer gets overwriting true only when the question was asked and it then ran; a
        // write into an unasked row passes false.
        EXPECT_EQ(overwriteFlag, c.expectAsked && written) << c.name;
        EXPECT_EQ(table.rowCount(), c.expectRows) << c.name;
        EXPECT_EQ(table.currentRow(), c.expectCurrentRow) << c.name;
        if (c.expectCurrentRow != 2) {
            EXPECT_EQ(table.currentCol(), Col::Position) << c.name;
        }
    }
}

TEST(HandOff, AWriterThatFailsBeforeWritingLeavesTheOldSums)
{
    SpecTable table(kColumnCount, 3);
    table.setCell(Col::Total, 2, "3.14");
    table.setCell(Col::PaintTotal, 2, "0.08");
    table.setCurrent(1, 2);
    EXPECT_THROW(handOff(
                     table, HandOffVariant::Calculator, [](std::string_view) { return true; },
                     [](SpecTable&, int, bool) { throw std::runtime_error("bad weight"); }),
        std::runtime_error);
    // The sums survive because handOff had not yet cleared them when the writer threw.
    EXPECT_EQ(table.cell(Col::Total, 2), "3.14");
    EXPECT_EQ(table.cell(Col::PaintTotal, 2), "0.08");
    EXPECT_EQ(table.rowCount(), 3);
}

TEST(HandOff, AWriterThatFailsKeepsWhatItWroteAndAppendsNothing)
{
    SpecTable table(kColumnCount, 3);
    table.setCurrent(1, 2);
    EXPECT_THROW(handOff(
                     table, HandOffVariant::DirectRow, [](std::string_view) { return true; },
                     [](SpecTable& t, int row, bool) {
                         t.setCell(Col::Kind, row, "Profile");
                         throw std::runtime_error("bad");
                     }),
        std::runtime_error);
    // The cell written before the throw is not undone, and the table is neither extended nor the
    // cursor moved.
    EXPECT_EQ(table.cell(Col::Kind, 2), "Profile");
    EXPECT_EQ(table.rowCount(), 3);
    EXPECT_EQ(table.currentRow(), 2);
}

TEST(HandOff, AnItemWrittenIntoTheTotalsRowDropsTheOldSums)
{
    SpecTable table(kColumnCount, 3);
    table.setCell(Col::Total, 2, "507.6");
    table.setCell(Col::PaintTotal, 2, "13.68");
    table.setCurrent(1, 2);
    auto yes = [](std::string_view) { return true; };
    // Row 2 has neither a description nor a kind, so no question is asked; after the write its
    // sums are gone and Resin has appended row 3.
    handOff(table, HandOffVariant::Resin, yes, [](SpecTable& t, int row, bool) { t.setCell(Col::Count, row, "3"); });
    EXPECT_EQ(table.cell(Col::Total, 2), "");
    EXPECT_EQ(table.cell(Col::PaintTotal, 2), "");
    EXPECT_EQ(table.cell(Col::Count, 2), "3");

    // An item row that happens to be last keeps its own values.
    table.setCell(Col::Description, 3, "Анкер");
    table.setCell(Col::Total, 3, "12");
    table.setCurrent(1, 3);
    handOff(table, HandOffVariant::Resin, yes, [](SpecTable& t, int row, bool) { t.setCell(Col::Count, row, "1"); });
    EXPECT_EQ(table.cell(Col::Total, 3), "12");
}
