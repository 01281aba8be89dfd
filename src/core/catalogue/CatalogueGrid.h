#pragma once

#include <string>
#include <vector>

namespace kovanor::catalogue {

// The catalogue as the grid shows it: text cells, column widths and row
// heights in pixels. Column 0 holds the designation, 1 kg per metre, 2 paint
// m2 per metre; further columns are shown but not read. Edits made in the
// grid change it for the run only.
class CatalogueGrid {
public:
    static constexpr int kDefaultColumnWidth = 130; // pixels
    static constexpr int kDefaultRowHeight = 22; // pixels

    // The empty catalogue of the window design: 2 columns and 1000 rows.
    CatalogueGrid()
        : CatalogueGrid(2, 1000)
    {
    }
    CatalogueGrid(int colCount, int rowCount);

    int colCount() const { return colCount_; }
    int rowCount() const { return rowCount_; }

    // Cells outside the grid read as empty text.
    const std::string& cell(int col, int row) const;
    void setCell(int col, int row, std::string text);

    int columnWidth(int col) const { return widths_.at(col); }
    void setColumnWidth(int col, int pixels) { widths_.at(col) = pixels; }
    int rowHeight(int row) const { return heights_.at(row); }
    void setRowHeight(int row, int pixels) { heights_.at(row) = pixels; }
    // The height most rows have, for a view's default row height.
    int commonRowHeight() const;

private:
    int colCount_;
    int rowCount_;
    std::vector<std::string> cells_; // row by row
    std::vector<int> widths_;
    std::vector<int> heights_;
};

} // namespace kovanor::catalogue
