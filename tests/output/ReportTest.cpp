// The report as PDF, read back with poppler's tools: its texts, fonts, page
// size, colours and the boxes of its words.
#include "PdfTools.h"

#include "common/Errors.h"
#include "output/Report.h"
#include "spec/Calculation.h"
#include "spec/Columns.h"
#include "spec/Headers.h"
#include "spec/SpecTable.h"

#include <QBuffer>
#include <QPdfWriter>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>

using namespace kovanor;
using namespace kovanor::outputtest;
namespace Col = spec::Col;

namespace {

// Computed rows of catalogue sections, each with its own description.
spec::SpecTable itemsTable(int items)
{
    // Builds the fixed header rows, then items item rows from kFirstItemRow and one row after
    // them, which the tests read as the totals row; with 3 items the totals are at kFirstItemRow +
    // 3. Heights cycle from HEA 100 to HEA 280 and materials alternate between S235 and S355.
    // calculate then fills the computed cells, the descriptions among them.
    spec::SpecTable t;
    spec::initialiseTable(t);
    t.setRowCount(spec::kFirstItemRow + items + 1);
    for (int i = 0; i < items; ++i) {
        const int r = spec::kFirstItemRow + i;
        t.setCell(Col::Kind, r, "Profile");
        t.setCell(Col::HeightOrDesignation, r, "HEA " + std::to_string(100 + 20 * (i % 10)));
        t.setCell(Col::PerUnit, r, "42.3");
        t.setCell(Col::Paint, r, "1.14");
        t.setCell(Col::Length, r, std::to_string(1000 + i));
        t.setCell(Col::Count, r, "2");
        t.setCell(Col::Material, r, i % 2 ? "S355" : "S235");
    }
    spec::calculate(t, spec::Language::BG, '.');
    return t;
}

class Report : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A skip here leaves dir empty, and TearDown still runs, hence its check.
        if (!havePoppler())
            GTEST_SKIP() << "poppler-utils is not installed";
        dir = tempDir();
    }
    void TearDown() override
    {
        if (!dir.empty())
            std::filesystem::remove_all(dir);
    }

    std::string pdf(const spec::SpecTable& table, output::ReportOptions options = {},
        output::PageChoice page = output::PageChoice::A4Landscape)
    {
        // count numbers the files of one test, so each call writes a new file and does not replace
        // the previous one.
        const std::string path = dir + "/report-" + std::to_string(++count) + ".pdf";
        output::writeReportPdf(table, options, page, path);
        return path;
    }

    // The layout on a PDF writer of the page, as writeReportPdf makes it.
    static output::ReportLayout layout(const spec::SpecTable& table, output::PageChoice page)
    {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        // Nothing is read back from the buffer; the writer only supplies the resolution and page
        // layout that layoutReport measures against.
        writer.setResolution(600);
        writer.setPageLayout(output::reportPageLayout(page));
        return output::layoutReport(table, {}, writer);
    }

    std::string dir;
    int count = 0;
};

TEST_F(Report, ThePdfShowsTheTableWithoutSystemColumnsItsTotalsTheSummaryAndThePageNumber)
{
    const spec::SpecTable table = itemsTable(3);
    output::ReportOptions options;
    options.title = "Навес „Склад 2“";
    options.fileName = "/home/user/Проекти/kmd.xls";
    options.date = "12.12.2026";
    const std::string file = pdf(table, options);
    const std::string text = pdfText(file);

    // Checks item rows only; the last row holds the totals, which are checked next.
    for (int r = spec::kFirstItemRow; r < table.rowCount() - 1; ++r)
        EXPECT_NE(text.find(std::string(table.cell(Col::Description, r))), std::string::npos) << "row " << r;
    const std::string totalWeight(table.cell(Col::Total, table.rowCount() - 1));
    ASSERT_FALSE(totalWeight.empty());
    for (const std::string& expected :
        { totalWeight, std::string(table.cell(Col::PaintTotal, table.rowCount() - 1)), std::string("стр. 1 от 1"),
            std::string("kmd.xls"), std::string("Навес „Склад 2“"), std::string("12.12.2026"), std::string("Описание"),
            std::string("Тегло [kg]"), std::string("Обобщение"), std::string("S355") })
        EXPECT_NE(text.find(expected), std::string::npos) << expected;
    EXPECT_EQ(text.find("Проекти"), std::string::npos) << "the header shows the file's name, not its folder";
    // The headings of the system columns must not appear.
    for (const char* system : { "Височина", "Ширина", "Дължина" })
        EXPECT_EQ(text.find(system), std::string::npos) << system;

    const auto fonts = pdfFonts(file);
    ASSERT_FALSE(fonts.empty());
    // Each pdffonts row ends with emb, sub, uni and an object ID of two numbers, so emb is the
    // fifth word from the end. Counting from the end avoids font names and types that contain
    // spaces, such as Type 1C.
    for (const std::string& row : fonts) {
        std::istringstream words(row);
        std::vector<std::string> w { std::istream_iterator<std::string>(words), {} };
        ASSERT_GE(w.size(), 7u) << row;
        EXPECT_EQ(w[w.size() - 5], "yes") << "not embedded: " << row;
    }

    options.language = spec::Language::EN;
    // With no file name, the header shows a new-table text in the report's language.
    options.fileName.clear();
    const std::string en = pdfText(pdf(table, options));
    for (const char* expected : { "Page 1 of 1", "New table", "Summary" })
        EXPECT_NE(en.find(expected), std::string::npos) << expected;
    options.language = spec::Language::BG;
    EXPECT_NE(pdfText(pdf(table, options)).find("Нова таблица"), std::string::npos);
}

