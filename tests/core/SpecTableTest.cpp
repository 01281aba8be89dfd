#include "spec/SpecTable.h"
#include "spec/RowTexts.h"

#include <gtest/gtest.h>

using namespace kovanor::spec;

TEST(SpecTable, SetMergesKeepsBlocksApartAndInsideTheTable)
{
    SpecTable table(18, 10);
    table.setMerges({
        { 5, 0, 4, 1 }, // a header merge
        { 0, 2, 1, 3 }, // rows 2..4
        { 0, 4, 1, 2 }, // overlaps the one before: the later one wins
        { 8, 2, 1, 1 }, // a single cell is no merge
        { 0, 8, 1, 5 }, // reaches past the last row
        { 17, 5, 2, 1 }, // past the last column
        { 8, 6, 1, 3 },
    });
    EXPECT_EQ(table.merges(), (std::vector<Merge> { { 5, 0, 4, 1 }, { 0, 4, 1, 2 }, { 8, 6, 1, 3 } }));
}

TEST(SpecTable, SetMergesHandlesThousandsOfElements)
{
    SpecTable table(18, 65534);
    std::vector<Merge> merges;
    for (int row = 2; row + 10 < 65534; row += 10)
        for (int col : { 0, 8, 17 })
            merges.push_back({ col, row, 1, 10 });
    table.setMerges(merges);
    EXPECT_EQ(table.merges().size(), merges.size());
}

// A row's texts live in one block: setting a cell in the middle, at the
// end, to blank and to a longer or shorter text keeps every other cell.
TEST(RowTexts, EveryCellKeepsItsTextWhateverChangesAround)
{
    RowTexts row;
    EXPECT_TRUE(row.empty());
    row.set(4, ""); // blank stays without a block
    EXPECT_TRUE(row.empty());
    std::vector<std::string> expected(6);
    const struct {
        int col;
        const char* text;
    } steps[] = { { 2, "Профил HEA200" }, { 0, "A1" }, { 5, "1,5" }, { 2, "Ребро" }, { 0, "" }, { 3, "x" }, { 5, "" },
        { 1, "дълъг текст, по-дълъг от другите" }, { 2, "" }, { 4, "S235" } };
    for (const auto& step : steps) {
        row.set(step.col, step.text);
        expected[step.col] = step.text;
        for (int c = 0; c < 6; ++c)
            ASSERT_EQ(row.get(c), expected[c]) << "after setting " << step.col << ", column " << c;
    }
    EXPECT_EQ(row.get(9), ""); // past the end: blank
    row.resize(3);
    EXPECT_EQ(row.colCount(), 3);
    EXPECT_EQ(row.get(1), expected[1]);
    EXPECT_EQ(row.get(4), "");
    row.resize(18);
    EXPECT_EQ(row.get(1), expected[1]);
    EXPECT_EQ(row.get(17), "");
    row.set(17, "край");
    EXPECT_EQ(row.get(17), "край");
    EXPECT_EQ(row.get(1), expected[1]);
}

TEST(SpecTable, TextsFollowTheirRowsAndColumnsThroughChanges)
{
    SpecTable table(18, 6);
    table.setCell(3, 2, "a");
    table.setCell(5, 4, "b");
    table.setCell(3, 2, table.cell(5, 4)); // a text from another row
    table.setCell(4, 4, table.cell(5, 4)); // and from the same row
    EXPECT_EQ(table.cell(3, 2), "b");
    EXPECT_EQ(table.cell(4, 4), "b");
    table.setColCount(20);
    table.setCell(19, 4, "z");
    EXPECT_EQ(table.cell(5, 4), "b");
    table.setColCount(5);
    EXPECT_EQ(table.cell(4, 4), "b");
    EXPECT_EQ(table.cell(5, 4), ""); // outside the table
    table.insertRows(3, 2);
    EXPECT_EQ(table.cell(4, 6), "b");
    EXPECT_EQ(table.cell(4, 3), "");
    table.clear();
    EXPECT_EQ(table.cell(4, 6), "");
    table.setCell(0, 0, "");
    EXPECT_TRUE(table.isCellEmpty(0, 0));
}
