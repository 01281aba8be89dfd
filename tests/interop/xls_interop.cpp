// The interop tests' helper:
//   xls_interop write <dir>        writes our sample workbooks, each with
//                                  <name>.json (what it holds) and
//                                  <name>.biff (its raw workbook stream)
//   xls_interop dump <file.xls>    reads a workbook with our reader and
//                                  prints what it holds as JSON
#include "spec/Columns.h"
#include "spec/Headers.h"
#include "spec/SpecFiles.h"
#include "spec/SpecTable.h"
#include "xls/BiffWriter.h"
#include "xls/XlsFile.h"

#include <cstdio>
#include <cstring>
#include <exception>
#include <fstream>
#include <string>

using namespace kovanor;

namespace {

std::string jsonString(std::string_view s)
{
    std::string out = "\"";
    // Reading each byte as unsigned char keeps UTF-8 bytes from comparing as negative, which would
    // send them into the control-byte branch.
    for (unsigned char c : s) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            char b[8];
            std::snprintf(b, sizeof b, "\\u%04x", c);
            out += b;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

// {"rows":n,"cols":n,"cells":[[row,col,"t"|"n"|"b",value]...],
//  "merges":[[r1,r2,c1,c2]...],"hidden":[cols],"widths":[...],"fills":[[row,col,rgb]...]}
std::string toJson(const xls::Workbook& wb)
{
    // One pass over the rows writes the cells and gathers the fills on the side; the merges
    // follow, then one pass over the column infos builds both the hidden list and the widths.
    const xls::Sheet& s = wb.sheet;
    std::string out
        = "{\"rows\":" + std::to_string(s.rowCount()) + ",\"cols\":" + std::to_string(s.colCount()) + ",\"cells\":[";
    bool first = true;
    std::string fills;
    for (int r = 0; r < s.rowCount(); ++r) {
        const auto& cells = s.rowCells(r);
        for (int c = 0; c < static_cast<int>(cells.size()); ++c) {
            const xls::Cell& cell = cells[c];
            // Empty cells are left out, so the cells array holds only cells that carry a value.
            if (cell.kind == xls::CellKind::Empty)
                continue;
            out += first ? "" : ",";
            first = false;
            out += "[" + std::to_string(r) + "," + std::to_string(c) + ",";
            if (cell.kind == xls::CellKind::Text)
                out += "\"t\"," + jsonString(s.strings()[cell.text]);
            else if (cell.kind == xls::CellKind::Number) {
                char b[40];
                // 17 significant digits are enough for a double to read back exactly, so a value
                // such as 3.927E-5 compares equal after a round trip.
                std::snprintf(b, sizeof b, "%.17g", cell.number);
                out += "\"n\"," + std::string(b);
            } else
                out += "\"b\",null";
            out += "]";
            // The fill comes from the cell's style; kNoFill adds no entry.
            std::uint32_t fill = s.styles()[cell.style].fill;
            if (fill != xls::kNoFill)
                fills += (fills.empty() ? "" : ",")
                    + ("[" + std::to_string(r) + "," + std::to_string(c) + "," + std::to_string(fill) + "]");
        }
    }
    out += "],\"merges\":[";
    first = true;
    for (const auto& m : s.merges()) {
        out += first ? "" : ",";
        first = false;
        out += "[" + std::to_string(m.firstRow) + "," + std::to_string(m.lastRow) + "," + std::to_string(m.firstCol)
            + "," + std::to_string(m.lastCol) + "]";
    }
    out += "],\"hidden\":[";
    first = true;
    std::string widths;
    for (int c = 0; c < s.columnInfoCount(); ++c) {
        widths += (c ? "," : "") + std::to_string(s.column(c).width);
        if (s.column(c).hidden) {
            out += (first ? "" : ",") + std::to_string(c);
            first = false;
        }
    }
    return out + "],\"widths\":[" + widths + "],\"fills\":[" + fills + "]}\n";
}

spec::SpecTable sample(char sep, int rows)
{
    spec::SpecTable t;
    spec::initialiseTable(t);
    t.setRowCount(rows);
    // Data fills rows 2..rows-2 and the last row is the totals row; with rows = 40 that is data
    // rows 2..38 and totals row 39.
    for (int r = 2; r < rows - 1; ++r) {
        t.setCell(spec::Col::Description, r,
            "Профил HEA" + std::to_string(100 + r % 20 * 20) + " „цитат“ №" + std::to_string(r));
        t.setCell(spec::Col::Unit, r, r % 2 ? "бр." : "м");
        t.setCell(spec::Col::Count, r, std::to_string(r % 7 + 1));
        t.setCell(spec::Col::PerUnit, r, std::string("42") + sep + "3");
        t.setCell(spec::Col::Total, r, std::string("3") + sep + "927E-5");
        t.setCell(spec::Col::Kind, r, "Profile");
        t.setCell(spec::Col::Length, r, std::to_string(1000 + r));
        // The opposite separator keeps this value text in the sheet.
        t.setCell(spec::Col::Note, r, std::string("1") + (sep == '.' ? ',' : '.') + "5"); // not a number here
        // Rows 3, 13, 23… are red in Description; rows 5, 15, 25… are green in Count.
        if (r % 10 == 3)
            t.setFill(spec::Col::Description, r, spec::kRed);
        if (r % 10 == 5)
            t.setFill(spec::Col::Count, r, 0x00FF00);
    }
    // Starts from the merges the table already has, so initialiseTable's merges are kept.
    std::vector<spec::Merge> merges = t.merges();
    // Groups of four rows starting at row 2, kept clear of the totals row; with rows = 40 the last
    // group starts at row 34, because 34 + 3 = 37 < 39.
    for (int r = 2; r + 3 < rows - 1; r += 4) {
        t.setCell(spec::Col::Element, r, "Е" + std::to_string(r / 4));
        merges.push_back({ spec::Col::Element, r, 1, 3 });
        merges.push_back({ spec::Col::ElementWeight, r, 1, 3 });
    }
    t.setMerges(merges);
    t.setCell(spec::Col::Total, rows - 1, std::string("1234") + sep + "5");
    return t;
}

void write(const std::string& dir, const std::string& name, const spec::SpecTable& t, char sep)
{
    xls::Workbook wb;
    spec::writeTable(t, sep, wb.sheet);
    // The same table also goes out as a full .xls through writeSpecFile, so each name gives .xls,
    // .json and .biff files.
    spec::writeSpecFile(t, dir + "/" + name + ".xls", sep, [](std::string_view) { return true; });
    std::ofstream(dir + "/" + name + ".json") << toJson(wb);
    // The raw stream written here is what gsf_check's read mode compares with the Workbook stream
    // it finds in the .xls.
    const xls::Bytes biff = xls::writeBiff(wb);
    std::ofstream(dir + "/" + name + ".biff", std::ios::binary)
        .write(reinterpret_cast<const char*>(biff.data()), static_cast<std::streamsize>(biff.size()));
}

} // namespace

int main(int argc, char** argv)
{
    try {
        if (argc == 3 && std::strcmp(argv[1], "write") == 0) {
            const std::string dir = argv[2];
            // The three samples cover a dot separator, a comma export with hidden columns 11..14
            // and a set width on column 17, and a large 6000-row table.
            write(dir, "spec-dot", sample('.', 40), '.');
            spec::SpecTable exported = sample(',', 300);
            for (int c = 11; c <= 14; ++c)
                exported.setColumnHidden(c, true);
            exported.setColumnWidth(17, 75);
            write(dir, "spec-export", exported, ',');
            write(dir, "spec-large", sample(',', 6000), ',');
            return 0;
        }
        if (argc == 3 && std::strcmp(argv[1], "dump") == 0) {
            // The output has the same JSON shape as write's .json files, so the two can be
            // compared directly.
            std::fputs(toJson(xls::readWorkbookFile(argv[2])).c_str(), stdout);
            return 0;
        }
    } catch (const std::exception& e) {
        // Failures while reading or writing exit with 1, and wrong arguments exit with 2.
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    std::fprintf(stderr, "usage: %s write <dir> | dump <file.xls>\n", argv[0]);
    return 2;
}
