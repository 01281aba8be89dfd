/*
 * Judges whether a shown sum is stale: the totals row by the undo history's flag alone, an
 * element's sums by changes to its rows since the last calculation or by recomputing them.
 */
#include "spec/OutdatedSums.h"

#include "spec/Calculation.h"
#include "spec/Columns.h"
#include "spec/SpecTable.h"
#include "spec/Undo.h"

namespace kovanor::spec {

bool isOutdatedSum(const SpecTable& table, const UndoHistory& history, int col, int row, common::DecimalSeparator sep)
{
    if (row < kFirstItemRow || row >= table.rowCount() || table.cell(col, row).empty())
        return false;
    const bool totals = row == table.rowCount() - 1;
    if (col == Col::Total || col == Col::PaintTotal)
        return totals && history.resultsStale();
    if (col != Col::ElementWeight && col != Col::ElementPaint)
        return false;
    int top = row, last = row;
    // Inside a merged block only the top cell is judged, over all the block's rows.
    if (auto m = table.mergeAt(col, row)) {
        if (m->row != row)
            return false; // covered by the block's top cell
        last = m->lastRow();
    }
    for (int r = top; r <= last; ++r)
        if (history.rowChangedSinceResults(r))
            return true;
    const int summed = col == Col::ElementWeight ? Col::Total : Col::PaintTotal;
    // Compares texts: the recomputed sum, formatted as numberElement writes it, must match the
    // cell's text exactly.
    return common::formatNumber(itemColumnSum(table, summed, top, last, sep), sep) != table.cell(col, row);
}

} // namespace kovanor::spec
