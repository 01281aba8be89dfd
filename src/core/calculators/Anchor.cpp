/*
 * Keeps the anchor descriptions in a one-column TextGrid, filled from a workbook's first sheet or
 * from given cells. The selected row's text is then handed to the table as a calculator row of one
 * piece.
 */
#include "calculators/Anchor.h"

#include "spec/Columns.h"
#include "spec/RowKinds.h"
#include "spec/SpecTable.h"
#include "xls/XlsFile.h"

#include <algorithm>

namespace kovanor::calculators {

TextGrid makeAnchorList()
{
    return TextGrid(1, 0, 0);
}

void loadAnchorList(TextGrid& list, std::vector<std::vector<std::string>> cells)
{
    // The width is the longest row, but at least 1, so an empty sheet still has the column 0 that
    // selectedAnchor reads.
    size_t cols = 1;
    for (const auto& row : cells)
        cols = std::max(cols, row.size());
    list.assign(static_cast<int>(cols), std::move(cells));
}

void loadAnchorWorkbook(TextGrid& list, const std::string& path, common::DecimalSeparator sep)
{
    // readWorkbookFile throws before the list is touched, so a failed read leaves the list as it
    // was.
    const xls::Workbook book = xls::readWorkbookFile(path);
    const xls::Sheet& sheet = book.sheet;
    std::vector<std::vector<std::string>> cells(sheet.rowCount());
    for (int r = 0; r < sheet.rowCount(); ++r) {
        cells[r].reserve(sheet.colCount());
        for (int c = 0; c < sheet.colCount(); ++c)
            cells[r].push_back(sheet.shownText(c, r, sep));
    }
    loadAnchorList(list, std::move(cells));
}

std::string selectedAnchor(const TextGrid& list)
{
    return list.cell(0, list.currentRow());
}

spec::HandOffResult handOffAnchor(spec::SpecTable& table, const spec::Confirm& confirm, const std::string& description)
{
    namespace Col = spec::Col;
    // The callback fills the target row that handOff chooses; its bool parameter is unused.
    return spec::handOff(table, spec::HandOffVariant::Calculator, confirm, [&](spec::SpecTable& t, int row, bool) {
        t.setCell(Col::Description, row, description);
        t.setCell(Col::Kind, row, spec::RowKind::Anchors);
        t.setCell(Col::Count, row, "1");
        // Dimensions, weights and paint are set to empty text, so the row carries only the
        // description, the kind, one piece and the unit.
        t.setCell(Col::HeightOrDesignation, row, "");
        t.setCell(Col::Width, row, "");
        t.setCell(Col::Length, row, "");
        t.setCell(Col::Total, row, "");
        t.setCell(Col::Single, row, "");
        t.setCell(Col::Paint, row, "");
        t.setCell(Col::PaintTotal, row, "");
        t.setCell(Col::ElementPaint, row, "");
        t.setCell(Col::Unit, row, "pcs");
    });
}

} // namespace kovanor::calculators
