// Writes a sample specification, as "Export" sees it, to <dir>/sample.xls
// and <dir>/sample.xlsx for check_outputs.py: Cyrillic and quoted texts,
// numbers, separators inside cells, elements merged over rows (one with a
// text under its merge), header merges, marks in colour and the system
// columns hidden.
#include "output/XlsxFile.h"
#include "spec/Columns.h"
#include "spec/Headers.h"
#include "spec/SpecFiles.h"
#include "spec/SpecTable.h"

#include <cstdio>
#include <exception>
#include <string>

using namespace kovanor;
namespace Col = spec::Col;

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: output_sample DIR SEPARATOR\n");
        return 2;
    }
    const std::string dir = argv[1];
    const char sep = argv[2][0];
    try {
        spec::SpecTable t;
        spec::initialiseTable(t);
        const int rows = 40;
        t.setRowCount(rows);
        for (int r = 2; r < rows - 1; ++r) {
            t.setCell(Col::Description, r,
                "Профил HEA" + std::to_string(100 + r % 5 * 20) + " „цитат“ №" + std::to_string(r));
            t.setCell(Col::Unit, r, r % 2 ? "бр." : "mm");
            t.setCell(Col::Count, r, std::to_string(r % 7 + 1));
            t.setCell(Col::PerUnit, r, std::string("42") + sep + "3");
            t.setCell(Col::Total, r, std::string("3") + sep + "927E-5");
            t.setCell(Col::Kind, r, "Profile");
            t.setCell(Col::Length, r, std::to_string(1000 + r));
            t.setCell(Col::Material, r, r % 3 ? "S235" : "S355");
            if (r % 10 == 3)
                t.setFill(Col::Description, r, spec::kRed);
        }
        t.setCell(Col::Note, 4, "a, b; \"c\"");
        t.setCell(Col::Note, 5, "two\nlines");
        t.setCell(Col::Note, 6, std::string("1") + (sep == '.' ? ',' : '.') + "5"); // no number here
        for (int r = 2; r + 3 < rows - 1; r += 4) {
            t.merge(Col::Element, r, 1, 3);
            t.merge(Col::ElementWeight, r, 1, 3);
            t.setCell(Col::Element, r, "Е" + std::to_string(r / 4));
            t.setCell(Col::ElementWeight, r, std::string("12") + sep + "75");
        }
        t.setCell(Col::Element, 3, "под сливането"); // covered by the merge of row 2
        t.setCell(Col::Total, rows - 1, std::string("1234") + sep + "5");
        spec::hideSystemColumnsForExport(t);
        spec::writeSpecFile(t, dir + "/sample.xls", sep, [](std::string_view) { return true; });
        output::writeSpecXlsx(t, dir + "/sample.xlsx", sep);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
