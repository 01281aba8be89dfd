/*
 * Keeps the anchor list as a text grid, reads the current choice from its first column, and hands
 * the chosen anchor to the specification table as a single-piece row.
 */
#include "calculators/Anchor.h"

#include "spec/Columns.h"
#include "spec/SpecTable.h"

#include <algorithm>

namespace kovanor::calculators {

TextGrid makeAnchorList()
{
    return TextGrid(1, 0, 0);
}

void loadAnchorList(TextGrid& list, std::vector<std::vector<std::string>> cells)
{
    // The column count is at least 1 and otherwise equals the widest row. For example, rows of 1
    // and 3 cells give 3 columns, and no rows give 1.
    size_t cols = 1;
    for (const auto& row : cells)
        cols = std::max(cols, row.size());
    list.assign(static_cast<int>(cols), std::move(cells));
}

std::string selectedAnchor(const TextGrid& list)
{
    // Returns the first column of whichever row the list currently has selected.
    return list.cell(0, list.currentRow());
}

spec::HandOffResult handOffAnchor(spec::SpecTable& table, const spec::Confirm& confirm,
                                  const std::string& description)
{
    namespace Col = spec::Col;
    // Every size and paint cell is set to empty, so nothing left in the target row by an earlier
    // item survives. Only the description, kind, count 1 and unit "pcs" keep values.
    return spec::handOff(table, spec::HandOffVariant::Calculator, confirm, [&](spec::SpecTable& t, int row, bool) {
        t.setCell(Col::Description, row, description);
        t.setCell(Col::Kind, row, "Anchors");
        t.setCell(Col::Count, row, "1");
        t.setCell(Col::Height, row, "");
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

}  // namespace kovanor::calculators
