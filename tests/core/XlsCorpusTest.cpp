// Every workbook of the shared corpus reads as its MANIFEST says: the same
// first-sheet size and merged ranges as xlrd where xlrd opens a BIFF8 file,
// and a clean error (never a crash) for the others.
#include "spec/SpecFiles.h"
#include "spec/SpecTable.h"
#include "xls/BiffReader.h"
#include "xls/Workbook.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace kovanor::xls;

namespace {

// The corpus and its MANIFEST.md are taken from beside the source tree; tests skip when the
// manifest is absent.
const fs::path kCorpus = fs::path(KOVANOR_SOURCE_DIR) / ".." / "shared" / "xls-corpus";

// One manifest row: file name, BIFF version, whether the file is malformed, and whether xlrd opens
// it. The sizes and merge count stay -1 unless the file opens.
struct Entry {
    std::string file, biff, malformed, opens;
    int nrows = -1, ncols = -1, merged = -1;
};

// Splits a Markdown table row at '|', skipping the leading '|' and trimming spaces. Text after the
// last '|' is dropped, so "| a.xls | BIFF8 |" gives {"a.xls", "BIFF8"}.
std::vector<std::string> splitRow(const std::string& line)
{
    std::vector<std::string> cells;
    std::string cell;
    for (size_t i = 1; i < line.size(); ++i) {
        if (line[i] == '|') {
            while (!cell.empty() && cell.back() == ' ')
                cell.pop_back();
            while (!cell.empty() && cell.front() == ' ')
                cell.erase(0, 1);
            cells.push_back(cell);
            cell.clear();
        } else {
            cell.push_back(line[i]);
        }
    }
    return cells;
}

std::vector<Entry> manifest()
{
    std::vector<Entry> out;
    std::ifstream in(kCorpus / "MANIFEST.md");
    std::string line;
    while (std::getline(in, line)) {
        // Only rows naming an .xls file are entries; headers and separator rows fail this test.
        if (line.rfind("| ", 0) != 0 || line.find(".xls |") == std::string::npos)
            continue;
        auto c = splitRow(line);
        // A row with fewer than twelve cells is skipped, so the indexes below stay in range.
        if (c.size() < 12)
            continue;
        // The file, biff, malformed and opens fields come from cells 0, 4, 6 and 7.
        Entry e { c[0], c[4], c[6], c[7] };
        if (e.opens == "yes") {
            // The counts are parsed only for files that open; for the others the cells need not
            // hold numbers.
            e.nrows = std::stoi(c[8]);
            e.ncols = std::stoi(c[9]);
            e.merged = std::stoi(c[10]);
        }
        out.push_back(e);
    }
    return out;
}

std::vector<std::uint8_t> bytesOf(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    // The whole file as bytes; a file that cannot be opened gives an empty vector.
    return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
}

} // namespace

TEST(XlsCorpus, EveryFileReadsAsTheManifestSays)
{
    if (!fs::exists(kCorpus / "MANIFEST.md"))
        GTEST_SKIP() << "no corpus beside the repository";
    auto entries = manifest();
    // A manifest that yields 70 or fewer entries fails the test, so a damaged manifest cannot pass
    // as a short one.
    ASSERT_GT(entries.size(), 70u);
    int read = 0, refused = 0;
    for (const auto& e : entries) {
        SCOPED_TRACE(e.file);
        auto bytes = bytesOf(kCorpus / e.file);
        ASSERT_FALSE(bytes.empty());
        // Only well-formed BIFF8 files must be read; every other file must be refused, or may be
        // read if it is marked malformed.
        const bool ours = e.biff == "BIFF8" && e.malformed == "no";
        try {
            Workbook wb = readWorkbook(bytes);
            // A damaged file may still be readable (xlrd is stricter about
            // streams that share sectors); an older format never is.
            ASSERT_TRUE(ours || e.malformed == "yes") << "read a file that should be refused";
            if (!ours)
                continue;
            EXPECT_EQ(wb.sheet.rowCount(), e.nrows);
            EXPECT_EQ(wb.sheet.colCount(), e.ncols);
            EXPECT_EQ(static_cast<int>(wb.sheet.merges().size()), e.merged);
            // Every cell's shown text is built and discarded, only to run the formatting code over
            // the whole sheet.
            for (int r = 0; r < wb.sheet.rowCount(); ++r)
                for (int c = 0; c < wb.sheet.colCount(); ++c)
                    (void)wb.sheet.shownText(c, r, ',');
            ++read;
        } catch (const FormatError& err) {
            EXPECT_FALSE(ours) << "refused: " << err.what();
            EXPECT_NE(std::string(err.what()), "");
            ++refused;
        }
    }
    // Lower bounds on both counts, so a corpus that stops reading or stops refusing files does not
    // pass unnoticed.
    EXPECT_GT(read, 50);
    EXPECT_GT(refused, 10);
}

