// output_sample DIR SEP: writes a sample bill of materials, as "Export" sees
// it, to DIR/sample.xls and DIR/sample.xlsx for check_outputs.py: Cyrillic
// and quoted texts, numbers, separators inside cells, elements merged over
// rows (one with a text under its merge), header merges, marks in colour
// and the system columns hidden.
// output_sample DIR example: DIR/report-example.pdf, the report of a small
// computed bill of materials with two numbered elements and a marked row
// (the example page of the README).
#include "output/Report.h"
#include "output/XlsxFile.h"
#include "spec/Calculation.h"
#include "spec/Columns.h"
#include "spec/Headers.h"
#include "spec/RowCommands.h"
#include "spec/SpecFiles.h"
#include "spec/SpecTable.h"

#include <QGuiApplication>

#include <clocale>

#include <cstdio>
#include <exception>
#include <string>

using namespace kovanor;
namespace Col = spec::Col;

namespace {

// Holds one bill-of-materials row as input texts, each set into its cell as it stands.
struct Item {
    const char* kind;
    const char* height;
    const char* width;
    const char* length;
    const char* count;
    const char* perUnit;
    const char* paint;
    const char* material;
    const char* note;
};

int example(const std::string& dir, int argc, char** argv)
{
    // The report needs fonts and therefore an application object; the offscreen platform serves
    // unless the environment names one.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Restores the C numeric locale after QGuiApplication took the environment's, as the tests do.
    std::setlocale(LC_NUMERIC, "C");
    const Item items[] = {
        { "Profile", "HEA 200", "", "6000", "2", "42.3", "1.14", "S355", "2T HE EN 53-62" },
        { "Plate", "20", "300", "300", "2", "", "", "S355", "Cutting" },
        { "Plate", "10", "100", "180", "8", "", "", "S235", "by detail" },
        { "Bolts", "M20", "", "70", "8", "2.47", "", "class 8.8", "Galvanized" },
        { "Profile", "IPE 300", "", "7500", "1", "42.2", "1.16", "S275", "2T IPE EN 89" },
        { "Plate", "12", "150", "280", "2", "", "", "S275", "Cutting" },
        { "Profile", "SHS 100x5", "", "3200", "4", "14.4", "0.39", "S355", "[] EN 10210-2" },
        { "Pieces", "Шайба M20 DIN 125", "", "", "16", "0.032", "", "Galvanized", "" },
    };
    spec::SpecTable t;
    spec::initialiseTable(t);
    // Header rows, 8 item rows and one more row after them for the totals.
    t.setRowCount(spec::kFirstItemRow + static_cast<int>(std::size(items)) + 1);
    for (size_t i = 0; i < std::size(items); ++i) {
        const int r = spec::kFirstItemRow + static_cast<int>(i);
        const Item& it = items[i];
        t.setCell(Col::Kind, r, it.kind);
        t.setCell(Col::HeightOrDesignation, r, it.height);
        t.setCell(Col::Width, r, it.width);
        t.setCell(Col::Length, r, it.length);
        t.setCell(Col::Count, r, it.count);
        t.setCell(Col::PerUnit, r, it.perUnit);
        t.setCell(Col::Paint, r, it.paint);
        t.setCell(Col::Material, r, it.material);
        t.setCell(Col::Note, r, it.note);
        // Sets pcs for the Pieces kind and mm for every other kind.
        t.setCell(Col::Unit, r, std::string(it.kind) == "Pieces" ? "pcs" : "mm");
    }
    spec::calculate(t, spec::Language::BG, '.');
    // Written after calculate, which fills in the descriptions, so this long text is the one that
    // wraps in the report.
    t.setCell(Col::Description, 3, "Планка 20 x 300 x 300 mm, челна, с 4 отвора Ø22 за болтовете към основата");
    // Two elements, numbered as "Номерация" does, and one marked row.
    t.setCurrent(0, 2);
    // numberElement works on the current cell and the selection, so both are set first. {0, 2, 0,
    // 5} covers rows 2 to 5 of column 0.
    t.setSelection({ 0, 2, 0, 5 });
    spec::numberElement(t, '.');
    // The numbered mark is then replaced by a fixed text.
    t.setCell(Col::Element, 2, "К-1");
    t.setCurrent(0, 6);
    t.setSelection({ 0, 6, 0, 7 });
    spec::numberElement(t, '.');
    t.setCell(Col::Element, 6, "Г-1");
    t.setCurrent(Col::Description, 8);
    // Selects row 8 from Description to Material, the cells that markCells colours.
    t.setSelection({ Col::Description, 8, Col::Material, 8 });
    spec::markCells(t);
    output::ReportOptions options;
    options.title = "Навес за склад, ос А–В";
    options.fileName = "kmd.xls";
    options.date = "12.12.2026";
    output::writeReportPdf(t, options, output::PageChoice::A4Landscape, dir + "/report-example.pdf");
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    // Example mode is checked first, because with three arguments the word would otherwise be read
    // as SEPARATOR.
    if (argc == 3 && std::string(argv[2]) == "example")
        return example(argv[1], argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: output_sample DIR SEPARATOR\n");
        return 2;
    }
    const std::string dir = argv[1];
    // Only the first character counts: output_sample out , gives ','.
    const char sep = argv[2][0];
    try {
        spec::SpecTable t;
        spec::initialiseTable(t);
        const int rows = 40;
        t.setRowCount(rows);
        // Fills rows 2 to rows - 2; the last row, 39, gets the total below. Rows 3, 13, 23 and 33
        // get a red description.
        for (int r = 2; r < rows - 1; ++r) {
            t.setCell(Col::Description, r,
                "Профил HEA" + std::to_string(100 + r % 5 * 20) + " „цитат“ №" + std::to_string(r));
            t.setCell(Col::Unit, r, r % 2 ? "бр." : "mm");
            t.setCell(Col::Count, r, std::to_string(r % 7 + 1));
            // Numbers carry the chosen separator: with ',' these read 42,3 and 3,927E-5.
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
        // With '.' as the separator this writes 1,5, and with ',' it writes 1.5.
        t.setCell(Col::Note, 6, std::string("1") + (sep == '.' ? ',' : '.') + "5"); // no number here
        // Makes three-row merges every four rows, at r = 2, 6, … 34. The last covers rows 34 to
        // 36, since 34 + 3 < 39, and the marks run from Е0 to Е8.
        for (int r = 2; r + 3 < rows - 1; r += 4) {
            t.merge(Col::Element, r, 1, 3);
            t.merge(Col::ElementWeight, r, 1, 3);
            t.setCell(Col::Element, r, "Е" + std::to_string(r / 4));
            t.setCell(Col::ElementWeight, r, std::string("12") + sep + "75");
        }
        t.setCell(Col::Element, 3, "под сливането"); // covered by the merge of row 2
        t.setCell(Col::Total, rows - 1, std::string("1234") + sep + "5");
        // Hidden before writing, so both files are written from the same table.
        spec::hideSystemColumnsForExport(t);
        spec::writeSpecFile(t, dir + "/sample.xls", sep, [](std::string_view) { return true; });
        output::writeSpecXlsx(t, dir + "/sample.xlsx", sep);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