TEST_F(Report, ThePaperIsA4LandscapeA4PortraitOrA3)
{
    const struct {
        output::PageChoice page;
        const char* size;
    } cases[] = {
        { output::PageChoice::A4Landscape, "842 x 595" },
        { output::PageChoice::A4Portrait, "595 x 842" },
        { output::PageChoice::A3Landscape, "1191 x 842" },
    };
    const spec::SpecTable table = itemsTable(5);
    for (const auto& c : cases)
        EXPECT_EQ(pdfPageSize(pdf(table, {}, c.page)), c.size);
}

// Every word lies on its page; a few tenths of a point of a glyph's box
// may touch the edge.
void expectEverythingOnThePage(const std::string& file)
{
    const auto pages = wordBoxes(file);
    ASSERT_FALSE(pages.empty());
    // 10 mm in points: 10 / 25.4 * 72 = 28.35. Each edge allows 1 point beyond it.
    const double margin = 10 / 25.4 * 72;
    for (size_t p = 0; p < pages.size(); ++p)
        for (const WordBox& w : pages[p].words) {
            EXPECT_GE(w.xMin, margin - 1) << "page " << p + 1 << ": " << w.word;
            EXPECT_GE(w.yMin, margin - 1) << "page " << p + 1 << ": " << w.word;
            EXPECT_LE(w.xMax, pages[p].width - margin + 1) << "page " << p + 1 << ": " << w.word;
            EXPECT_LE(w.yMax, pages[p].height - margin + 1) << "page " << p + 1 << ": " << w.word;
        }
}

