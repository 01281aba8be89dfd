/*
 * Stores the catalogue's text in one row-major vector, with a width per column and a height per
 * row; reads outside the grid give empty text and writes outside throw.
 */
#include "catalogue/CatalogueGrid.h"

#include <map>
#include <stdexcept>

namespace kovanor::catalogue {

namespace {
const std::string kEmpty;
}

CatalogueGrid::CatalogueGrid(int colCount, int rowCount)
    : colCount_(colCount)
    , rowCount_(rowCount)
    , cells_(static_cast<size_t>(colCount) * static_cast<size_t>(rowCount))
    , widths_(colCount, kDefaultColumnWidth)
    , heights_(rowCount, kDefaultRowHeight)
{
    if (colCount < 0 || rowCount < 0)
        throw std::invalid_argument("a catalogue grid cannot have a negative size");
}

const std::string& CatalogueGrid::cell(int col, int row) const
{
    if (col < 0 || col >= colCount_ || row < 0 || row >= rowCount_)
        return kEmpty;
    // Row-major index: cell (2, 3) in a 3-column grid is element 3 × 3 + 2 = 11.
    return cells_[static_cast<size_t>(row) * colCount_ + col];
}

void CatalogueGrid::setCell(int col, int row, std::string text)
{
    if (col < 0 || col >= colCount_ || row < 0 || row >= rowCount_)
        throw std::out_of_range(
            "cell (" + std::to_string(col) + ", " + std::to_string(row) + ") is outside the catalogue");
    cells_[static_cast<size_t>(row) * colCount_ + col] = std::move(text);
}

int CatalogueGrid::commonRowHeight() const
{
    // Counts rows per height and keeps the first height with the highest count. std::map visits
    // heights in ascending order and only a strictly greater count replaces the best, so a tie
    // goes to the smaller height. With no rows the result is kDefaultRowHeight.
    std::map<int, int> counts;
    for (int h : heights_)
        ++counts[h];
    int best = kDefaultRowHeight;
    int bestCount = 0;
    for (const auto& [height, count] : counts)
        if (count > bestCount) {
            best = height;
            bestCount = count;
        }
    return best;
}

} // namespace kovanor::catalogue
