#pragma once

#include "xls/Workbook.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace kovanor::xls {

// A shared string table kept as one block of UTF-8: no allocation per text.
class SharedStrings {
public:
    size_t size() const { return ends_.size(); }
    std::string_view operator[](size_t i) const
    {
        const size_t start = i ? ends_[i - 1] : 0;
        return std::string_view(chars_).substr(start, ends_[i] - start);
    }
    // The text that is being appended to chars() ends here.
    void endText() { ends_.push_back(chars_.size()); }
    std::string& chars() { return chars_; }
    void reserve(size_t texts, size_t bytes)
    {
        ends_.reserve(texts);
        chars_.reserve(bytes);
    }

private:
    std::string chars_;
    std::vector<size_t> ends_;
};

// What the workbook globals say, as far as the cells of a sheet need it.
struct Globals {
    std::string sheetName = "Sheet1";
    bool dates1904 = false;
    std::vector<std::uint16_t> xfFormats;  // number format id of each XF
    std::unordered_map<std::uint16_t, std::string> formats;  // codes beyond the built-in ones
    SharedStrings strings;

    std::uint16_t formatOfXf(std::uint16_t xf) const { return xf < xfFormats.size() ? xfFormats[xf] : 0; }
    std::string formatCode(std::uint16_t formatId) const;
    // The text a spreadsheet shows for a number in a cell of the XF.
    std::string shownNumber(double value, std::uint16_t xf, char decimalSeparator) const;
};

// Receives the first worksheet of a workbook as a reader walks it. Rows
// and columns are in range (below kMaxRows and kMaxCols), merged ranges
// are well formed; a later cell at the same place replaces an earlier one.
class SheetSink {
public:
    virtual ~SheetSink() = default;
    // Once, after the workbook globals and before anything of the sheet;
    // the globals stay valid while the sink is fed.
    virtual void globals(const Globals& globals) = 0;
    // A text of the shared string table (index below globals.strings.size()).
    virtual void sharedText(int col, int row, std::uint32_t index, std::uint16_t xf) = 0;
    virtual void text(int col, int row, std::string text, std::uint16_t xf) = 0;
    virtual void number(int col, int row, double value, std::uint16_t xf) = 0;
    virtual void blank(int col, int row, std::uint16_t xf) = 0;
    virtual void merge(const Range& range) = 0;
    virtual void column(int col, ColumnInfo info) = 0;
    virtual void rowHeight(int row, int twips) = 0;
};

// Feeds a workbook model to a sink as if it were read from a file: the
// styles' number formats stand for the XFs.
void replaySheet(const Workbook& workbook, SheetSink& sink);

}  // namespace kovanor::xls
