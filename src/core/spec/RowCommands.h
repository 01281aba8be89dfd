#pragma once

#include "common/NumberText.h"
#include "spec/Headers.h"

#include <string>
#include <string_view>

namespace kovanor::spec {

class SpecTable;

// The commands that edit the bill of materials a row or a run of rows at
// a time. They act on the table's current cell and selection. Rows 0 and 1
// (the headers) are never touched; a table always keeps at least one row
// after them.

inline constexpr std::string_view kDeleteRowQuestion = "Delete row?";

// The rows a command acts on: the selection's rows (widened to a merged block
// whose top-left cell is the selection's top-left) when the current cell lies
// in the selection, otherwise the current row alone; clipped to the item rows
// and the totals row.
struct RowRun {
    int first = 0;
    int count = 0;
    int last() const { return first + count - 1; }
};
RowRun selectedRows(const SpecTable& table);

// The question before deleting: "Delete row?" for one row, "Delete 3 rows?"
// for three.
std::string deleteRowsQuestion(int count);

// Asks the question when the current row has a kind; on Yes (or without the
// question) removes the selected rows. When they are all the rows after the
// headers, one blank row is left. Returns false when the user declined.
bool deleteRows(SpecTable& table, const Confirm& confirm);

// A blank row at the current row's index; the current cell stays at its
// index, so it lies in the new row.
void insertRowAbove(SpecTable& table);
// A blank row after the current row, which becomes current (same column).
void insertRowBelow(SpecTable& table);

// Exchanges the current row with the row above / below and puts the current
// cell into column 1 of the moved row. Nothing happens on the first item row
// (up) or on the last row (down).
void moveRowUp(SpecTable& table);
void moveRowDown(SpecTable& table);

// A new row after the current row holding the texts of columns 0..17 of the
// current row (no colours, no merges); the new row becomes current.
void copyRowDown(SpecTable& table);

// Numbers the selected rows as one element: merges columns 0, 8 and 17 over
// them, writes the sums of columns 7 and 16 into columns 8 and 17 of the top
// row and the positions 1..n into column 1. An existing element that the run
// overlaps in those columns is ungrouped first.
void numberElement(SpecTable& table, common::DecimalSeparator sep);

// Splits the blocks of columns 0, 8 and 17 that hold the current row's cells.
void ungroupSelection(SpecTable& table);
// Splits every block of columns 0, 8 and 17 that spans several rows.
void ungroupAll(SpecTable& table);

// Colours the current row's cells from the current column over the selected
// column count: red (mark) or white (unmark).
void markCells(SpecTable& table);
void unmarkCells(SpecTable& table);

} // namespace kovanor::spec
