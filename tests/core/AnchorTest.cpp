/*
 * Tests the anchor picker. makeAnchorList gives a TextGrid, and loadAnchorList or
 * loadAnchorWorkbook fills it. selectedAnchor reads the description from the grid's current row,
 * and handOffAnchor writes that description into the SpecTable's current row as an Anchors item.
 * handOffAnchor also appends a row and moves the cursor down. When the target row already holds
 * text, handOffAnchor first calls the confirm callback and writes nothing if the answer is no.
 * Grid and table coordinates are given as (column, row) throughout.
 */
#include "calculators/Anchor.h"
#include "common/Errors.h"
#include "spec/Columns.h"
#include "spec/SpecTable.h"
#include "xls/Workbook.h"
#include "xls/XlsFile.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace kovanor::calculators;
namespace Col = kovanor::spec::Col;
using kovanor::spec::SpecTable;

namespace {

// Fills every cell of row 2 with "old <column>".
void fillRow(SpecTable& table)
{
    // Every column of row 2 gets its own text, "old 0", "old 1" and so on, so the overwrite test
    // can tell exactly which cells handOffAnchor changed or cleared.
    for (int c = 0; c < table.colCount(); ++c)
        table.setCell(c, 2, "old " + std::to_string(c));
}

} // namespace

// The two entries have different lengths, and the grid is padded to the widest one, two columns.
// setCurrent(0, 1) selects column 0 of the second row, so that row's first cell is the description
// that is handed off.
TEST(Anchor, HandsOffTheSelectedRowOfTheList)
{
    TextGrid list = makeAnchorList();
    loadAnchorList(list, { { "Клинов анкер M12" }, { "Химичен анкер M16x190", "extra" } });
    ASSERT_EQ(list.rowCount(), 2);
    ASSERT_EQ(list.colCount(), 2);
    EXPECT_EQ(list.currentRow(), 0); // no fixed row: the first entry is selectable
    list.setCurrent(0, 1);

    // A three-row table whose last row, row 2, is empty. The cursor is set to column 4 of that
    // row, and that row is the target.
    SpecTable table(kovanor::spec::kColumnCount, 3);
    table.setCurrent(4, 2);
    bool asked = false;
    handOffAnchor(
        table,
        [&](std::string_view) {
            asked = true;
            return true;
        },
        selectedAnchor(list));
    // The target row is empty, so no confirmation is needed and the callback must not run.
    EXPECT_FALSE(asked);
    EXPECT_EQ(table.cell(Col::Description, 2), "Химичен анкер M16x190");
    EXPECT_EQ(table.cell(Col::Kind, 2), "Anchors");
    EXPECT_EQ(table.cell(Col::Count, 2), "1");
    EXPECT_EQ(table.cell(Col::Unit, 2), "pcs");
    // The hand-off appends one row and moves the cursor to the new row 3. The cursor lands on the
    // Position column, not on column 4 where it was before.
    EXPECT_EQ(table.rowCount(), 4);
    EXPECT_EQ(table.currentRow(), 3);
    EXPECT_EQ(table.currentCol(), Col::Position);
}

TEST(Anchor, AsksBeforeOverwritingADescription)
{
    // The test runs once for each answer. A yes writes four columns, clears the eight listed
    // columns and adds a row. A no leaves every cell, the row count and the cursor as they were.
    for (bool yes : { true, false }) {
        SpecTable table(kovanor::spec::kColumnCount, 3);
        fillRow(table);
        table.setCurrent(4, 2);
        bool asked = false;
        handOffAnchor(
            table,
            [&](std::string_view q) {
                EXPECT_EQ(q, "Overwrite row?");
                asked = true;
                return yes;
            },
            "Клинов анкер M12");
        EXPECT_TRUE(asked);
        for (int c = 0; c < table.colCount(); ++c) {
            const std::string old = "old " + std::to_string(c);
            std::string expect = old;
            if (yes) {
                switch (c) {
                case Col::Description:
                    expect = "Клинов анкер M12";
                    break;
                case Col::Kind:
                    expect = "Anchors";
                    break;
                case Col::Count:
                    expect = "1";
                    break;
                case Col::Unit:
                    expect = "pcs";
                    break;
                case Col::Single:
                case Col::Total:
                case Col::HeightOrDesignation:
                case Col::Width:
                case Col::Length:
                case Col::Paint:
                case Col::PaintTotal:
                case Col::ElementPaint:
                    expect = "";
                    break;
                default:
                    break; // 0, 1, 5, 8, 9, 10 keep their text
                }
            }
            EXPECT_EQ(table.cell(c, 2), expect) << "column " << c << (yes ? " yes" : " no");
        }
        EXPECT_EQ(table.rowCount(), yes ? 4 : 3);
        EXPECT_EQ(table.currentRow(), yes ? 3 : 2);
    }
}

