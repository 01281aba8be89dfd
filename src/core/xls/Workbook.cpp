/*
 * Holds one worksheet as rows of cells. On its first write, a row reserves room for the sheet's
 * used width and then resizes toward it, so filling it takes one allocation. Texts go through a
 * StringTable and styles through a shared list whose entry 0 is the default. Setters check
 * coordinates against the sheet limits, throwing std::out_of_range, and keep rowCount and colCount
 * as the used range; readers return an empty cell, an empty row or a default for anything outside.
 * Free functions convert between pixels and the sheet's width and twip units.
 */
#include "xls/Workbook.h"

#include "xls/NumberFormat.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace kovanor::xls {

namespace {
// Shared by reference for positions that are not stored.
const Cell kEmptyCell {};
const std::vector<Cell> kNoCells;
} // namespace

Sheet::Sheet()
{
    // Entry 0 is Style {}, so a cell's default style 0 and addStyle(Style {}) both refer to it.
    styles_.push_back(Style {});
}

const Cell& Sheet::cell(int col, int row) const
{
    if (row < 0 || col < 0 || row >= static_cast<int>(rows_.size()))
        return kEmptyCell;
    const auto& r = rows_[row];
    return col < static_cast<int>(r.size()) ? r[col] : kEmptyCell;
}

const std::vector<Cell>& Sheet::rowCells(int row) const
{
    if (row < 0 || row >= static_cast<int>(rows_.size()))
        return kNoCells;
    return rows_[row];
}

void Sheet::grow(int col, int row)
{
    if (col < 0 || col >= kMaxCols || row < 0 || row >= kMaxRows)
        throw std::out_of_range("cell outside a worksheet");
    rowCount_ = std::max(rowCount_, row + 1);
    colCount_ = std::max(colCount_, col + 1);
}

Cell& Sheet::put(int col, int row)
{
    // A cell inside a stored row lies inside the used range already.
    if (row >= 0 && col >= 0 && row < static_cast<int>(rows_.size()) && col < static_cast<int>(rows_[row].size()))
        return rows_[row][col];
    // grow throws before any row is resized, so an out-of-range cell leaves the sheet unchanged.
    grow(col, row);
    if (row >= static_cast<int>(rows_.size()))
        rows_.resize(row + 1);
    auto& r = rows_[row];
    if (col >= static_cast<int>(r.size())) {
        if (r.capacity() == 0)
            r.reserve(std::max(col + 1, colCount_));
        // Up to the sheet's width at once (the extra cells are empty): a
        // row filled from left to right grows once, not cell by cell.
        r.resize(std::max<size_t>(col + 1, std::min<size_t>(r.capacity(), colCount_)));
    }
    return r[col];
}

void Sheet::setText(int col, int row, std::string_view text, std::uint16_t style)
{
    Cell& c = put(col, row);
    c.text = strings_.add(text, col);
    c.style = style;
    c.kind = CellKind::Text;
}

void Sheet::setTextIndex(int col, int row, std::uint32_t index, std::uint16_t style)
{
    Cell& c = put(col, row);
    c.text = index;
    c.style = style;
    c.kind = CellKind::Text;
}

void Sheet::setNumber(int col, int row, double value, std::uint16_t style)
{
    Cell& c = put(col, row);
    c.number = value;
    c.style = style;
    c.kind = CellKind::Number;
}

void Sheet::setBlank(int col, int row, std::uint16_t style)
{
    Cell& c = put(col, row);
    // Overwrites the union, so a former text index does not linger as the number.
    c.number = 0;
    c.style = style;
    c.kind = CellKind::Blank;
}

std::string Sheet::shownText(int col, int row, char decimalSeparator) const
{
    return shownText(cell(col, row), decimalSeparator);
}

std::string Sheet::shownText(const Cell& c, char decimalSeparator) const
{
    switch (c.kind) {
    case CellKind::Text:
        // A text index past the table yields an empty string.
        return c.text < strings_.size() ? std::string(strings_[c.text]) : std::string();
    case CellKind::Number: {
        std::uint16_t fmt = c.style < styles_.size() ? styles_[c.style].formatId : 0;
        if (fmt == 0)
            return common::formatNumberOr(c.number, decimalSeparator, kNumError);
        return formatValue(c.number, formatCode(fmt), dates1904, decimalSeparator);
    }
    default:
        return {};
    }
}

