#pragma once

#include "common/NumberText.h"

namespace kovanor::spec {

class SpecTable;
class UndoHistory;

// Whether the cell shows a sum that no longer holds:
// - the totals (columns 7 and 16 of the last row) after a change of an item
//   row since the last calculation;
// - an element's sums (columns 8 and 17 of the top row of its block, or of a
//   single numbered row) after a change of one of its rows since the last
//   calculation, or when they no longer add up to the element's rows.
// Empty cells and every other cell are never outdated.
bool isOutdatedSum(const SpecTable& table, const UndoHistory& history, int col, int row, common::DecimalSeparator sep);

} // namespace kovanor::spec
