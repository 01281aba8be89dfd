#pragma once

#include "xls/StringTable.h"
#include "xls/Workbook.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace kovanor::xls {

// What the workbook globals say, as far as the cells of a sheet need it.
struct Globals {
    std::string sheetName = "Sheet1";
    bool dates1904 = false;
    std::vector<std::uint16_t> xfFormats; // number format id of each XF
    std::unordered_map<std::uint16_t, std::string> formats; // codes beyond the built-in ones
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

} // namespace kovanor::xls
