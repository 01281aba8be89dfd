/*
 * Checks summarise. tableOf lays item rows out as the real table does, followed by a blank row and
 * a totals row. Each test reads the totals and the material, kind and element groups of the
 * result. Groups come out in the order their keys first appear, and text that is not a number
 * counts as zero.
 */
#include "spec/Summary.h"
#include "spec/Columns.h"
#include "spec/SpecTable.h"

#include <gtest/gtest.h>

using namespace kovanor::spec;

namespace {

// One item row given as cell texts; summarise parses total and paint with the separator it is
// given, so "10,5" reads as 10.5 with ','.
struct Item {
    const char* mark;
    const char* material;
    const char* kind;
    const char* total;
    const char* paint;
};

// Item rows from row 2 on, then a blank row in the middle and the totals row.
SpecTable tableOf(std::initializer_list<Item> items)
{
    // Room for the items, one blank row and the totals row: four items from row 2 fill rows 2-5,
    // leaving blank row 6 and totals row 7, eight rows in all.
    SpecTable t(kColumnCount, kFirstItemRow + static_cast<int>(items.size()) + 2);
    int r = kFirstItemRow;
    for (const Item& i : items) {
        t.setCell(Col::Element, r, i.mark);
        t.setCell(Col::Material, r, i.material);
        t.setCell(Col::Kind, r, i.kind);
        t.setCell(Col::Total, r, i.total);
        t.setCell(Col::PaintTotal, r, i.paint);
        ++r;
    }
    // If the last row were counted, this value would raise every sum it reached, so the expected
    // totals show that the row is skipped.
    t.setCell(Col::Total, t.rowCount() - 1, "999"); // the totals row is not an item
    return t;
}

} // namespace

TEST(Summary, GroupsInFirstSeenOrderWithLenientNumbersAndMergedMarks)
{
    SpecTable t = tableOf({ { "A1", "S235", "Profile", "10,5", "1" }, { "", "S355", "Plate", "2", "x" },
        { "", "S235", "Profile", "", "0,25" }, { "B", "", "Anchors", "1", "0" } });
    t.merge(Col::Element, 2, 1, 2); // rows 2 and 3 are element A1
    const Summary s = summarise(t, ',');
    // Weights 10.5 + 2 + empty + 1 give 13.5; paints 1 + "x" + 0.25 + 0 give 1.25.
    EXPECT_DOUBLE_EQ(s.total.weight, 13.5);
    EXPECT_DOUBLE_EQ(s.total.paint, 1.25);
    EXPECT_EQ(s.total.rows, 4); // the blank row 6 is left out
    ASSERT_EQ(s.byMaterial.size(), 3u);
    EXPECT_EQ(s.byMaterial[0].key, "S235");
    EXPECT_DOUBLE_EQ(s.byMaterial[0].amounts.weight, 10.5);
    EXPECT_DOUBLE_EQ(s.byMaterial[0].amounts.paint, 1.25);
    EXPECT_EQ(s.byMaterial[0].amounts.rows, 2);
    EXPECT_EQ(s.byMaterial[2].key, "");
    ASSERT_EQ(s.byKind.size(), 3u);
    EXPECT_EQ(s.byKind[1].key, "Plate");
    ASSERT_EQ(s.byElement.size(), 3u);
    EXPECT_EQ(s.byElement[0].key, "A1");
    EXPECT_EQ(s.byElement[0].amounts.rows, 2);
    EXPECT_EQ(s.byElement[1].key, "");
    EXPECT_EQ(s.byElement[2].key, "B");
}

TEST(Summary, ATableWithoutItemRowsIsAllZero)
{
    const Summary s = summarise(SpecTable(kColumnCount, 3), '.');
    EXPECT_EQ(s.total.rows, 0);
    EXPECT_EQ(s.total.weight, 0);
    EXPECT_TRUE(s.byMaterial.empty() && s.byKind.empty() && s.byElement.empty());
}

TEST(Summary, ARowOfOldTotalsIsNoItem)
{
    SpecTable t = tableOf({ { "", "S235", "Profile", "10", "1" }, { "", "", "", "10", "1" } }); // row 3: old sums
    const Summary s = summarise(t, '.');
    EXPECT_EQ(s.total.rows, 1);
    EXPECT_DOUBLE_EQ(s.total.weight, 10);
    ASSERT_EQ(s.byMaterial.size(), 1u);
}
