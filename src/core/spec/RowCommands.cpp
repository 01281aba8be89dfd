#include "spec/RowCommands.h"

#include "spec/Calculation.h"
#include "spec/Columns.h"
#include "spec/SpecTable.h"

#include <algorithm>
#include <array>
#include <string>

namespace kovanor::spec {

namespace {

// The columns an element merges over its rows: its mark and its two sums.
constexpr std::array<int, 3> kElementColumns { Col::Element, Col::ElementWeight, Col::ElementPaint };

struct ColRun {
    int first = 0;
    int count = 0;
};

// The selection widened to a merged block at its top-left cell, when the
// current cell lies in it.
bool currentInSelection(const SpecTable& table)
{
    const Selection& sel = table.selection();
    const int bottom = sel.top + table.selectedRowCount() - 1;
    const int right = sel.left + table.selectedColCount() - 1;
    return table.currentRow() >= sel.top && table.currentRow() <= bottom && table.currentCol() >= sel.left
        && table.currentCol() <= right;
}

ColRun selectedColumns(const SpecTable& table)
{
    ColRun run { table.currentCol(), 1 };
    if (currentInSelection(table))
        run = { table.selection().left, table.selectedColCount() };
    run.first = std::max(run.first, 0);
    run.count = std::min(run.count, table.colCount() - run.first);
    return run;
}

void setCurrentRowFill(SpecTable& table, Rgb rgb)
{
    const ColRun cols = selectedColumns(table);
    for (int c = cols.first; c < cols.first + cols.count; ++c)
        table.setFill(c, table.currentRow(), rgb);
}

bool coversElementColumn(const Merge& m)
{
    return std::any_of(
        kElementColumns.begin(), kElementColumns.end(), [&](int c) { return c >= m.col && c <= m.lastCol(); });
}

} // namespace

RowRun selectedRows(const SpecTable& table)
{
    RowRun run { table.currentRow(), 1 };
    if (currentInSelection(table))
        run = { table.selection().top, table.selectedRowCount() };
    const int firstItem = std::min(kFirstItemRow, table.rowCount() - 1);
    if (run.first < firstItem) {
        run.count -= firstItem - run.first;
        run.first = firstItem;
    }
    run.count = std::clamp(run.count, 1, table.rowCount() - run.first);
    return run;
}

std::string deleteRowsQuestion(int count)
{
    return count == 1 ? std::string(kDeleteRowQuestion) : "Delete " + std::to_string(count) + " rows?";
}

bool deleteRows(SpecTable& table, const Confirm& confirm)
{
    const RowRun run = selectedRows(table);
    if (!table.cell(Col::Kind, table.currentRow()).empty() && !confirm(deleteRowsQuestion(run.count)))
        return false;
    if (run.first < kFirstItemRow)
        return true; // a table of header rows only has nothing to delete
    const int col = table.currentCol();
    const int row = table.currentRow();
    // All at once: the same rows as one by one from the bottom up.
    table.removeRows(run.first, run.count);
    if (table.rowCount() == kFirstItemRow)
        table.appendRow();
    // The current cell keeps its index (within the table): said once more, so
    // that a view which moved its own cursor off the removed rows follows.
    table.setCurrent(col, std::min(row, table.rowCount() - 1));
    return true;
}

void insertRowAbove(SpecTable& table)
{
    const int row = table.currentRow();
    table.insertRows(row, 1);
    table.setCurrent(table.currentCol(), row);
}

void insertRowBelow(SpecTable& table)
{
    const int row = table.currentRow() + 1;
    table.insertRows(row, 1);
    table.setCurrent(table.currentCol(), row);
}

void moveRowUp(SpecTable& table)
{
    const int row = table.currentRow();
    if (row <= kFirstItemRow)
        return;
    table.moveRow(row, row - 1);
    table.setCurrent(Col::Position, row - 1);
}

void moveRowDown(SpecTable& table)
{
    const int row = table.currentRow();
    if (row < kFirstItemRow || row >= table.rowCount() - 1)
        return;
    table.moveRow(row, row + 1);
    table.setCurrent(Col::Position, row + 1);
}

void copyRowDown(SpecTable& table)
{
    const int source = table.currentRow();
    insertRowBelow(table);
    const int columns = std::min(table.colCount(), kColumnCount);
    for (int c = 0; c < columns; ++c)
        table.setCell(c, source + 1, table.cell(c, source));
}

void numberElement(SpecTable& table, common::DecimalSeparator sep)
{
    const RowRun run = selectedRows(table);
    if (run.first < kFirstItemRow)
        return;
    // merge() splits any block the new one would overlap.
    for (int c : kElementColumns)
        table.merge(c, run.first, 1, run.count);
    table.setCell(Col::ElementWeight, run.first,
        common::formatNumber(itemColumnSum(table, Col::Total, run.first, run.last(), sep), sep));
    table.setCell(Col::ElementPaint, run.first,
        common::formatNumber(itemColumnSum(table, Col::PaintTotal, run.first, run.last(), sep), sep));
    for (int i = 0; i < run.count; ++i)
        table.setCell(Col::Position, run.first + i, std::to_string(i + 1));
}

void ungroupSelection(SpecTable& table)
{
    for (int c : kElementColumns)
        table.unmerge(c, table.currentRow());
}

void ungroupAll(SpecTable& table)
{
    table.unmergeWhere([](const Merge& m) { return m.rowSpan > 1 && coversElementColumn(m); });
}

void markCells(SpecTable& table)
{
    setCurrentRowFill(table, kRed);
}

void unmarkCells(SpecTable& table)
{
    setCurrentRowFill(table, kWhite);
}

} // namespace kovanor::spec
