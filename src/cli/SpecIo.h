#pragma once

#include "common/NumberText.h"
#include "spec/Columns.h"

#include <string>
#include <vector>

namespace kovanor::spec {
class SpecTable;
}

namespace kovanor::cli {

// Reads the bill-of-materials workbook at `path` into a table ("Четене").
void loadSpec(spec::SpecTable& table, const std::string& path, common::DecimalSeparator sep);

// Writes the table to `path` atomically ("Запис"): an existing file is
// replaced without a question, since naming it on the command line is the
// answer; a failed write leaves it as it was.
void saveSpec(const spec::SpecTable& table, const std::string& path, common::DecimalSeparator sep);

// The sheet address of table cell (col, row): column 12, row 5 is "M6".
std::string cellAddress(int col, int row);
// "row 5, column 12 (cell M6)": the table's own numbering, from 0, and
// the cell a spreadsheet program shows.
std::string describeCell(int col, int row);

} // namespace kovanor::cli
