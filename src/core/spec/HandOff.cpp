#include "spec/HandOff.h"

#include "spec/Calculation.h"
#include "spec/Columns.h"
#include "spec/SpecTable.h"

#include <string>

namespace kovanor::spec {

namespace {

// Append one blank row at the end, then make column 1 of the row below the
// target the current cell; after the append that row always exists.
void appendAndMove(SpecTable& table, int target)
{
    table.appendRow();
    table.setCurrent(Col::Position, target + 1);
}

// Writes an item into a blank target row. A row that holds only the sums of
// an earlier calculation loses them first: a writer that does not set both
// total columns (resin, nuts, anchors) would otherwise leave them in an item
// row, and the next calculation would count them twice. A writer that fails
// before it writes anything leaves the sums where they were.
void writeIntoBlankRow(SpecTable& table, int row, const RowWriter& write)
{
    const std::string total(table.cell(Col::Total, row));
    const std::string paintTotal(table.cell(Col::PaintTotal, row));
    const bool oldSums = (!total.empty() || !paintTotal.empty()) && holdsOnlyTotals(table, row);
    if (oldSums) {
        table.setCell(Col::Total, row, "");
        table.setCell(Col::PaintTotal, row, "");
    }
    try {
        write(table, row, false);
    } catch (...) {
        if (oldSums && holdsOnlyTotals(table, row) && table.isCellEmpty(Col::Total, row)
            && table.isCellEmpty(Col::PaintTotal, row)) {
            table.setCell(Col::Total, row, total);
            table.setCell(Col::PaintTotal, row, paintTotal);
        }
        throw;
    }
}

} // namespace

int handOffTestColumn(HandOffVariant variant)
{
    return variant == HandOffVariant::Calculator ? Col::Description : Col::Kind;
}

HandOffResult handOff(SpecTable& table, HandOffVariant variant, const Confirm& confirm, const RowWriter& write)
{
    const int target = table.currentRow();
    if (table.cell(handOffTestColumn(variant), target).empty()) {
        writeIntoBlankRow(table, target, write);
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

} // namespace kovanor::spec
