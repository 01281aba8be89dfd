#pragma once

#include "xls/StringTable.h"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace kovanor::xls {

// A workbook that cannot be read: not a workbook, encrypted, of an older
// format, truncated or malformed. The message says what is wrong; the
// caller adds the file name.
class FormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A workbook that cannot be written (too many rows or columns, a text too
// long for a cell). Raised before any byte is produced.
class LimitError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

inline constexpr int kMaxRows = 65536;
inline constexpr int kMaxCols = 256;
inline constexpr int kMaxTextUnits = 32767; // UTF-16 code units in one cell
inline constexpr std::uint32_t kNoFill = 0xFFFFFFFF;

// How a cell looks. Cells share styles by index.
struct Style {
    std::uint32_t fill = kNoFill; // 0xRRGGBB or kNoFill
    bool borders = false; // thin borders on all four sides
    bool bold = false;
    std::uint16_t formatId = 0; // number format id; 0 is General
    bool operator==(const Style&) const = default;
};

enum class CellKind : std::uint8_t { Empty, Blank, Text, Number };

struct Cell {
    union {
        double number = 0; // Number
        std::uint32_t text; // Text: index into Sheet::strings()
    };
    std::uint16_t style = 0; // index into Sheet::styles()
    CellKind kind = CellKind::Empty;
};

// A block of merged cells, inclusive, 0-based.
struct Range {
    int firstRow = 0;
    int lastRow = 0;
    int firstCol = 0;
    int lastCol = 0;
    bool operator==(const Range&) const = default;
};

struct ColumnInfo {
    std::uint16_t width = 0; // in 1/256 of a character; 0: the sheet's default
    bool hidden = false;
};

// Takes a worksheet cell by cell: the workbook model below, or a writer
// that turns the cells into file records as they come. For a writer, all
// of a row (its cells and height) comes before anything of a later row.
class SheetBuilder {
public:
    virtual ~SheetBuilder() = default;
    // A hint: the number of rows that will come.
    virtual void reserveRows(int rows) = 0;
    virtual std::uint16_t addStyle(const Style& style) = 0;
    virtual void setText(int col, int row, std::string_view text, std::uint16_t style = 0) = 0;
    virtual void setNumber(int col, int row, double value, std::uint16_t style = 0) = 0;
    virtual void setBlank(int col, int row, std::uint16_t style = 0) = 0;
    virtual void setRowHeight(int row, int twips) = 0;
    virtual void setColumn(int col, ColumnInfo info) = 0;
    virtual void addMerge(const Range& r) = 0;
};

// One worksheet: cells, merges, column widths and hidden flags, row
// heights, and the styles and number formats the cells refer to.
class Sheet final : public SheetBuilder {
public:
    Sheet();

    // The used range: one past the last row and column that hold a cell
    // (blank cells with a style count) or a merged range.
    int rowCount() const { return rowCount_; }
    int colCount() const { return colCount_; }

    const Cell& cell(int col, int row) const;
    void setText(int col, int row, std::string_view text, std::uint16_t style = 0) override;
    void setNumber(int col, int row, double value, std::uint16_t style = 0) override;
    void setBlank(int col, int row, std::uint16_t style = 0) override;
    // A text cell that refers to strings()[index] (for a reader).
    void setTextIndex(int col, int row, std::uint32_t index, std::uint16_t style = 0);
    // Direct access to a stored row's cells (may be shorter than colCount()).
    const std::vector<Cell>& rowCells(int row) const;

    // The text a spreadsheet shows for the cell: a text as it is, a number
    // through its number format with the given decimal separator, nothing
    // for a blank.
    std::string shownText(int col, int row, char decimalSeparator) const;
    // The same for a cell of this sheet (from rowCells()).
    std::string shownText(const Cell& cell, char decimalSeparator) const;

    const SharedStrings& strings() const { return strings_.texts(); }
    // Adds a string without looking for an equal one (for a reader that
    // keeps the file's own table).
    void appendString(std::string_view text) { strings_.append(text); }

    const std::vector<Style>& styles() const { return styles_; }
    std::uint16_t addStyle(const Style& style) override; // shared like strings
    // Number format codes by id, beyond the built-in ones.
    void setFormat(std::uint16_t id, std::string code) { formats_[id] = std::move(code); }
    std::string formatCode(std::uint16_t id) const;
    const std::unordered_map<std::uint16_t, std::string>& formats() const { return formats_; }
    bool dates1904 = false;

    const std::vector<Range>& merges() const { return merges_; }
    void addMerge(const Range& r) override;

    // Column widths and hidden flags; columns without an entry have the default.
    ColumnInfo column(int col) const;
    void setColumn(int col, ColumnInfo info) override;
    int columnInfoCount() const { return static_cast<int>(columns_.size()); }
    // Row height in twips, 0 for the default.
    int rowHeight(int row) const;
    void setRowHeight(int row, int twips) override;

    void reserveRows(int rows) override;

private:
    Cell& put(int col, int row);
    void grow(int col, int row);

    std::vector<std::vector<Cell>> rows_;
    std::vector<std::uint16_t> heights_;
    std::vector<ColumnInfo> columns_;
    std::vector<Range> merges_;
    StringTable strings_;
    std::vector<Style> styles_;
    std::unordered_map<std::uint16_t, std::string> formats_;
    int rowCount_ = 0;
    int colCount_ = 0;
};

struct Workbook {
    std::string sheetName = "Sheet1";
    Sheet sheet;
};

// The index of a style in a list of distinct styles, added at the end if
// it is new; LimitError beyond the 4,000 styles a workbook can hold.
std::uint16_t addSharedStyle(std::vector<Style>& styles, const Style& style);

// Sets a column's entry in a list of column entries, growing the list.
void setColumnInfo(std::vector<ColumnInfo>& columns, int col, ColumnInfo info);

// Conversions between the program's pixels and the sheet's units; each
// pair round-trips exactly for every pixel value in range.
std::uint16_t widthFromPixels(int pixels);
int pixelsFromWidth(std::uint16_t width);
int twipsFromPixels(int pixels);
int pixelsFromTwips(int twips);

} // namespace kovanor::xls
