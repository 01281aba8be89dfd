/*
 * Sums a column over a clamped row range: a firstRow below 0 starts at row 0, and a lastRow past
 * the end stops at the last row.
 */
#include "spec/Calculation.h"

#include "spec/SpecTable.h"

#include <algorithm>

namespace kovanor::spec {

double columnSum(const SpecTable& table, int col, int firstRow, int lastRow, common::DecimalSeparator sep)
{
    double sum = 0.0;
    const int last = std::min(lastRow, table.rowCount() - 1);
    for (int r = std::max(firstRow, 0); r <= last; ++r)
        sum += common::readLenient(table.cell(col, r), sep);
    return sum;
}

}  // namespace kovanor::spec
