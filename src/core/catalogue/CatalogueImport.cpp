/*
 * Builds a CatalogueGrid from an xls sheet. The grid takes the sheet's size, converts column
 * widths and row heights to pixels where the sheet sets them, and copies only text and number
 * cells, as their shown text.
 */
#include "catalogue/CatalogueImport.h"

#include "xls/XlsFile.h"

namespace kovanor::catalogue {

CatalogueGrid gridFromSheet(const xls::Sheet& sheet, common::DecimalSeparator sep)
{
    CatalogueGrid grid(sheet.colCount(), sheet.rowCount());
    for (int col = 0; col < sheet.colCount(); ++col) {
        const xls::ColumnInfo info = sheet.column(col);
        // A zero width leaves the column at kDefaultColumnWidth; a zero row height below likewise
        // keeps kDefaultRowHeight.
        if (info.width != 0)
            grid.setColumnWidth(col, xls::pixelsFromWidth(info.width));
    }
    for (int row = 0; row < sheet.rowCount(); ++row) {
        if (const int twips = sheet.rowHeight(row); twips != 0)
            grid.setRowHeight(row, xls::pixelsFromTwips(twips));
        const auto& cells = sheet.rowCells(row);
        // Cells beyond the sheet's column count are skipped so setCell cannot throw, and cells of
        // other kinds stay empty.
        for (int col = 0; col < static_cast<int>(cells.size()) && col < sheet.colCount(); ++col)
            if (cells[col].kind == xls::CellKind::Text || cells[col].kind == xls::CellKind::Number)
                grid.setCell(col, row, sheet.shownText(col, row, sep));
    }
    return grid;
}

CatalogueGrid readCatalogue(const std::string& path, common::DecimalSeparator sep)
{
    const xls::Workbook book = xls::readWorkbookFile(path);
    return gridFromSheet(book.sheet, sep);
}

} // namespace kovanor::catalogue
