#pragma once

#include "common/NumberText.h"

namespace kovanor::spec {

class SpecTable;

// The sum of one column over rows firstRow..lastRow (inclusive), each cell
// read leniently: thousands separators are ignored, and an empty cell or a
// cell that holds no number counts 0. Rows outside the table count 0.
double columnSum(const SpecTable& table, int col, int firstRow, int lastRow, common::DecimalSeparator sep);

}  // namespace kovanor::spec
