#pragma once

#include "calculators/TextGrid.h"
#include "common/NumberText.h"
#include "spec/HandOff.h"
#include "spec/Headers.h"

#include <string>
#include <string_view>
#include <vector>

namespace kovanor::spec {
class SpecTable;
}

namespace kovanor::calculators {

// The list of anchor types: the first sheet of this workbook, read by its
// bare name from the current folder, one anchor description per row in
// column A, no header row.
inline constexpr std::string_view kAnchorsWorkbook = "kovanor-anchors.xls";
inline constexpr int kAnchorColumnWidth = 200; // pixels
inline constexpr int kAnchorRowHeight = 22; // pixels

// An empty list: one column, no rows, no fixed rows.
TextGrid makeAnchorList();

// Fills the list with the cells of a sheet's used range, row by row from
// sheet cell A1 at list cell (0, 0).
void loadAnchorList(TextGrid& list, std::vector<std::vector<std::string>> cells);

// Reads the first sheet of the workbook at `path` into the list, numbers
// shown as a spreadsheet shows them. Throws common::FileError naming the file
// when it is missing or not a workbook; the list is then left as it was.
void loadAnchorWorkbook(TextGrid& list, const std::string& path, common::DecimalSeparator sep);

// The description handed off: column 0 of the selected row; empty text when
// the list is empty.
std::string selectedAnchor(const TextGrid& list);

// The calculator hand-off of one anchor row: the description, kind
// "Anchors", one piece in "pcs", and empty weights, dimensions and paint.
spec::HandOffResult handOffAnchor(spec::SpecTable& table, const spec::Confirm& confirm, const std::string& description);

} // namespace kovanor::calculators