TEST_F(Report, ATableTooWideShrinksToSevenPointsThenSplitsItsColumnsRepeatingTheFirstThree)
{
    spec::SpecTable standard = itemsTable(4);
    spec::SpecTable wide = itemsTable(4);
    // A width of 260 for every column is too wide for A4 landscape even at 7 points, as the last
    // case expects.
    for (int c = 0; c < wide.colCount(); ++c)
        wide.setColumnWidth(c, 260);
    const struct {
        const char* name;
        const spec::SpecTable& table;
        output::PageChoice page;
        bool split;
    } cases[] = {
        { "standard widths, A4 landscape", standard, output::PageChoice::A4Landscape, false },
        { "standard widths, A3", standard, output::PageChoice::A3Landscape, false },
        { "standard widths, A4 portrait", standard, output::PageChoice::A4Portrait, true },
        { "wide columns, A4 landscape", wide, output::PageChoice::A4Landscape, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const output::ReportLayout l = layout(c.table, c.page);
        // On every paper the font stays between 7 and 9 points.
        EXPECT_GE(l.fontPt, 7.0);
        EXPECT_LE(l.fontPt, 9.0);
        std::set<int> shown;
        for (size_t b = 0; b < l.bands.size(); ++b) {
            // Every band after the first starts again with columns 0, 1 and 2.
            if (b > 0) {
                EXPECT_EQ(std::vector<int>(l.bands[b].begin(), l.bands[b].begin() + 3), (std::vector<int> { 0, 1, 2 }));
            }
            shown.insert(l.bands[b].begin(), l.bands[b].end());
        }
        // Together the bands show every column except 11 to 14, each of them at least once.
        EXPECT_EQ(shown, (std::set<int> { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 15, 16, 17 }));
        EXPECT_EQ(l.bands.size() > 1, c.split);
        if (c.split) {
            // A split comes only after shrinking to the smallest size, so a split layout is at 7
            // points.
            EXPECT_EQ(l.fontPt, 7.0);
        }
    }
    const std::string file = pdf(wide);
    // With 4 items, each band fits on one page, so the page count equals the band count.
    EXPECT_EQ(pdfPages(file), static_cast<int>(layout(wide, output::PageChoice::A4Landscape).bands.size()));
    EXPECT_NE(pdfText(file, 2).find("Описание"), std::string::npos) << "the first three columns repeat";
    EXPECT_NE(pdfText(file, 2).find("стр. 2 от"), std::string::npos);
    expectEverythingOnThePage(file);
}

TEST_F(Report, AnElementSplitByAPageBreakShowsItsMarkOnEveryPageItReaches)
{
    spec::SpecTable table = itemsTable(150);
    // A 70-row merge among 150 items, long enough to cross a page break on A4 landscape.
    const int top = 20, rows = 70; // rows 20 .. 89
    table.merge(Col::Element, top, 1, rows);
    table.merge(Col::ElementWeight, top, 1, rows);
    table.setCell(Col::Element, top, "Ферма Ф-7");
    const output::ReportLayout l = layout(table, output::PageChoice::A4Landscape);
    const std::string file = pdf(table);
    ASSERT_EQ(pdfPages(file), static_cast<int>(l.pages.size()));
    int reached = 0;
    for (size_t p = 0; p < l.pages.size(); ++p) {
        const auto& page = l.pages[p];
        // The two ranges overlap: a page with firstRow 60 and endRow 110 gives 60 < 90 and 110 >
        // 20, so it holds part of the element.
        const bool inElement = page.table && page.firstRow < top + rows && page.endRow > top;
        reached += inElement;
        const std::string text = pdfText(file, static_cast<int>(p) + 1);
        // (The summary names the element too.)
        if (inElement || page.firstLine == page.endLine) {
            EXPECT_EQ(text.find("Ф-7") != std::string::npos, inElement) << "page " << p + 1;
        }
        // The header rows repeat on every page.
        EXPECT_NE(text.find("Описание"), std::string::npos) << "header rows on page " << p + 1;
    }
    // Reaching two or more pages shows that the merge was really split.
    EXPECT_GE(reached, 2);
}

int redPixels(const Image& img)
{
    int n = 0;
    // Counts strongly red pixels: red above 200, and green and blue below 80. The bound stops at
    // the last full triple.
    for (size_t i = 0; i + 2 < img.rgb.size(); i += 3)
        n += img.rgb[i] > 200 && img.rgb[i + 1] < 80 && img.rgb[i + 2] < 80;
    return n;
}

TEST_F(Report, MarkedCellsAreRed)
{
    spec::SpecTable table = itemsTable(3);
    // At 40 dpi the page is small and quick to render. An unmarked table must have no red pixels,
    // while one red cell must give more than 100.
    EXPECT_EQ(redPixels(renderPage(pdf(table), 1, 40)), 0);
    table.setFill(Col::Description, 3, spec::kRed);
    EXPECT_GT(redPixels(renderPage(pdf(table), 1, 40)), 100);
}

TEST_F(Report, ALongDescriptionWrapsWithinItsCell)
{
    spec::SpecTable table = itemsTable(3);
    std::string longText;
    for (int i = 0; i < 40; ++i)
        longText += "заварка" + std::to_string(i) + " ";
    table.setCell(Col::Description, 3, longText);
    const output::ReportLayout l = layout(table, output::PageChoice::A4Landscape);
    // The row with the long text must be more than three times the height of an ordinary row.
    EXPECT_GT(l.rowHeight[3], 3 * l.rowHeight[2]);
    // Even a text longer than a page stays on the page.
    spec::SpecTable tall = table;
    std::string huge;
    // 300 copies of the text are more than one row can hold on a page.
    for (int i = 0; i < 300; ++i)
        huge += longText;
    tall.setCell(Col::Description, 2, huge);
    expectEverythingOnThePage(pdf(tall));
    const std::string file = pdf(table);
    std::set<double> lines;
    double right = 0;
    const auto pages = wordBoxes(file);
    for (const WordBox& w : pages.at(0).words)
        if (w.word.rfind("заварка", 0) == 0) {
            lines.insert(w.yMin);
            right = std::max(right, w.xMax);
        }
    EXPECT_GE(lines.size(), 4u);
    // Column 2 ends at the sum of the widths of columns 0 to 2, scaled to the page.
    double shown = 0, upTo2 = 0;
    for (int c = 0; c < table.colCount(); ++c)
        if (c < Col::Kind || c > Col::Length) {
            shown += table.columnWidth(c);
            upTo2 += c <= Col::Description ? table.columnWidth(c) : 0;
        }
    const double margin = 10 / 25.4 * 72;
    // 842 is the width of A4 landscape in points, and 842 - 2 * 28.35 = 785.3 points lie between
    // the margins; every wrapped word must end inside its column.
    EXPECT_LE(right, margin + upTo2 / shown * (842 - 2 * margin));
    expectEverythingOnThePage(file);
}

TEST_F(Report, AnUnwritableFileIsAnErrorAndNothingIsLeftBehind)
{
    const spec::SpecTable table = itemsTable(2);
    std::ofstream(dir + "/plain") << "x";
    std::filesystem::create_directory(dir + "/folder");
    // Three ways to fail: a path under a plain file, a path in a missing folder, and an existing
    // folder as the target.
    for (const std::string& target : { dir + "/plain/r.pdf", dir + "/missing/r.pdf", dir + "/folder" }) {
        try {
            output::writeReportPdf(table, {}, output::PageChoice::A4Landscape, target);
            ADD_FAILURE() << "no error for " << target;
        } catch (const common::FileError& e) {
            // The error message must name the target that failed.
            EXPECT_NE(std::string(e.what()).find(target), std::string::npos) << e.what();
        }
    }
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir))
        left.push_back(entry.path().filename().string());
    std::sort(left.begin(), left.end());
    // Only the two entries the test made itself may be left: no partial or temporary PDF.
    EXPECT_EQ(left, (std::vector<std::string> { "folder", "plain" }));
}

} // namespace
