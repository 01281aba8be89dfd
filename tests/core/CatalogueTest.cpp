/*
 * Tests the fixed family table and an empty grid. Each listed radio item of families() carries its
 * block's first row, kind, unit, note and default material. blockFirstRows() is sorted, holds each
 * family's first row once, and ends at kLastFamilyFirstRow. A default CatalogueGrid has 2 columns,
 * 1000 rows, 130-pixel column 1 and 22-pixel row 999.
 */
#include "catalogue/CatalogueGrid.h"
#include "catalogue/Families.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace kovanor::catalogue;

TEST(Families, RadioItemsSetTheirDefaults)
{
    struct Case {
        int index;
        const char* item;
        int firstRow;
        const char* kind;
        const char* unit;
        const char* note;
        const char* material;
    } cases[] = {
        { 0, "Арм.", 0, "Profile", "mm", "", "B500" },
        { 1, "Болтове", 11, "Bolts", "mm", "", "class 8.8" },
        { 2, "Гайки", 22, "Pieces", "pcs", "", "class 8.8" },
        { 3, "Шайби", 33, "Pieces", "pcs", "", "class 8.8" },
        { 4, "HEA", 44, "Profile", "mm", "2T HE EN 53-62", "S235" },
        { 6, "UPE", 177, "Profile", "mm", "[ UPE EN 1026-2", "S235" },
        { 7, "IPN", 138, "Profile", "mm", "[ UPN EN 1026-1", "S235" }, // the UPN note
        { 11, "Pipe", 587, "Profile", "mm", "O Pipe 10216-1/2", "S235" },
        { 14, "HEM", 94, "Profile", "mm", "2T HE EN 53-62", "S235" },
        { 15, "Дърво", 826, "Wood", "m3", "", "" },
        { 16, "Бетон", 852, "Concrete", "m3", "", "C25/30" },
    };
    // families().at throws std::out_of_range if a case's index is past the table.
    for (const auto& c : cases) {
        const Family& f = families().at(c.index);
        EXPECT_EQ(f.item, c.item);
        EXPECT_EQ(f.firstRow, c.firstRow);
        EXPECT_EQ(f.kind, c.kind);
        EXPECT_EQ(f.unit, c.unit);
        EXPECT_EQ(f.note, c.note);
        EXPECT_EQ(f.material, c.material);
    }
}

TEST(Families, EveryBlockBelongsToExactlyOneItem)
{
    auto rows = blockFirstRows();
    // Being sorted and holding each family's first row exactly once together make block starts and
    // radio items one-to-one.
    EXPECT_TRUE(std::is_sorted(rows.begin(), rows.end()));
    for (const Family& f : families())
        EXPECT_EQ(std::count(rows.begin(), rows.end(), f.firstRow), 1) << f.item;
    EXPECT_EQ(rows.back(), kLastFamilyFirstRow);
}

TEST(CatalogueGrid, EmptyCatalogueHasTheDesignSize)
{
    CatalogueGrid grid;
    EXPECT_EQ(grid.colCount(), 2);
    EXPECT_EQ(grid.rowCount(), 1000);
    EXPECT_EQ(grid.columnWidth(1), 130);
    EXPECT_EQ(grid.rowHeight(999), 22);
    // Reading past both the column and row counts gives empty text. Writing past the columns
    // throws, as the last line checks.
    EXPECT_EQ(grid.cell(5, 5000), "");
    grid.setCell(1, 999, "x");
    EXPECT_EQ(grid.cell(1, 999), "x");
    EXPECT_THROW(grid.setCell(2, 0, "y"), std::out_of_range);
}
