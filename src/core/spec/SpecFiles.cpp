#include "spec/SpecFiles.h"

#include "common/Errors.h"
#include "common/FileSystem.h"
#include "spec/Columns.h"
#include "spec/SpecTable.h"
#include "xls/BiffReader.h"
#include "xls/BiffWriter.h"
#include "xls/Utf.h"
#include "xls/XlsFile.h"

#include <algorithm>
#include <map>
#include <optional>
#include <tuple>

namespace kovanor::spec {

namespace {

std::string quoted(const std::string& path)
{
    return "\"" + path + "\"";
}

// A quick look before the strict reading: a number text starts, after
// blanks, with a digit, a sign or the separator.
bool mayBeNumber(std::string_view text, char sep)
{
    for (char c : text) {
        if (c == ' ')
            continue;
        return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == sep;
    }
    return false;
}

// The number a cell text reads as, if any: the common plain decimals
// first, inline, then the texts that cannot be numbers are passed over
// before the strict reading.
std::optional<double> cellNumber(std::string_view text, char sep)
{
    if (auto quick = common::readPlainDecimal(text, sep))
        return quick;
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
    std::map<int, std::pair<int, int>> active; // first col -> (last col, last row)
    for (const auto& r : sorted) {
        std::erase_if(active, [&](const auto& kv) { return kv.second.second < r.firstRow; });
        auto it = active.upper_bound(r.lastCol);
        if (it != active.begin() && std::prev(it)->second.first >= r.firstCol)
            continue;
        active[r.firstCol] = { r.lastCol, r.lastRow };
        out.push_back({ r.firstCol, r.firstRow, r.lastCol - r.firstCol + 1, r.lastRow - r.firstRow + 1 });
    }
    return out;
}

} // namespace

namespace {

void checkSize(const SpecTable& table)
{
    if (table.rowCount() > xls::kMaxRows)
        throw xls::LimitError("the table has " + std::to_string(table.rowCount())
            + " rows, and an .xls worksheet holds at most " + std::to_string(xls::kMaxRows));
    if (table.colCount() > xls::kMaxCols)
        throw xls::LimitError("the table has " + std::to_string(table.colCount())
            + " columns, and an .xls worksheet holds at most " + std::to_string(xls::kMaxCols));
}

void checkText(std::string_view t, int c, int r)
{
    if (t.size() > static_cast<size_t>(xls::kMaxTextUnits) && xls::utf16Length(t) > xls::kMaxTextUnits)
        throw xls::LimitError("the text of cell (" + std::to_string(c) + ", " + std::to_string(r) + ") has "
            + std::to_string(xls::utf16Length(t)) + " characters, and an .xls cell holds at most "
            + std::to_string(xls::kMaxTextUnits));
}

} // namespace

void checkTableFits(const SpecTable& table)
{
    checkSize(table);
    for (int r = 0; r < table.rowCount(); ++r)
        for (int c = 0; c < table.colCount(); ++c)
            checkText(table.cell(c, r), c, r);
}

void writeTable(const SpecTable& table, common::DecimalSeparator sep, xls::SheetBuilder& sheet)
{
    // The texts are checked on the way, in the same order as checkTableFits:
    // one pass over the table instead of two.
    checkSize(table);
    sheet.reserveRows(table.rowCount());
    // Styles by fill and boldness, all with borders; the common ones first.
    const std::uint16_t plain = sheet.addStyle({ xls::kNoFill, true, false, 0 });
    const std::uint16_t bold = sheet.addStyle({ xls::kNoFill, true, true, 0 });
    for (int r = 0; r < table.rowCount(); ++r) {
        const bool header = r < kHeaderRows;
        const bool white = table.isRowWhite(r);
        for (int c = 0; c < table.colCount(); ++c) {
            const Rgb fill = white ? kWhite : table.fill(c, r);
            std::uint16_t style = header ? bold : plain;
            if (fill != kWhite) {
                try {
                    style = sheet.addStyle({ fill, true, header, 0 });
                } catch (const xls::LimitError&) {
                    checkTableFits(table); // a text too long further on is told first
                    throw;
                }
            }
            const std::string_view text = table.cell(c, r);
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
        sheet.setColumn(c, { xls::widthFromPixels(table.columnWidth(c)), table.isColumnHidden(c) });
    for (const Merge& m : table.merges())
        sheet.addMerge({ m.row, m.lastRow(), m.col, m.lastCol() });
}

std::vector<xls::Bytes> writeSpecWorkbook(const SpecTable& table, common::DecimalSeparator sep)
{
    xls::BiffSheetWriter writer;
    writeTable(table, sep, writer);
    return xls::workbookFileParts(writer.finish());
}

namespace {

// Gathers a sheet as the table will hold it, without touching the table:
// the texts a spreadsheet shows, the used range, merges, widths and
// heights. A damaged file throws before apply(), and the table stays as
// it was.
class TableSink final : public xls::SheetSink {
public:
    explicit TableSink(char sep)
        : sep_(sep)
    {
    }

    void globals(const xls::Globals& g) override { g_ = &g; }
    void sharedText(int col, int row, std::uint32_t index, std::uint16_t) override
    {
        set(col, row, g_->strings[index]);
    }
    void text(int col, int row, std::string text, std::uint16_t) override { set(col, row, text); }
    void number(int col, int row, double value, std::uint16_t xf) override
    {
        set(col, row, g_->shownNumber(value, xf, sep_));
    }
    void blank(int col, int row, std::uint16_t) override
    {
        use(col, row);
        if (row < static_cast<int>(texts_.size()))
            texts_[row].set(col, {});
    }
    void merge(const xls::Range& r) override
    {
        use(r.lastCol, r.lastRow);
        merges_.push_back(r);
    }
    void column(int col, xls::ColumnInfo info) override
    {
        if (col >= static_cast<int>(columns_.size()))
            columns_.resize(col + 1);
        columns_[col] = info;
    }
    void rowHeight(int row, int twips) override
    {
        if (row >= static_cast<int>(heights_.size()))
            heights_.resize(row + 1, 0);
        heights_[row] = twips;
    }

    // Replaces the table by the sheet: every text, fill and merge is
    // cleared; the row count becomes the sheet's when it uses more than
    // the header rows; the column count the sheet's, never less than 18;
    // every column is shown.
    void apply(SpecTable& table)
    {
        const int rows = rowCount_ > kHeaderRows ? rowCount_ : table.rowCount();
        const int cols = std::max(kColumnCount, colCount_);
        std::vector<Merge> merges = disjointMerges(merges_);
        table.resetWith([&] {
            table.clear();
            table.setColCount(cols);
            table.setRowCount(rows);
            table.setTexts(std::move(texts_));
            for (int r = 0; r < rows; ++r) {
                const int twips = r < static_cast<int>(heights_.size()) ? heights_[r] : 0;
                table.setRowHeight(r, twips > 0 ? xls::pixelsFromTwips(twips) : kDefaultRowHeight);
            }
            for (int c = 0; c < cols; ++c) {
                const std::uint16_t width = c < static_cast<int>(columns_.size()) ? columns_[c].width : 0;
                table.setColumnWidth(c, width ? xls::pixelsFromWidth(width) : 64);
                table.setColumnHidden(c, false);
            }
            table.setMerges(std::move(merges));
        });
    }

private:
    void use(int col, int row)
    {
        rowCount_ = std::max(rowCount_, row + 1);
        colCount_ = std::max(colCount_, col + 1);
    }
    void set(int col, int row, std::string_view text)
    {
        use(col, row);
        if (row >= static_cast<int>(texts_.size()))
            texts_.resize(row + 1);
        auto& t = texts_[row];
        if (t.empty()) {
            if (text.empty())
                return;
            t.start(std::max(col + 1, kColumnCount), 128); // room for a usual row as it fills up
        }
        t.set(col, text);
    }

    const char sep_;
    const xls::Globals* g_ = nullptr;
    std::vector<RowTexts> texts_;
    std::vector<int> heights_;
    std::vector<xls::ColumnInfo> columns_;
    std::vector<xls::Range> merges_;
    int rowCount_ = 0;
    int colCount_ = 0;
};

} // namespace

std::string overwriteQuestion(const std::string& path)
{
    return "File " + path + " already exists\nOk to overwrite ?";
}

bool writeSpecFile(
    const SpecTable& table, const std::string& path, common::DecimalSeparator sep, const Confirm& confirm)
{
    std::vector<xls::Bytes> parts;
    try {
        parts = writeSpecWorkbook(table, sep);
    } catch (const xls::LimitError& e) {
        throw common::FileError("Cannot write " + quoted(path) + ": " + e.what());
    }
    if (common::pathExists(path) && !confirm(overwriteQuestion(path)))
        return false;
    xls::saveFileAtomically(path, parts);
    return true;
}

void readSpecFile(SpecTable& table, const std::string& path, common::DecimalSeparator sep)
{
    TableSink sink(sep);
    xls::readWorkbookFile(path, sink);
    sink.apply(table);
}

void readSpecWorkbook(SpecTable& table, std::span<const std::uint8_t> file, common::DecimalSeparator sep)
{
    TableSink sink(sep);
    xls::readWorkbook(file, sink);
    sink.apply(table);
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
    static const std::vector<int> widths
        = { 44, 44, 190, 75, 75, 52, 52, 52, 60, 125, 125, 75, 68, 75, 75, 75, 68, 51 };
    return widths;
}

} // namespace kovanor::spec
