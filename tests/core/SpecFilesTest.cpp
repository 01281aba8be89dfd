/*
 * Tests saving a SpecTable to an .xls file and reading one back. Also checks the mapping of cells
 * to an xls::Sheet through writeTable, the size limits checked before anything is written, and the
 * overwrite question. A failed save must leave the old file unchanged, and a failed read must
 * leave the table unchanged. Sheets from other sources must fill the table, overlapping merges in
 * a file become separate blocks, and numeric cells must match common::tryReadNumber bit for bit.
 * Each test works in its own fresh folder.
 */
#include "spec/SpecFiles.h"
#include "common/Errors.h"
#include "spec/Columns.h"
#include "spec/Headers.h"
#include "spec/SpecTable.h"
#include "xls/BiffReader.h"
#include "xls/BiffWriter.h"
#include "xls/XlsFile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;
using namespace kovanor;
using namespace kovanor::spec;

namespace {

class SpecFilesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The folder is named after the test so tests never share files. remove_all clears what an
        // earlier run left.
        dir = fs::path(KOVANOR_BINARY_DIR) / "test-tmp"
            / ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    std::string path(const char* name) const { return (dir / name).string(); }
    static std::string contents(const std::string& p)
    {
        // Reading in binary keeps bytes exact for the byte-for-byte comparisons.
        std::ifstream in(p, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    fs::path dir;
};

const Confirm yes = [](std::string_view) { return true; };
const Confirm no = [](std::string_view) { return false; };

// A table with Cyrillic, numbers in the locale, merged elements, marks,
// hidden columns and odd widths and heights.
SpecTable sampleTable(char sep, int rows = 8)
{
    // Rows 2 to rows-2 get data and the last row stays blank; with 8 rows that is rows 2..6. The
    // merges cover rows 2..4 in one column each.
    SpecTable t;
    initialiseTable(t);
    t.setRowCount(rows);
    for (int r = 2; r < rows - 1; ++r) {
        t.setCell(Col::Description, r, "Профил HEA200 L=" + std::to_string(r));
        t.setCell(Col::Count, r, std::to_string(r));
        t.setCell(Col::PerUnit, r, sep == ',' ? "42,3" : "42.3");
        t.setCell(Col::Kind, r, "Profile");
        t.setCell(Col::Total, r, sep == ',' ? "3,927E-5" : "3.927E-5");
    }
    t.setCell(Col::Element, 2, "A1");
    t.merge(Col::Element, 2, 1, 3);
    t.merge(Col::ElementWeight, 2, 1, 3);
    t.setFill(Col::Description, 3, kRed);
    t.setColumnWidth(Col::Description, 191);
    t.setRowHeight(4, 30);
    t.setColumnHidden(Col::Kind, true);
    return t;
}

// Compares every cell, then the merges sorted by row and column so their order does not matter.
// Fills, widths and heights are checked separately by the callers.
void expectSameCells(const SpecTable& a, const SpecTable& b)
{
    ASSERT_EQ(a.rowCount(), b.rowCount());
    ASSERT_EQ(a.colCount(), b.colCount());
    for (int r = 0; r < a.rowCount(); ++r)
        for (int c = 0; c < a.colCount(); ++c)
            ASSERT_EQ(a.cell(c, r), b.cell(c, r)) << "cell (" << c << ", " << r << ")";
    auto sorted = [](std::vector<Merge> m) {
        std::sort(m.begin(), m.end(),
            [](const Merge& x, const Merge& y) { return std::tie(x.row, x.col) < std::tie(y.row, y.col); });
        return m;
    };
    EXPECT_EQ(sorted(a.merges()), sorted(b.merges()));
}

} // namespace

TEST_F(SpecFilesTest, SaveAndReadBackGiveTheSameTableWithoutMarks)
{
    for (char sep : { ',', '.' }) {
        SCOPED_TRACE(sep);
        SpecTable t = sampleTable(sep);
        const std::string p = path(sep == ',' ? "comma.xls" : "dot.xls");
        ASSERT_TRUE(writeSpecFile(t, p, sep, no));
        // Starts smaller than the saved table (3 rows); reading takes the file's 8 rows.
        SpecTable back(18, 3);
        readSpecFile(back, p, sep);
        expectSameCells(t, back);
        // The red fill is not kept, while the column width (191) and row height (30) are.
        EXPECT_EQ(back.fill(Col::Description, 3), kWhite);
        EXPECT_EQ(back.columnWidth(Col::Description), 191);
        EXPECT_EQ(back.rowHeight(4), 30);
        EXPECT_FALSE(back.isColumnHidden(Col::Kind)); // an exported sheet reads back visible
    }
}

TEST_F(SpecFilesTest, NumbersInTheLocaleBecomeNumericCells)
{
    SpecTable t = sampleTable(',');
    // Under a comma locale "1.5" does not read as a number, so it stays text.
    t.setCell(Col::Note, 2, "1.5"); // not a number with a comma locale
    xls::Workbook wb;
    writeTable(t, ',', wb.sheet);
    EXPECT_EQ(wb.sheet.cell(Col::PerUnit, 2).kind, xls::CellKind::Number);
    EXPECT_DOUBLE_EQ(wb.sheet.cell(Col::PerUnit, 2).number, 42.3);
    EXPECT_EQ(wb.sheet.cell(Col::Note, 2).kind, xls::CellKind::Text);
    // An empty cell becomes Blank, not an empty text.
    EXPECT_EQ(wb.sheet.cell(Col::Note, 3).kind, xls::CellKind::Blank);
    EXPECT_EQ(wb.sheet.rowCount(), t.rowCount());
    EXPECT_EQ(wb.sheet.colCount(), 18);
    // Only the filled cell gets a style with a fill.
    EXPECT_NE(wb.sheet.styles()[wb.sheet.cell(Col::Description, 3).style].fill, xls::kNoFill);
    EXPECT_EQ(wb.sheet.styles()[wb.sheet.cell(Col::Description, 2).style].fill, xls::kNoFill);
}

TEST_F(SpecFilesTest, FullSizeTableRoundTrips)
{
    // Uses the largest row count the format allows, with text in the very last row.
    SpecTable t = sampleTable(',', xls::kMaxRows);
    t.setCell(Col::Description, xls::kMaxRows - 1, "последен ред");
    ASSERT_TRUE(writeSpecFile(t, path("big.xls"), ',', no));
    SpecTable back;
    readSpecFile(back, path("big.xls"), ',');
    expectSameCells(t, back);
}

// "Запис" writes the records straight from the table; the file must be the
// one the workbook model gives, byte for byte: texts met again far down,
// texts met only at the end, marks of two colours, a merge across a block
// of rows.
TEST_F(SpecFilesTest, TheSavedFileIsTheWorkbookModelsFile)
{
    for (int rows : { 5000, 9000 + 17 }) {
        SCOPED_TRACE(rows);
        SpecTable t = sampleTable(',', rows);
        // Used for merges and repeated notes in the middle: 2500 and 4508 for the two sizes.
        const int half = rows / 2;
        t.setCell(Col::Note, 7, "заварено");
        t.setCell(Col::Note, half + 40, "заварено");
        t.setCell(Col::Note, rows - 2, "само долу");
        t.setFill(Col::Unit, rows - 3, 0x00FF00);
        t.setFill(Col::Note, rows - 2, kRed);
        t.merge(Col::Element, half - 5, 1, 12);
        // Yes is passed because on the second pass direct.xls already exists from the first pass.
        ASSERT_TRUE(writeSpecFile(t, path("direct.xls"), ',', yes));
        // The rows straight into records make the same file as the
        // workbook model written whole.
        xls::Workbook model;
        writeTable(t, ',', model.sheet);
        const xls::Bytes whole = xls::writeWorkbook(model);
        const std::string written = contents(path("direct.xls"));
        // The file written row by row must equal, byte for byte, the file writeWorkbook makes from
        // the full model.
        ASSERT_EQ(written.size(), whole.size());
        EXPECT_TRUE(std::memcmp(written.data(), whole.data(), whole.size()) == 0);
        SpecTable back;
        readSpecFile(back, path("direct.xls"), ',');
        expectSameCells(t, back);
    }
}

TEST_F(SpecFilesTest, TooLargeTablesAreRefusedBeforeAnythingIsWritten)
{
    // Five refusals: one row too many (65537), a text of 32768 characters, 257 columns, and two
    // tables with too-long texts.
    SpecTable rows = sampleTable(',', xls::kMaxRows + 1);
    SpecTable text = sampleTable(',');
    text.setCell(Col::Note, 2, std::string(32768, 'x'));
    SpecTable wide = sampleTable(',');
    wide.setColCount(257);
    // The first text too long in the table's order is told.
    SpecTable late = sampleTable(',', 9000), early = sampleTable(',', 9000);
    late.setCell(Col::Note, 8000, std::string(40000, 'y'));
    early.setCell(Col::Note, 100, std::string(40000, 'y'));
    early.setCell(Col::Note, 8000, std::string(50000, 'y'));
    for (SpecTable* t : { &rows, &text, &wide, &late, &early }) {
        bool asked = false;
        // Records whether it was asked, then answers yes.
        Confirm ask = [&](std::string_view) { return asked = true; };
        EXPECT_THROW(writeSpecFile(*t, path("x.xls"), ',', ask), common::FileError);
        // The limits are checked before the overwrite question, and no file is created.
        EXPECT_FALSE(asked);
        EXPECT_FALSE(fs::exists(path("x.xls")));
    }
    try {
        writeSpecFile(rows, path("x.xls"), ',', yes);
    } catch (const common::FileError& e) {
        // The message gives both the row count and the path.
        EXPECT_NE(std::string(e.what()).find("65537 rows"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("x.xls"), std::string::npos) << e.what();
    }
    // Column 9 is Note; each message names the first too-long cell in row order.
    for (auto [t, cell] : { std::pair { &late, "(9, 8000)" }, std::pair { &early, "(9, 100)" } }) {
        try {
            writeSpecFile(*t, path("x.xls"), ',', yes);
            ADD_FAILURE() << "written";
        } catch (const common::FileError& e) {
            EXPECT_NE(std::string(e.what()).find(cell), std::string::npos)
                << e.what(); // the first in the table's order
        }
    }
}

TEST_F(SpecFilesTest, AnExistingFileIsReplacedOnlyAfterYes)
{
    const std::string p = path("kmd.xls");
    std::ofstream(p) << "old contents";
    std::string asked;
    Confirm answerNo = [&](std::string_view q) {
        asked = q;
        return false;
    };
    EXPECT_FALSE(writeSpecFile(sampleTable(','), p, ',', answerNo));
    // The exact question, with the path, that the user sees.
    EXPECT_EQ(asked, "File " + p + " already exists\nOk to overwrite ?");
    // A no keeps the old contents and makes writeSpecFile return false.
    EXPECT_EQ(contents(p), "old contents");
    EXPECT_TRUE(writeSpecFile(sampleTable(','), p, ',', yes));
    EXPECT_NE(contents(p), "old contents");
    // No temporary file is left behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
}

TEST_F(SpecFilesTest, AFailedSaveLeavesTheOldFileAsItWas)
{
    // The target is a folder that cannot be replaced by a file.
    fs::create_directories(dir / "taken.xls" / "inside");
    EXPECT_THROW(writeSpecFile(sampleTable(','), path("taken.xls"), ',', yes), common::FileError);
    EXPECT_TRUE(fs::is_directory(dir / "taken.xls" / "inside"));
    // A folder that does not exist.
    EXPECT_THROW(writeSpecFile(sampleTable(','), path("missing/kmd.xls"), ',', yes), common::FileError);
    // Only taken.xls remains, so neither failure left a file behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
}

TEST_F(SpecFilesTest, AFileThatCannotBeReadLeavesTheTableAsItWas)
{
    const std::string bad = path("bad.xls");
    std::ofstream(bad) << "not a workbook at all";
    SpecTable good = sampleTable(',');
    ASSERT_TRUE(writeSpecFile(good, path("good.xls"), ',', no));
    const std::string full = contents(path("good.xls"));
    // The first half of a valid file, so the read fails partway through.
    std::ofstream(path("cut.xls"), std::ios::binary) << full.substr(0, full.size() / 2);

    // Garbage, a truncated file and a missing file must each throw a FileError naming the path.
    for (const std::string& p : { bad, path("cut.xls"), path("absent.xls") }) {
        SpecTable t = sampleTable('.');
        SpecTable before = t;
        try {
            readSpecFile(t, p, '.');
            ADD_FAILURE() << "read " << p;
        } catch (const common::FileError& e) {
            EXPECT_NE(std::string(e.what()).find(p), std::string::npos) << e.what();
        }
        // The table, its width and its red fill all survive the failed read.
        expectSameCells(before, t);
        EXPECT_EQ(t.columnWidth(Col::Description), before.columnWidth(Col::Description));
        EXPECT_EQ(t.fill(Col::Description, 3), kRed);
    }
}

TEST_F(SpecFilesTest, ASheetMadeElsewhereFillsTheTableFromA1)
{
    // Two used rows: the row count stays, every cell is cleared first.
    xls::Workbook small;
    small.sheet.setText(0, 0, "Заглавие");
    small.sheet.setNumber(3, 1, 2.5);
    xls::writeWorkbookFile(path("small.xls"), small);
    SpecTable t = sampleTable(',', 10);
    // The sheet holds two rows, yet the table keeps its 10 rows. Its old cells, merges and fills
    // are cleared.
    readSpecFile(t, path("small.xls"), ',');
    EXPECT_EQ(t.rowCount(), 10);
    EXPECT_EQ(t.colCount(), 18); // never fewer than the table's columns
    EXPECT_EQ(t.cell(0, 0), "Заглавие");
    // The number 2.5 comes back with the comma decimal separator.
    EXPECT_EQ(t.cell(3, 1), "2,5");
    EXPECT_EQ(t.cell(Col::Description, 2), "");
    EXPECT_TRUE(t.merges().empty());
    EXPECT_EQ(t.fill(Col::Description, 3), kWhite);

    // More rows and columns: the table takes the sheet's size.
    xls::Workbook wide;
    wide.sheet.setText(20, 4, "далеч");
    xls::writeWorkbookFile(path("wide.xls"), wide);
    readSpecFile(t, path("wide.xls"), ',');
    // A cell at column 20 on row 4 gives 21 columns and 5 rows.
    EXPECT_EQ(t.rowCount(), 5);
    EXPECT_EQ(t.colCount(), 21);
    EXPECT_EQ(t.cell(20, 4), "далеч");
}

// A damaged or hostile file may hold merged ranges that overlap, some as
// large as the sheet: the table gets blocks that do not overlap, at once.
TEST_F(SpecFilesTest, OverlappingMergedRangesOfAFileBecomeSeparateBlocks)
{
    xls::Workbook wb;
    wb.sheet.setText(0, 0, "a");
    wb.sheet.addMerge({ 0, 1, 0, 1 });
    wb.sheet.addMerge({ 1, 2, 1, 2 }); // overlaps the first
    wb.sheet.addMerge({ 5, 6, 0, 0 });
    for (int i = 0; i < 3000; ++i)
        wb.sheet.addMerge({ i % 7, 65535 - i % 5, i % 3, 255 - i % 11 }); // near the whole sheet
    SpecTable t;
    readSpecWorkbook(t, xls::writeWorkbook(wb), ',');
    // Merges reaching row 65535 grow the table to 65536 rows.
    EXPECT_EQ(t.rowCount(), 65536);
    const auto& m = t.merges();
    // Checks every pair of blocks for overlap.
    for (size_t i = 0; i < m.size(); ++i)
        for (size_t j = i + 1; j < m.size(); ++j)
            ASSERT_FALSE(m[i].intersects(m[j]));
    // The block at A1 still ends on row 1, as in the first range added.
    EXPECT_TRUE(t.mergeAt(0, 0).has_value());
    EXPECT_EQ(t.mergeAt(0, 0)->lastRow(), 1);
}

// A text becomes a numeric cell exactly when the strict reading takes it,
// with the same double, whatever way the mapping reads it.
TEST(SpecFilesNumbers, CellsAreNumbersAsTheStrictReadingSays)
{
    // Hand-picked edge cases: signs, leading zeros, lone separators, exponents, spaces and values
    // beyond double precision.
    std::vector<std::string> texts
        = { "0", "-0", "-0,0", "007", "5,", ",5", "-,5", "1,2,3", "+5", " 5", "5 ", "1e5", "1,5E-3", "-", ",", "",
              "12a", "999999999999999", "9999999999999999", "0,000000000000001", "123456789012345678901",
              "-12345678901234,5", "0,1", "0,3", "2,675", "1,005", "57,3", "4503599627370497", "1.5", "1 000" };
    // A fixed seed makes the 5000 generated texts the same on every run.
    unsigned seed = 11;
    for (int i = 0; i < 5000; ++i) {
        seed = seed * 1664525u + 1013904223u;
        std::string t = (seed & 1) ? "-" : "";
        const int digits = 1 + static_cast<int>((seed >> 4) % 17);
        // point ranges from 0 to digits. A comma goes before digit point only when 0 < point <
        // digits, so point 0 or digits gives a plain integer. With digits 4 and point 2 the text
        // is like "12,34".
        const int point = static_cast<int>((seed >> 9) % (digits + 1));
        for (int d = 0; d < digits; ++d) {
            seed = seed * 1664525u + 1013904223u;
            if (d == point && d > 0)
                t.push_back(',');
            t.push_back(static_cast<char>('0' + (seed >> 16) % 10));
        }
        texts.push_back(t);
    }
    for (char sep : { ',', '.' }) {
        SpecTable t(18, static_cast<int>(texts.size()));
        for (size_t i = 0; i < texts.size(); ++i)
            t.setCell(0, static_cast<int>(i), texts[i]);
        xls::Workbook wb;
        writeTable(t, sep, wb.sheet);
        for (size_t i = 0; i < texts.size(); ++i) {
            const xls::Cell& cell = wb.sheet.cell(0, static_cast<int>(i));
            // The strict reading decides both whether the cell is a number and which double it
            // holds.
            const auto want = common::tryReadNumber(texts[i], sep);
            ASSERT_EQ(cell.kind == xls::CellKind::Number, want.has_value()) << '"' << texts[i] << "\" " << sep;
            if (want) {
                // Comparing bytes tells -0 from 0 and catches any last-bit difference.
                EXPECT_EQ(std::memcmp(&cell.number, &*want, sizeof(double)), 0)
                    << '"' << texts[i] << "\" " << sep << ": " << cell.number << " " << *want;
            }
        }
    }
}
