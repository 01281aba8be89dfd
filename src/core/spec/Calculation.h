#pragma once

#include "common/NumberText.h"
#include "spec/Columns.h"

namespace kovanor::spec {

class SpecTable;

// The sum of one column over rows firstRow..lastRow (inclusive), whatever the
// rows hold: each cell is read leniently, so an empty cell or one without a
// number counts 0. An empty range gives 0. Rows outside the table count 0.
double columnSum(const SpecTable& table, int col, int firstRow, int lastRow, common::DecimalSeparator sep);

// True when a row holds no item, only the sums of an earlier calculation:
// every cell empty but the row's weight and paint (columns 7 and 16) and the
// element's cells (0, 1, 8, 17). Such a row is the totals row of an earlier
// "Изчисли" that rows added at the end have left behind; it never counts
// as an item.
bool holdsOnlyTotals(const SpecTable& table, int row);

// columnSum over the item rows of the range: a row that holdsOnlyTotals()
// counts 0, so old totals are not added in again.
double itemColumnSum(const SpecTable& table, int col, int firstRow, int lastRow, common::DecimalSeparator sep);

// "Изчисли": computes every item row (2 .. RowCount-2) by the rule of its
// kind in column 11, then writes the sums of columns 7 and 16 into the last
// row. A cell a rule needs that holds no number throws ConversionError at
// that step: earlier rows keep their new values, the failing row keeps what
// its rule wrote before the step, later rows and the totals are untouched.
// The error is a common::CellConversionError, which also tells the cell.
void calculate(SpecTable& table, Language language, common::DecimalSeparator sep);

} // namespace kovanor::spec
