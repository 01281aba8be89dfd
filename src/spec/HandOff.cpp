#include "spec/HandOff.h"

#include "spec/Columns.h"
#include "spec/SpecTable.h"

namespace kovanor::spec {

namespace {

// Append one blank row at the end, then make column 1 of the row below the
// target the current cell; after the append that row always exists.
void appendAndMove(SpecTable& table, int target)
{
    table.appendRow();
    table.setCurrent(Col::Position, target + 1);
}

// The totals row holds the sums of the last calculation and nothing else.
// When an item is written into it, those sums must go: a writer that does
// not set both total columns (resin, nuts, anchors) would otherwise leave
// them in an item row, and the next calculation would count them twice.
void clearStaleTotals(SpecTable& table, int row)
{
    if (row != table.rowCount() - 1)
        return;
    for (int c = 0; c < table.colCount(); ++c)
        if (c != Col::Total && c != Col::PaintTotal && !table.isCellEmpty(c, row))
            return;
    if (!table.isCellEmpty(Col::Total, row))
        table.setCell(Col::Total, row, "");
    if (!table.isCellEmpty(Col::PaintTotal, row))
        table.setCell(Col::PaintTotal, row, "");
}

}  // namespace

int handOffTestColumn(HandOffVariant variant)
{
    return variant == HandOffVariant::Calculator ? Col::Description : Col::Kind;
}

HandOffResult handOff(SpecTable& table, HandOffVariant variant, const Confirm& confirm, const RowWriter& write)
{
    const int target = table.currentRow();
    if (table.cell(handOffTestColumn(variant), target).empty()) {
        clearStaleTotals(table, target);
        write(table, target, false);
        appendAndMove(table, target);
        return HandOffResult::WroteBlankRow;
    }
    if (!confirm(kOverwriteQuestion)) {
        if (variant == HandOffVariant::Resin)
            appendAndMove(table, target);
        return HandOffResult::Declined;
    }
    write(table, target, true);
    if (variant != HandOffVariant::DirectRow)
        appendAndMove(table, target);
    return HandOffResult::Overwrote;
}

}  // namespace kovanor::spec