// "Четене" reads a file straight into the table; the workbook model is the
// reference: every file gives the texts the model shows, or the same
// refusal, and a refused file leaves the table as it was.
TEST(XlsCorpus, TheTableReadsEveryFileAsTheWorkbookModelDoes)
{
    if (!fs::exists(kCorpus / "MANIFEST.md"))
        GTEST_SKIP() << "no corpus beside the repository";
    using kovanor::spec::SpecTable;
    for (const auto& e : manifest()) {
        SCOPED_TRACE(e.file);
        const auto bytes = bytesOf(kCorpus / e.file);
        SpecTable direct;
        // A marker cell that a refused read must leave untouched.
        direct.setCell(3, 2, "kept");
        std::optional<Workbook> model;
        try {
            model = readWorkbook(bytes);
        } catch (const FormatError&) {
        }
        try {
            kovanor::spec::readSpecWorkbook(direct, bytes, ',');
            ASSERT_TRUE(model.has_value());
        } catch (const FormatError&) {
            ASSERT_FALSE(model.has_value());
            EXPECT_EQ(direct.cell(3, 2), "kept");
            EXPECT_EQ(direct.rowCount(), 3);
            continue;
        }
        const kovanor::xls::Sheet& sheet = model->sheet;
        // Row counts are compared only for sheets with more than two rows.
        if (sheet.rowCount() > 2) {
            ASSERT_EQ(direct.rowCount(), sheet.rowCount());
        }
        // The table has at least 18 columns, or as many as the sheet has if that is more.
        ASSERT_EQ(direct.colCount(), std::max(sheet.colCount(), 18));
        // The table may keep fewer merges than the sheet, but each one it keeps must be one of the
        // sheet's ranges.
        EXPECT_LE(direct.merges().size(), sheet.merges().size());
        for (const auto& m : direct.merges())
            EXPECT_NE(std::find(sheet.merges().begin(), sheet.merges().end(),
                          kovanor::xls::Range { m.row, m.lastRow(), m.col, m.lastCol() }),
                sheet.merges().end());
        for (int r = 0; r < direct.rowCount(); ++r) {
            const int twips = sheet.rowHeight(r);
            // A height of zero means the file stores none for that row, so nothing is compared.
            if (twips > 0) {
                ASSERT_EQ(direct.rowHeight(r), kovanor::xls::pixelsFromTwips(twips)) << "row " << r;
            }
            for (int c = 0; c < direct.colCount(); ++c)
                ASSERT_EQ(direct.cell(c, r), sheet.shownText(c, r, ',')) << "cell " << c << ", " << r;
        }
        for (int c = 0; c < direct.colCount(); ++c) {
            const std::uint16_t width = sheet.column(c).width;
            // A column without a stored width is expected at 64 pixels.
            EXPECT_EQ(direct.columnWidth(c), width ? kovanor::xls::pixelsFromWidth(width) : 64) << "column " << c;
        }
    }
}

// ---------------------------------------------------------------------------
// Every cell's shown text against LibreOffice's rendering of the same file
// (tests/core/corpus-expected, made by scripts/xls-corpus-expected).