// An empty grid has no current row, so currentRow is -1. The hand-off still happens with an empty
// description: Kind is written and a row is appended.
TEST(Anchor, AnEmptyListHandsOffAnEmptyDescription)
{
    TextGrid list = makeAnchorList();
    EXPECT_EQ(list.rowCount(), 0);
    EXPECT_EQ(list.currentRow(), -1);
    SpecTable table(kovanor::spec::kColumnCount, 3);
    handOffAnchor(
        table, [](std::string_view) { return true; }, selectedAnchor(list));
    EXPECT_EQ(table.cell(Col::Description, 2), "");
    EXPECT_EQ(table.cell(Col::Kind, 2), "Anchors");
    EXPECT_EQ(table.rowCount(), 4);
}

TEST(Anchor, ReadsTheListFromAWorkbooksFirstSheet)
{
    namespace fs = std::filesystem;
    // The files are written under the build directory. The directory is created if it is missing
    // and is not removed afterwards.
    const fs::path dir = fs::path(KOVANOR_BINARY_DIR) / "anchor-test";
    fs::create_directories(dir);
    const std::string path = (dir / "two-anchors.xls").string();
    kovanor::xls::Workbook book;
    // Column 0 holds one anchor per row. The number 2.5 in column 1 of the second row comes back
    // as text, written with the ',' separator passed to loadAnchorWorkbook, so it reads "2,5".
    book.sheet.setText(0, 0, "Химичен анкер M12x160");
    book.sheet.setText(0, 1, "Клинов анкер M16");
    book.sheet.setNumber(1, 1, 2.5);
    kovanor::xls::writeWorkbookFile(path, book);

    TextGrid list = makeAnchorList();
    loadAnchorWorkbook(list, path, ',');
    ASSERT_EQ(list.rowCount(), 2);
    ASSERT_EQ(list.colCount(), 2);
    EXPECT_EQ(list.cell(0, 0), "Химичен анкер M12x160");
    EXPECT_EQ(list.cell(1, 0), "");
    EXPECT_EQ(list.cell(1, 1), "2,5");
    list.setCurrent(0, 1);
    SpecTable table(kovanor::spec::kColumnCount, 3);
    handOffAnchor(
        table, [](std::string_view) { return true; }, selectedAnchor(list));
    EXPECT_EQ(table.cell(Col::Description, 2), "Клинов анкер M16");

    // A missing or unreadable workbook names the file and leaves the list.
    const std::string notABook = (dir / "not-a-workbook.xls").string();
    // This file exists but holds plain text rather than a workbook. It covers the unreadable case,
    // next to the missing file.
    std::ofstream(notABook) << "Description\nAnchor\n";
    // Each bad path must throw FileError with the file name in the message. The list loaded
    // earlier must keep its two rows, because a failed load does not clear it.
    for (const std::string& bad : { (dir / "missing.xls").string(), notABook }) {
        try {
            loadAnchorWorkbook(list, bad, '.');
            ADD_FAILURE() << bad << ": no error";
        } catch (const kovanor::common::FileError& e) {
            EXPECT_THAT(e.what(), testing::HasSubstr(fs::path(bad).filename().string()));
        }
        EXPECT_EQ(list.rowCount(), 2) << bad;
    }
}
