#include "spec/SpecTable.h"

#include <gtest/gtest.h>

using namespace kovanor::spec;

TEST(SpecTable, SetMergesKeepsBlocksApartAndInsideTheTable)
{
    SpecTable table(18, 10);
    table.setMerges({
        {5, 0, 4, 1},    // a header merge
        {0, 2, 1, 3},    // rows 2..4
        {0, 4, 1, 2},    // overlaps the one before: the later one wins
        {8, 2, 1, 1},    // a single cell is no merge
        {0, 8, 1, 5},    // reaches past the last row
        {17, 5, 2, 1},   // past the last column
        {8, 6, 1, 3},
    });
    EXPECT_EQ(table.merges(), (std::vector<Merge>{{5, 0, 4, 1}, {0, 4, 1, 2}, {8, 6, 1, 3}}));
}

TEST(SpecTable, SetMergesHandlesThousandsOfElements)
{
    SpecTable table(18, 65534);
    std::vector<Merge> merges;
    for (int row = 2; row + 10 < 65534; row += 10)
        for (int col : {0, 8, 17})
            merges.push_back({col, row, 1, 10});
    table.setMerges(merges);
    EXPECT_EQ(table.merges().size(), merges.size());
}