std::uint16_t Sheet::addStyle(const Style& style)
{
    return addSharedStyle(styles_, style);
}

std::uint16_t addSharedStyle(std::vector<Style>& styles, const Style& style)
{
    // Linear search, so equal styles get the same index.
    for (size_t i = 0; i < styles.size(); ++i)
        if (styles[i] == style)
            return static_cast<std::uint16_t>(i);
    // With 4000 styles stored, a new distinct style throws; an existing one is still found by the
    // search above.
    if (styles.size() >= 4000)
        throw LimitError("too many cell styles for one workbook");
    styles.push_back(style);
    return static_cast<std::uint16_t>(styles.size() - 1);
}

std::string Sheet::formatCode(std::uint16_t id) const
{
    auto it = formats_.find(id);
    if (it != formats_.end())
        return it->second;
    return std::string(builtInFormat(id));
}

void Sheet::addMerge(const Range& r)
{
    if (r.firstRow < 0 || r.firstCol < 0 || r.lastRow < r.firstRow || r.lastCol < r.firstCol)
        throw std::out_of_range("bad merged range");
    // Only the last corner goes through grow, which throws when it lies outside the sheet and
    // widens the used range to cover the merge.
    grow(r.lastCol, r.lastRow);
    merges_.push_back(r);
}

ColumnInfo Sheet::column(int col) const
{
    if (col < 0 || col >= static_cast<int>(columns_.size()))
        return {};
    return columns_[col];
}

void Sheet::setColumn(int col, ColumnInfo info)
{
    setColumnInfo(columns_, col, info);
}

void setColumnInfo(std::vector<ColumnInfo>& columns, int col, ColumnInfo info)
{
    if (col < 0 || col >= kMaxCols)
        throw std::out_of_range("column outside a worksheet");
    if (col >= static_cast<int>(columns.size()))
        columns.resize(col + 1);
    columns[col] = info;
}

int Sheet::rowHeight(int row) const
{
    if (row < 0 || row >= static_cast<int>(heights_.size()))
        return 0;
    return heights_[row];
}

void Sheet::setRowHeight(int row, int twips)
{
    if (row < 0 || row >= kMaxRows)
        throw std::out_of_range("row outside a worksheet");
    if (row >= static_cast<int>(heights_.size()))
        heights_.resize(row + 1, 0);
    // Stored in 16 bits, clamped to 0..32767 twips.
    heights_[row] = static_cast<std::uint16_t>(std::clamp(twips, 0, 0x7FFF));
}

void Sheet::reserveRows(int rows)
{
    rows_.reserve(rows);
    heights_.reserve(rows);
    strings_.reserveForRows(rows);
}

// A pixel is 256/7 of the width unit (a character of the default font is
// 7 pixels wide); rounding both ways keeps every pixel value.
std::uint16_t widthFromPixels(int pixels)
{
    // For 64 pixels: 64 * 256 / 7 = 2340.6, rounded to 2341; back, 2341 * 7 / 256 = 64.01, rounded
    // to 64.
    long w = std::lround(std::max(pixels, 0) * 256.0 / 7.0);
    return static_cast<std::uint16_t>(std::min(w, 65535L));
}

int pixelsFromWidth(std::uint16_t width)
{
    return static_cast<int>(std::lround(width * 7.0 / 256.0));
}

// 15 twips to the pixel (96 dpi).
int twipsFromPixels(int pixels)
{
    // Clamped to 2184 pixels, so the result stays at or below 32760 twips, under the 0x7FFF row
    // height limit.
    return std::clamp(pixels, 0, 0x7FFF / 15) * 15;
}

int pixelsFromTwips(int twips)
{
    // Rounds to the nearest pixel: 22 twips gives (22 + 7) / 15 = 1.
    return (std::max(twips, 0) + 7) / 15;
}

} // namespace kovanor::xls
