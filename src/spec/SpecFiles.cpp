#include "spec/SpecFiles.h"

#include "common/Errors.h"
#include "spec/Columns.h"
#include "xls/BiffWriter.h"
#include "spec/SpecTable.h"
#include "xls/Utf.h"
#include "xls/XlsFile.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <tuple>

namespace kovanor::spec {

namespace {

std::string quoted(const std::string& path)
{
    return "\"" + path + "\"";
}

bool fileExists(const std::string& path)
{
    std::error_code ec;
    return std::filesystem::exists(std::filesystem::path(std::u8string(path.begin(), path.end())), ec);
}

// A quick look before the strict reading: a number text starts, after
// blanks, with a digit, a sign or the separator.
bool mayBeNumber(const std::string& text, char sep)
{
    for (char c : text) {
        if (c == ' ')
            continue;
        return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == sep;
    }
    return false;
}

// The number a cell text reads as, if any. The common texts (an optional
// '-', then at most 15 digits with the separator between them) are read
// here as n / 10^k: both integers are exact doubles, so the division gives
// the correctly rounded value of the decimal, the same double that the
// strict reading gives. Every other text takes the strict reading.
std::optional<double> cellNumber(const std::string& text, char sep)
{
    static constexpr double kPow10[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7,
                                        1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    const char* p = text.data();
    const char* const end = p + text.size();
    const bool negative = p != end && *p == '-';
    if (negative)
        ++p;
    std::uint64_t n = 0;
    int digits = 0, decimals = 0;
    bool quick = true;
    for (; p != end && *p >= '0' && *p <= '9'; ++p, ++digits)
        n = n * 10 + static_cast<unsigned>(*p - '0');
    if (digits == 0)
        quick = false;
    if (quick && p != end && *p == sep) {
        ++p;
        for (; p != end && *p >= '0' && *p <= '9'; ++p, ++decimals)
            n = n * 10 + static_cast<unsigned>(*p - '0');
        if (decimals == 0)
            quick = false;
    }
    if (quick && p == end && digits + decimals <= 15) {
        const double v = static_cast<double>(n) / kPow10[decimals];
        return negative ? -v : v;
    }
    return mayBeNumber(text, sep) ? common::tryReadNumber(text, sep) : std::nullopt;
}

// The merged ranges of a sheet as table merges, without overlaps: a damaged
// or hostile file may hold ranges that overlap, and the table keeps blocks
// apart. Of overlapping ranges the first in row order stays. A sweep over
// the rows, O(n log n), whatever the sizes of the ranges.
std::vector<Merge> disjointMerges(const std::vector<xls::Range>& ranges)
{
    std::vector<xls::Range> sorted(ranges);
    std::stable_sort(sorted.begin(), sorted.end(), [](const xls::Range& a, const xls::Range& b) {
        return std::tie(a.firstRow, a.firstCol) < std::tie(b.firstRow, b.firstCol);
    });
    std::vector<Merge> out;
    out.reserve(sorted.size());
    // The ranges kept so far that reach the current row, by first column:
    // they share no column, so only the nearest one on the left can overlap.
    std::map<int, std::pair<int, int>> active;  // first col -> (last col, last row)
    for (const auto& r : sorted) {
        std::erase_if(active, [&](const auto& kv) { return kv.second.second < r.firstRow; });
        auto it = active.upper_bound(r.lastCol);
        if (it != active.begin() && std::prev(it)->second.first >= r.firstCol)
            continue;
        active[r.firstCol] = {r.lastCol, r.lastRow};
        out.push_back({r.firstCol, r.firstRow, r.lastCol - r.firstCol + 1, r.lastRow - r.firstRow + 1});
    }
    return out;
}

}  // namespace

namespace {

void checkSize(const SpecTable& table)
{
    if (table.rowCount() > xls::kMaxRows)
        throw xls::LimitError("the table has " + std::to_string(table.rowCount()) +
                              " rows, and an .xls worksheet holds at most " + std::to_string(xls::kMaxRows));
    if (table.colCount() > xls::kMaxCols)
        throw xls::LimitError("the table has " + std::to_string(table.colCount()) +
                              " columns, and an .xls worksheet holds at most " + std::to_string(xls::kMaxCols));
}

void checkText(const std::string& t, int c, int r)
{
    if (t.size() > static_cast<size_t>(xls::kMaxTextUnits) && xls::utf16Length(t) > xls::kMaxTextUnits)
        throw xls::LimitError("the text of cell (" + std::to_string(c) + ", " + std::to_string(r) + ") has " +
                              std::to_string(xls::utf16Length(t)) + " characters, and an .xls cell holds at most " +
                              std::to_string(xls::kMaxTextUnits));
}

}  // namespace

void checkTableFits(const SpecTable& table)
{
    checkSize(table);
    for (int r = 0; r < table.rowCount(); ++r)
        for (int c = 0; c < table.colCount(); ++c)
            checkText(table.cell(c, r), c, r);
}

xls::Workbook tableToWorkbook(const SpecTable& table, common::DecimalSeparator sep)
{
    // The texts are checked on the way, in the same order as checkTableFits:
    // one pass over the table instead of two.
    checkSize(table);
    xls::Workbook wb;
    xls::Sheet& sheet = wb.sheet;
    sheet.reserveRows(table.rowCount());
    // Styles by fill and boldness; the common ones first.
    const std::uint16_t plain = sheet.addStyle({xls::kNoFill, true, false, 0});
    const std::uint16_t bold = sheet.addStyle({xls::kNoFill, true, true, 0});
    for (int r = 0; r < table.rowCount(); ++r) {
        const bool header = r < kHeaderRows;
        for (int c = 0; c < table.colCount(); ++c) {
            Rgb fill = table.fill(c, r);
            std::uint16_t style = header ? bold : plain;
            if (fill != kWhite) {
                try {
                    style = sheet.addStyle({fill, true, header, 0});
                } catch (const xls::LimitError&) {
                    checkTableFits(table);  // a text too long further on is told first
                    throw;
                }
            }
            const std::string& text = table.cell(c, r);
            if (text.size() > static_cast<size_t>(xls::kMaxTextUnits))
                checkText(text, c, r);
            if (text.empty()) {
                sheet.setBlank(c, r, style);
            } else if (auto n = cellNumber(text, sep)) {
                sheet.setNumber(c, r, *n, style);
            } else {
                sheet.setText(c, r, text, style);
            }
        }
        sheet.setRowHeight(r, xls::twipsFromPixels(table.rowHeight(r)));
    }
    for (int c = 0; c < table.colCount(); ++c)
        sheet.setColumn(c, {xls::widthFromPixels(table.columnWidth(c)), table.isColumnHidden(c)});
    for (const Merge& m : table.merges())
        sheet.addMerge({m.row, m.lastRow(), m.col, m.lastCol()});
    return wb;
}

void workbookToTable(const xls::Workbook& workbook, SpecTable& table, common::DecimalSeparator sep)
{
    const xls::Sheet& sheet = workbook.sheet;
    const int rows = sheet.rowCount() > kHeaderRows ? sheet.rowCount() : table.rowCount();
    const int cols = std::max(kColumnCount, sheet.colCount());
    std::vector<Merge> merges = disjointMerges(sheet.merges());
    table.resetWith([&] {
        table.clear();
        table.setColCount(cols);
        table.setRowCount(rows);
        for (int r = 0; r < sheet.rowCount() && r < rows; ++r) {
            const auto& cells = sheet.rowCells(r);
            for (int c = 0; c < static_cast<int>(cells.size()) && c < cols; ++c)
                if (cells[c].kind == xls::CellKind::Text || cells[c].kind == xls::CellKind::Number)
                    table.setCell(c, r, sheet.shownText(cells[c], sep));
        }
        for (int r = 0; r < rows; ++r) {
            int twips = sheet.rowHeight(r);
            table.setRowHeight(r, twips > 0 ? xls::pixelsFromTwips(twips) : kDefaultRowHeight);
        }
        for (int c = 0; c < cols; ++c) {
            xls::ColumnInfo ci = sheet.column(c);
            table.setColumnWidth(c, ci.width ? xls::pixelsFromWidth(ci.width) : 64);
            table.setColumnHidden(c, false);
        }
        table.setMerges(std::move(merges));
    });
}

std::string overwriteQuestion(const std::string& path)
{
    return "File " + path + " already exists\nOk to overwrite ?";
}

bool writeSpecFile(const SpecTable& table, const std::string& path, common::DecimalSeparator sep,
                   const Confirm& confirm)
{
    xls::Bytes bytes;
    try {
        bytes = xls::writeWorkbook(tableToWorkbook(table, sep));
    } catch (const xls::LimitError& e) {
        throw common::FileError("Cannot write " + quoted(path) + ": " + e.what());
    }
    if (fileExists(path) && !confirm(overwriteQuestion(path)))
        return false;
    xls::saveFileAtomically(path, bytes);
    return true;
}

void readSpecFile(SpecTable& table, const std::string& path, common::DecimalSeparator sep)
{
    xls::Workbook wb = xls::readWorkbookFile(path);
    workbookToTable(wb, table, sep);
}

void hideSystemColumnsForExport(SpecTable& table)
{
    for (int c = Col::Kind; c <= Col::Length; ++c)
        table.setColumnHidden(c, true);
    table.setColumnWidth(Col::ElementPaint, 75);
}

void showSystemColumnsAfterExport(SpecTable& table)
{
    for (int c = Col::Kind; c <= Col::Length; ++c)
        table.setColumnHidden(c, false);
    table.setColumnWidth(Col::ElementPaint, 55);
}

const std::vector<int>& readWidths()
{
    static const std::vector<int> widths = {44, 44, 190, 75, 75, 52, 52, 52, 60, 125, 125, 75, 68, 75, 75, 75, 68, 51};
    return widths;
}

}  // namespace kovanor::spec
