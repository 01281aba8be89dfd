/*
 * Keeps a grid of text rows below a band of fixed header rows, together with a current cell and a
 * selected row range, and reports changes to an optional observer. Each method that changes rows
 * or the cursor first updates rows_, then moves the cursor and passes it through clampCursor.
 * clampCursor keeps the current row below the fixed rows, or at -1 when there are none, and
 * collapses the selection onto it. insertRows and removeRows wrap the row change in begin/end
 * observer calls and only then announce the cursor, so a view sees the new rows before the new
 * current cell.
 */
#include "calculators/TextGrid.h"

#include <algorithm>
#include <stdexcept>

namespace kovanor::calculators {

namespace {
// Shared empty text that cell() returns by reference for coordinates outside the grid.
const std::string kEmpty;
}

// colCount_ is declared before rows_, so it is set first and each new row gets the clamped column
// count; a column count of 0 or less becomes 1.
TextGrid::TextGrid(int colCount, int rowCount, int fixedRows)
    : colCount_(std::max(colCount, 1))
    , fixedRows_(std::max(fixedRows, 0))
    , rows_(std::max(rowCount, 0), std::vector<std::string>(colCount_))
{
    // The cursor starts on the first non-fixed row: with 3 rows and 1 fixed row it lands on row 1,
    // and with 1 row and 1 fixed row clampCursor sets it to -1.
    curRow_ = fixedRows_;
    clampCursor();
}

const std::string& TextGrid::cell(int col, int row) const
{
    if (col < 0 || col >= colCount_ || row < 0 || row >= rowCount())
        return kEmpty;
    return rows_[row][col];
}

void TextGrid::setCell(int col, int row, std::string text)
{
    if (col < 0 || col >= colCount_ || row < 0 || row >= rowCount())
        throw std::out_of_range("cell (" + std::to_string(col) + ", " + std::to_string(row) + ") is outside the grid");
    rows_[row][col] = std::move(text);
    if (observer_)
        observer_->cellChanged(col, row);
}

void TextGrid::insertRows(int at, int count)
{
    if (at < 0 || at > rowCount() || count < 0)
        throw std::out_of_range("row insertion outside the grid");
    if (count == 0)
        return;
    if (observer_)
        observer_->beginInsertRows(at, count);
    rows_.insert(rows_.begin() + at, count, std::vector<std::string>(colCount_));
    if (observer_)
        observer_->endInsertRows();
    // The cursor stays on its row's content, as a grid keeps it.
    if (curRow_ >= at)
        curRow_ += count;
    clampCursor();
    if (observer_)
        observer_->cursorChanged();
}

void TextGrid::removeRows(int first, int count)
{
    if (first < 0 || count < 0 || first + count > rowCount())
        throw std::out_of_range("row removal outside the grid");
    if (count == 0)
        return;
    if (observer_)
        observer_->beginRemoveRows(first, count);
    rows_.erase(rows_.begin() + first, rows_.begin() + first + count);
    if (observer_)
        observer_->endRemoveRows();
    // With first 2 and count 2, a cursor on row 5 moves to 3, one on row 2 or 3 goes to row 2, and
    // one on row 1 stays; clampCursor then pulls row 2 back if it is now past the end.
    if (curRow_ >= first + count)
        curRow_ -= count;
    else if (curRow_ >= first)
        curRow_ = first;
    clampCursor();
    if (observer_)
        observer_->cursorChanged();
}

void TextGrid::assign(int colCount, std::vector<std::vector<std::string>> rows)
{
    if (observer_)
        observer_->beginReset();
    colCount_ = std::max(colCount, 1);
    rows_ = std::move(rows);
    // resize both pads and cuts, so every row ends with exactly colCount_ cells.
    for (auto& r : rows_)
        r.resize(colCount_);
    curCol_ = 0;
    curRow_ = fixedRows_;
    clampCursor();
    if (observer_) {
        observer_->endReset();
        observer_->cursorChanged();
    }
}

void TextGrid::setCurrent(int col, int row)
{
    curCol_ = col;
    curRow_ = row;
    clampCursor();
    if (observer_)
        observer_->cursorChanged();
}

void TextGrid::setSelectedRows(int first, int last, int current)
{
    // clampCursor resets the selection to the current row, so with the cursor at -1 the early
    // return leaves both ends at -1.
    curRow_ = current;
    clampCursor();
    if (curRow_ < 0)
        return;
    // Both ends are clamped into the data rows and then widened to hold the current row: first 5,
    // last 2, current 7 on 10 rows with 1 fixed row gives 2..7.
    const int lo = std::clamp(std::min(first, last), fixedRows_, rowCount() - 1);
    const int hi = std::clamp(std::max(first, last), fixedRows_, rowCount() - 1);
    selTop_ = std::min(lo, curRow_);
    selBottom_ = std::max(hi, curRow_);
}

void TextGrid::clampCursor()
{
    curCol_ = std::clamp(curCol_, 0, colCount_ - 1);
    if (rowCount() <= fixedRows_)
        curRow_ = -1;
    else
        curRow_ = std::clamp(curRow_, fixedRows_, rowCount() - 1);
    // Every caller that wants a wider selection has to set it after this call, as setSelectedRows
    // does.
    selTop_ = selBottom_ = curRow_;
}

} // namespace kovanor::calculators
