#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kovanor::spec {

// The texts of one table row's cells, kept in one block: the row's column
// count and the end of each cell's text, then the texts one after another.
// A row of a bill of materials holds a dozen short texts; one block for
// them takes a quarter of the memory of a string for each cell, and the
// largest tables have tens of thousands of rows. Empty (no block at all)
// while every cell is blank.
class RowTexts {
public:
    bool empty() const { return block_.empty(); }
    int colCount() const;
    // The cell's text; blank for a column past the end. Valid until the
    // row's texts change.
    std::string_view get(int col) const;
    // Sets a cell's text, widening the row to col + 1 columns if needed.
    // The text must not lie inside this row's own block.
    void set(int col, std::string_view text);
    // Keeps the first `cols` columns (padding with blanks); a row without
    // a block stays without one.
    void resize(int cols);
    void clear() { std::string().swap(block_); }
    // The bytes the row holds, and giving back the room kept for growing.
    size_t capacity() const { return block_.capacity(); }
    void shrinkToFit() { block_.shrink_to_fit(); }
    // Makes a block of `cols` blank columns with room for this many bytes
    // of text, when there is none yet.
    void start(int cols, size_t textBytes);

private:
    std::uint32_t end(int col) const;
    void setEnd(int col, std::uint32_t value);
    size_t header() const;

    std::string block_;
};

} // namespace kovanor::spec
