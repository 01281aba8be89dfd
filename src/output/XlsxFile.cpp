/*
 * Writes an xls::Workbook's one sheet as an .xlsx through libxlsxwriter. writeXlsxFile makes a
 * TempFile and has XlsxWriter fill it: formats first, one per style, then column widths, then rows
 * with their heights and cells, then the merges, and finally the close that writes the file. The
 * temp file's bytes then go to the atomic save, and the TempFile's destructor deletes the temp
 * file on every path. Writer errors come up as std::runtime_error and leave as common::FileError
 * naming the target. writeSpecXlsx first fills a Workbook from the table.
 */
#include "output/XlsxFile.h"

#include "common/Errors.h"
#include "spec/SpecFiles.h"
#include "xls/Workbook.h"
#include "xls/XlsFile.h"

#include <xlsxwriter.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <vector>

namespace kovanor::output {

namespace fs = std::filesystem;

namespace {

std::string quoted(const std::string& path)
{
    return "\"" + path + "\"";
}

// libxlsxwriter writes to a file name of its own; the result is then put
// in place with the atomic save, so that a failure never leaves a
// half-written file at the target.
class TempFile {
public:
    TempFile()
    {
        std::random_device rd;
        // Two random numbers in the name keep two runs from sharing a temp file.
        path_ = fs::temp_directory_path() / ("kovanor-" + std::to_string(rd()) + "-" + std::to_string(rd()) + ".xlsx");
    }
    ~TempFile()
    {
        std::error_code ec;
        // The error_code overload never throws, so a temp file that was never created is no error
        // here.
        fs::remove(path_, ec);
    }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;

    std::string name() const { return path_.string(); }
    xls::Bytes bytes() const
    {
        std::ifstream in(path_, std::ios::binary);
        return xls::Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

private:
    fs::path path_;
};

class XlsxWriter {
public:
    XlsxWriter(const xls::Workbook& wb, const std::string& file)
        : wb_(wb)
        , sheet_(wb.sheet)
    {
        lxw_workbook_options options {};
        options.use_zip64 = LXW_TRUE; // a full sheet's XML may pass 4 GB of text only in theory; it costs nothing
        book_ = workbook_new_opt(file.c_str(), &options);
        if (!book_)
            throw std::runtime_error("the workbook cannot be created");
        ws_ = workbook_add_worksheet(book_, wb.sheetName.c_str());
    }
    ~XlsxWriter()
    {
        if (book_)
            workbook_close(book_); // frees it; only after a failure
    }
    XlsxWriter(const XlsxWriter&) = delete;
    XlsxWriter& operator=(const XlsxWriter&) = delete;

    void write()
    {
        makeFormats();
        writeColumns();
        for (int r = 0; r < sheet_.rowCount(); ++r) {
            // Row heights are held in twips, and libxlsxwriter takes points: 300 twips is 15 pt. A
            // height of 0 leaves the row at its default.
            if (int twips = sheet_.rowHeight(r))
                check(worksheet_set_row(ws_, r, twips / 20.0, nullptr));
            const auto& cells = sheet_.rowCells(r);
            for (int c = 0; c < static_cast<int>(cells.size()); ++c)
                writeCell(c, r, cells[c]);
        }
        for (const xls::Range& m : sheet_.merges())
            writeMerge(m);
        // book_ is cleared before the close, so if workbook_close fails and check throws, the
        // destructor does not close the same workbook a second time.
        lxw_workbook* book = book_;
        book_ = nullptr;
        check(workbook_close(book));
    }

private:
    static void check(lxw_error e)
    {
        if (e != LXW_NO_ERROR)
            throw std::runtime_error(lxw_strerror(e));
    }

    void makeFormats()
    {
        // Formats are added in style order, so a cell's style index is also its index in formats_,
        // which format() relies on.
        for (const xls::Style& s : sheet_.styles()) {
            lxw_format* f = workbook_add_format(book_);
            if (s.borders)
                format_set_border(f, LXW_BORDER_THIN);
            if (s.fill != xls::kNoFill) {
                format_set_pattern(f, LXW_PATTERN_SOLID);
                format_set_bg_color(f, static_cast<lxw_color_t>(s.fill));
            }
            if (s.bold)
                format_set_bold(f);
            if (s.formatId != 0)
                format_set_num_format(f, sheet_.formatCode(s.formatId).c_str());
            formats_.push_back(f);
        }
    }

