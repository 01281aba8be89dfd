/*
 * Checks that gridFromSheet turns an xls::Sheet into a CatalogueGrid. Numbers are written with the
 * caller's decimal separator, text is kept as it is, and unset cells read as empty. Column widths
 * and row heights convert back to pixels, and unset rows get the default height. readCatalogue
 * refuses a path with no file by throwing common::FileError.
 */
#include "catalogue/CatalogueImport.h"
#include "common/Errors.h"
#include "xls/XlsFile.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace kovanor;

TEST(CatalogueImport, ShowsNumbersInTheLocaleWithTheSheetSizes)
{
    xls::Sheet sheet;
    sheet.setText(0, 0, "HEA 200");
    sheet.setNumber(1, 0, 42.3);
    sheet.setNumber(2, 0, 1.14);
    sheet.setText(0, 2, "Бетон C25/30");
    sheet.setColumn(0, { xls::widthFromPixels(130), false });
    sheet.setRowHeight(2, xls::twipsFromPixels(30));
    // Both separators read the same sheet; only the number cells change, 42.3 becoming "42,3".
    for (char sep : { '.', ',' }) {
        const catalogue::CatalogueGrid grid = catalogue::gridFromSheet(sheet, sep);
        EXPECT_EQ(grid.colCount(), 3);
        EXPECT_EQ(grid.rowCount(), 3);
        EXPECT_EQ(grid.cell(1, 0), sep == '.' ? "42.3" : "42,3");
        EXPECT_EQ(grid.cell(2, 0), sep == '.' ? "1.14" : "1,14");
        EXPECT_EQ(grid.cell(0, 2), "Бетон C25/30");
        EXPECT_EQ(grid.cell(1, 1), "");
        EXPECT_EQ(grid.columnWidth(0), 130);
        EXPECT_EQ(grid.rowHeight(2), 30);
        EXPECT_EQ(grid.rowHeight(1), catalogue::CatalogueGrid::kDefaultRowHeight);
    }
}

TEST(CatalogueImport, AMissingWorkbookIsAFileError)
{
    const auto path = std::filesystem::temp_directory_path() / "kovanor-no-such-catalogue.xls";
    EXPECT_THROW(catalogue::readCatalogue(path.string(), '.'), common::FileError);
}
