#pragma once

#include "common/NumberText.h"

#include <string>
#include <vector>

namespace kovanor::spec {

class SpecTable;

// The weight (column 7) and paint (column 16) of a set of item rows.
struct Amounts {
    double weight = 0; // kg
    double paint = 0; // m2
    int rows = 0;
};

struct Group {
    std::string key; // empty: rows without one
    Amounts amounts;
};

// The item rows 2 .. RowCount-2 summed in total and grouped by material,
// kind and element mark, groups in the order they first appear. Cells are
// read as the totals read them: an empty or non-numeric cell counts 0.
// Rows whose every cell is empty are left out, and so are rows that hold only
// the sums of an earlier calculation (old totals rows), as the totals do. An element's mark is the
// text of the top row of the merged block of column 0 a row lies in.
struct Summary {
    Amounts total;
    std::vector<Group> byMaterial;
    std::vector<Group> byKind;
    std::vector<Group> byElement;
};

Summary summarise(const SpecTable& table, common::DecimalSeparator sep);

} // namespace kovanor::spec