namespace {

const fs::path kExpected = fs::path(KOVANOR_SOURCE_DIR) / "tests" / "core" / "corpus-expected";

// The rows of a CSV file as LibreOffice writes it: ',' between fields,
// '"' around fields that need it, '""' for a quote, line breaks inside
// quoted fields.
std::vector<std::vector<std::string>> readCsv(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    const std::string s { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
    // Starts with one open row; each line break closes a row and opens the next.
    std::vector<std::vector<std::string>> rows(1);
    std::string field;
    bool quoted = false;
    for (size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        if (quoted) {
            // Inside quotes, a doubled quote gives one quote character.
            if (c == '"' && i + 1 < s.size() && s[i + 1] == '"') {
                field += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            rows.back().push_back(std::move(field));
            field.clear();
        } else if (c == '\n' || c == '\r') {
            // CR LF counts as a single line break.
            if (c == '\r' && i + 1 < s.size() && s[i + 1] == '\n')
                ++i;
            rows.back().push_back(std::move(field));
            field.clear();
            rows.emplace_back();
        } else {
            field += c;
        }
    }
    // A last field without a line break after it is kept. A file ending in a line break leaves an
    // empty row, which is removed: "a,b\n" gives one row, {"a", "b"}.
    if (!field.empty() || !rows.back().empty())
        rows.back().push_back(std::move(field));
    if (rows.back().empty())
        rows.pop_back();
    return rows;
}

// Where our text differs from LibreOffice's on purpose. Each rule names
// the difference and why we keep it; a difference that no rule explains
// fails the test.
struct Deliberate {
    // name must match the string explain returns; why is for the reader only.
    const char* name;
    const char* why;
};

// The last test fails on any rule counted that is not listed here.
const Deliberate kDeliberate[] = {
    { "thousands", "numbers are shown without thousands separators, so that the text reads back as the number" },
    { "short date",
        "the locale's short date (formats 14 and 22) is day.month.year, as our users' locale has it; "
        "LibreOffice converts with en-US, month/day/year" },
    { "general digits",
        "the General format gives the program's number text, up to 15 significant digits; "
        "LibreOffice rounds to fewer for its column widths" },
    { "fraction", "fraction formats (# ?/?) show the number in General, which reads back as the number" },
    { "truth value", "a formula's truth value shows TRUE or FALSE as Excel does; LibreOffice shows 1 or 0" },
    { "text padding", "a text cell shows its text as it is: the text section's padding (_( @_)) is not added" },
    { "parentheses", "accounting negatives (1234) show as -1234, a number the calculation reads" },
    { "literal inside digits",
        "a literal between digit places (00000\\-00000) is not put in: the text stays the "
        "number" },
    { "east asian built-in",
        "formats 27 to 36 and 50 to 58 are built into East Asian versions of Excel and their "
        "code is not in the file: the number shows in General" },
    { "rounding",
        "a number half way between two shown values rounds away from zero from its 15 significant "
        "digits, as Excel does; LibreOffice rounds the binary value" },
    { "recalculated", "LibreOffice recalculates these files' formulas on load; we show the result the file holds" },
};

// Files whose formulas LibreOffice recalculates on load (their cached
// results differ from what LibreOffice computes, or use its own syntax).
// xlwt writes formulas without a result at all.
const char* const kRecalculated[]
    = { "gnumeric__address.xls", "gnumeric__yalta2008.xls", "poi__29982.xls", "xlwt__less_simple.xls" };

// Single cells, each with its reason.
struct CellException {
    // One cell of one corpus file that differs for the given rule.
    const char* file;
    int row, col; // as the spreadsheet counts, from 1
    const char* rule;
};
const CellException kCells[] = {
    // 102.305 is 102.30500000000000682 in binary: Excel and we show 102.31,
    // LibreOffice 102.30.
    { "calamine__optional_records.xls", 39, 13, "rounding" },
};

// Drops ',', ' ', '$' and '%', then requires strtod to use every remaining character. "$1,234.5"
// gives 1234.5, "12%" gives 12, and a text with nothing left gives false.
bool parseNumber(std::string t, double& v)
{
    std::string plain;
    for (char c : t)
        if (c != ',' && c != ' ' && c != '$' && c != '%')
            plain += c;
    if (plain.empty())
        return false;
    char* end = nullptr;
    v = std::strtod(plain.c_str(), &end);
    return end && *end == '\0';
}

// Drops ',' between digits.
std::string withoutThousands(const std::string& t)
{
    // "1,234,567" becomes "1234567"; a ',' with no digit on either side, as in "a, b", is kept.
    std::string out;
    for (size_t i = 0; i < t.size(); ++i)
        if (!(t[i] == ',' && i > 0 && i + 1 < t.size() && std::isdigit(static_cast<unsigned char>(t[i - 1]))
                && std::isdigit(static_cast<unsigned char>(t[i + 1]))))
            out += t[i];
    return out;
}

std::string trimmed(const std::string& t)
{
    // Only spaces are trimmed; an all-space text gives "".
    const size_t a = t.find_first_not_of(' ');
    if (a == std::string::npos)
        return "";
    return t.substr(a, t.find_last_not_of(' ') - a + 1);
}

// The rule that explains a difference, or nullptr.
const char* explain(
    const std::string& file, const Sheet& s, int c, int r, const std::string& want, const std::string& got)
{
    // Listed files are explained whole before any cell is looked at.
    for (const char* f : kRecalculated)
        if (file == f)
            return "recalculated";
    // Exceptions count rows and columns from 1, the indexes here from 0.
    for (const auto& x : kCells)
        if (file == x.file && r + 1 == x.row && c + 1 == x.col)
            return x.rule;
    // A cell outside the sheet has no kind, and its difference stays unexplained.
    const Cell* cell = r < s.rowCount() && c < s.colCount() ? &s.cell(c, r) : nullptr;
    // For text cells only the truth-value and padding rules apply.
    if (cell && cell->kind == CellKind::Text) {
        if ((got == "TRUE" && want == "1") || (got == "FALSE" && want == "0"))
            return "truth value";
        if (trimmed(want) == trimmed(got))
            return "text padding";
        return nullptr;
    }
    if (!cell || cell->kind != CellKind::Number)
        return nullptr;
    // The number format comes from the cell's style.
    const std::uint16_t id = s.styles()[cell->style].formatId;
    const std::string code = s.formatCode(id);
    if (id == 14 || id == 22)
        return "short date";
    // These ids count as East Asian built-ins only when the file defines no code of its own for
    // them.
    if (((id >= 27 && id <= 36) || (id >= 50 && id <= 58)) && !s.formats().count(id))
        return "east asian built-in";
    std::string w = withoutThousands(want);
    if (w == got)
        return "thousands";
    // "(1234)" in LibreOffice's text against "-1234" in ours.
    if (w.size() >= 3 && w.front() == '(' && trimmed(w).back() == ')'
        && "-" + w.substr(1, trimmed(w).size() - 2) == trimmed(got))
        return "parentheses";
    if (code.find('/') != std::string::npos && code.find('?') != std::string::npos)
        return "fraction";
    // The C++ literal holds the four characters 0\-0.
    if (code.find("0\\-0") != std::string::npos)
        return "literal inside digits";
    double a = 0, b = 0;
    // Numbers that agree within a relative 1e-9, and within 1e-9 absolute when below 1, differ
    // only in digits shown. For example, "0.3333333333" against "0.333333333333333" passes.
    if (parseNumber(want, a) && parseNumber(got, b) && std::fabs(a - b) <= 1e-9 * std::max(1.0, std::fabs(a)))
        return "general digits";
    return nullptr;
}

} // namespace

TEST(XlsCorpus, EveryCellShowsAsLibreOfficeShowsIt)
{
    if (!fs::exists(kCorpus / "MANIFEST.md"))
        GTEST_SKIP() << "no corpus beside the repository";
    long compared = 0, equal = 0, files = 0;
    std::map<std::string, long> deliberate;
    // Only well-formed BIFF8 files that have an expected CSV are compared.
    for (const auto& e : manifest()) {
        if (e.biff != "BIFF8" || e.malformed != "no")
            continue;
        const fs::path expectedFile = kExpected / (e.file + ".csv");
        if (!fs::exists(expectedFile))
            continue;
        SCOPED_TRACE(e.file);
        ++files;
        const Workbook wb = readWorkbook(bytesOf(kCorpus / e.file));
        const Sheet& s = wb.sheet;
        const auto expected = readCsv(expectedFile);
        // Rows and columns span both sides, so a cell present on only one side is compared against
        // "".
        const int rows = std::max<int>(s.rowCount(), static_cast<int>(expected.size()));
        int cols = s.colCount();
        for (const auto& row : expected)
            cols = std::max<int>(cols, static_cast<int>(row.size()));
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c) {
                const bool inCsv = r < static_cast<int>(expected.size()) && c < static_cast<int>(expected[r].size());
                const std::string want = inCsv ? expected[r][c] : "";
                const std::string got = r < s.rowCount() && c < s.colCount() ? s.shownText(c, r, '.') : "";
                ++compared;
                if (want == got) {
                    ++equal;
                    continue;
                }
                // Unexplained differences fail; explained ones are counted per rule.
                const char* rule = explain(e.file, s, c, r, want, got);
                if (!rule) {
                    ADD_FAILURE() << "row " << r + 1 << ", column " << c + 1 << ": LibreOffice shows \"" << want
                                  << "\", we show \"" << got << "\"";
                    continue;
                }
                ++deliberate[rule];
                // Setting KOVANOR_CORPUS_VERBOSE prints each explained difference.
                if (std::getenv("KOVANOR_CORPUS_VERBOSE"))
                    std::cout << e.file << " R" << r + 1 << "C" << c + 1 << " " << rule << ": \"" << want << "\" / \""
                              << got << "\"\n";
            }
    }
    std::cout << "[ figures  ] " << files << " files, " << compared << " cells compared, " << equal << " shown alike";
    for (const auto& [rule, count] : deliberate)
        std::cout << "; " << rule << ": " << count;
    std::cout << "\n";
    EXPECT_GT(files, 50);
    // Every rule that explained a difference must be listed in kDeliberate, including rules given
    // in kCells.
    for (const auto& [rule, count] : deliberate) {
        bool listed = false;
        for (const auto& d : kDeliberate)
            listed = listed || rule == d.name;
        EXPECT_TRUE(listed) << rule;
    }
}