    void writeColumns()
    {
        for (int c = 0; c < sheet_.columnInfoCount(); ++c) {
            const xls::ColumnInfo info = sheet_.column(c);
            // A column with no width that is not hidden keeps libxlsxwriter's default and needs no
            // call.
            if (info.width == 0 && !info.hidden)
                continue;
            lxw_row_col_options opt {};
            opt.hidden = info.hidden ? 1 : 0;
            // The .xls width is the column's pixels * 256 / 7; libxlsxwriter
            // takes characters and adds 5 pixels of padding to 7 a character.
            const double pixels = info.width * 7.0 / 256.0;
            // For example, a width of 1024 is 28 px, which becomes (28 − 5) / 7 ≈ 3.29 characters;
            // widths under 5 px clamp to 0. A hidden column of width 0 keeps the default width but
            // is still hidden.
            const double width = info.width ? std::max(0.0, (pixels - 5.0) / 7.0) : LXW_DEF_COL_WIDTH;
            check(worksheet_set_column_opt(ws_, c, c, width, nullptr, &opt));
        }
    }

    // A style index past the formats gives no format, and the cell is written in the default look.
    lxw_format* format(std::uint16_t style) const { return style < formats_.size() ? formats_[style] : nullptr; }

    void writeCell(int c, int r, const xls::Cell& cell)
    {
        switch (cell.kind) {
        case xls::CellKind::Empty:
            break;
        case xls::CellKind::Blank:
            check(worksheet_write_blank(ws_, r, c, format(cell.style)));
            break;
        case xls::CellKind::Number:
            check(worksheet_write_number(ws_, r, c, cell.number, format(cell.style)));
            break;
        case xls::CellKind::Text:
            check(worksheet_write_string(
                ws_, r, c, std::string(sheet_.strings()[cell.text]).c_str(), format(cell.style)));
            break;
        }
    }

    // The merge writes blanks over its range; the cells are written again
    // after it, so that the top-left one keeps its number or text and the
    // covered ones theirs, as in the .xls.
    void writeMerge(const xls::Range& m)
    {
        const xls::Cell& first = sheet_.cell(m.firstCol, m.firstRow);
        // The whole range takes the top-left cell's format.
        check(worksheet_merge_range(ws_, m.firstRow, m.firstCol, m.lastRow, m.lastCol, "", format(first.style)));
        for (int r = m.firstRow; r <= m.lastRow; ++r) {
            const auto& cells = sheet_.rowCells(r);
            // A row shorter than the merge's range stops early; its remaining covered cells stay
            // as the merge's blanks.
            for (int c = m.firstCol; c <= m.lastCol && c < static_cast<int>(cells.size()); ++c)
                writeCell(c, r, cells[c]);
        }
    }

    const xls::Workbook& wb_;
    const xls::Sheet& sheet_;
    lxw_workbook* book_ = nullptr;
    lxw_worksheet* ws_ = nullptr;
    std::vector<lxw_format*> formats_;
};

} // namespace

void writeXlsxFile(const xls::Workbook& workbook, const std::string& path)
{
    TempFile temp;
    try {
        // write() closes the workbook itself, so the temp file is complete before its bytes are
        // read.
        XlsxWriter(workbook, temp.name()).write();
    } catch (const std::runtime_error& e) {
        throw common::FileError("Cannot write " + quoted(path) + ": " + e.what());
    }
    xls::saveFileAtomically(path, temp.bytes());
}

void writeSpecXlsx(const spec::SpecTable& table, const std::string& path, common::DecimalSeparator sep)
{
    xls::Workbook wb;
    try {
        // A table too large for a sheet is refused here, before any file is made.
        spec::writeTable(table, sep, wb.sheet);
    } catch (const xls::LimitError& e) {
        throw common::FileError("Cannot write " + quoted(path) + ": " + e.what());
    }
    writeXlsxFile(wb, path);
}

} // namespace kovanor::output
