// kovanor-cli through the built binary: each command, its errors and exit
// statuses, on small workbooks made here with the core.
#include "CliRun.h"

#include "spec/Calculation.h"
#include "spec/Columns.h"
#include "spec/Headers.h"
#include "spec/SpecFiles.h"
#include "spec/SpecTable.h"
#include "xls/XlsFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

using namespace kovanor;
using namespace kovanor::clitest;
using spec::Col::Count, spec::Col::Description, spec::Col::Kind, spec::Col::Total, spec::Col::PaintTotal;

namespace {

using Cells = std::map<int, std::string>;

// Each test gets a fresh temporary folder as the program's current folder, so relative names such
// as "kmd.xls" and the default catalogue files resolve inside it.
class Cli : public ::testing::Test {
protected:
    void SetUp() override { dir = makeTempDir(); }
    void TearDown() override { std::filesystem::remove_all(dir); }

    std::string path(const std::string& name) const { return dir + "/" + name; }
    CliResult cli(const std::vector<std::string>& args) const { return runCli(dir, args); }

    // A specification with the headers, the given item rows and a blank
    // totals row, saved under `name`.
    void writeSpec(const std::string& name, const std::vector<Cells>& rows) const
    {
        spec::SpecTable table;
        spec::initialiseTable(table);
        // Items start at kFirstItemRow and one blank row is added for the totals. With the three
        // kItems this gives six rows: items in rows 2 to 4 and totals in row 5.
        table.setRowCount(spec::kFirstItemRow + static_cast<int>(rows.size()) + 1);
        for (size_t i = 0; i < rows.size(); ++i)
            for (const auto& [col, text] : rows[i])
                table.setCell(col, spec::kFirstItemRow + static_cast<int>(i), text);
        spec::writeSpecFile(table, path(name), '.', [](std::string_view) { return true; });
    }

    // `sep` is the decimal separator used to read the file's numbers, so a file written with
    // commas must be read back with ','.
    spec::SpecTable readSpec(const std::string& name, char sep = '.') const
    {
        spec::SpecTable table;
        spec::readSpecFile(table, path(name), sep);
        return table;
    }

    // A first sheet of text cells, for the catalogue and the anchors list.
    void writeSheet(const std::string& name, const std::map<std::pair<int, int>, std::string>& cells) const
    {
        xls::Workbook wb;
        for (const auto& [at, text] : cells)
            wb.sheet.setText(at.first, at.second, text);
        xls::writeWorkbookFile(path(name), wb);
    }

    std::string dir;
};

// One item of each kind (plate, profile, pieces), which between them exercise the geometry, the
// per-metre and the per-piece calculations.
const std::vector<Cells> kItems = {
    { { Kind, "Plate" }, { spec::Col::HeightOrDesignation, "10" }, { spec::Col::Width, "100" },
        { spec::Col::Length, "200" }, { Count, "1" } },
    { { Kind, "Profile" }, { spec::Col::HeightOrDesignation, "HEA 200" }, { spec::Col::PerUnit, "42.3" },
        { spec::Col::Paint, "1.14" }, { spec::Col::Length, "6000" }, { Count, "2" }, { spec::Col::Material, "S235" } },
    { { Kind, "Pieces" }, { spec::Col::HeightOrDesignation, "M12" }, { spec::Col::PerUnit, "0.125" }, { Count, "1" },
        { spec::Col::Material, "S235" } },
};

TEST_F(Cli, CalcWritesWhatTheCoreCalculationWrites)
{
    writeSpec("kmd.xls", kItems);
    // The expectation comes from the same core calculation run in process on the same file, so the
    // CLI must match it cell for cell.
    spec::SpecTable expected = readSpec("kmd.xls");
    spec::calculate(expected, spec::Language::EN, '.');

    const CliResult run = cli({ "calc", "kmd.xls", "-o", "out.xls", "--lang", "en", "--decimal-separator", "." });
    ASSERT_EQ(run.status, 0) << run.err;
    const spec::SpecTable got = readSpec("out.xls");
    ASSERT_EQ(got.rowCount(), expected.rowCount());
    for (int r = 0; r < got.rowCount(); ++r)
        for (int c = 0; c < spec::kColumnCount; ++c)
            EXPECT_EQ(got.cell(c, r), expected.cell(c, r)) << "cell " << c << "," << r;
    EXPECT_EQ(got.cell(Description, 2), "Plate 10 x 100 x 200 mm");
    // The profile weighs 42.3 per metre over 6000 mm, times 2 pieces: 42.3 × 6 × 2 = 507.6.
    EXPECT_EQ(got.cell(Total, 3), "507.6");
    // The pieces row is 0.125 × 1, which rounds to two places as 0.12.
    EXPECT_EQ(got.cell(Total, 4), "0.12"); // ties to even
    // The totals row sums the three items: 1.57 + 507.6 + 0.12 = 509.29.
    EXPECT_EQ(got.cell(Total, 5), "509.29");
    // Without -o the file itself is rewritten; with a comma the numbers too.
    ASSERT_EQ(cli({ "calc", "kmd.xls", "--decimal-separator", "," }).status, 0);
    EXPECT_EQ(readSpec("kmd.xls", ',').cell(Total, 5), "509,29");
    // The second run has no --lang, and the description is redone in Bulgarian, so the default
    // language is Bulgarian.
    EXPECT_EQ(readSpec("kmd.xls", ',').cell(Description, 2), "Планка 10 x 100 x 200 mm");
}

TEST_F(Cli, CalcNamesTheCellOfAConversionErrorAndWritesNothing)
{
    std::vector<Cells> rows = kItems;
    // The length of the profile (item row 3) is made non-numeric to force a conversion error.
    rows[1][spec::Col::Length] = "6 m";
    writeSpec("kmd.xls", rows);
    const std::string before = readFileBytes(path("kmd.xls"));
    for (const std::vector<std::string>& args :
        { std::vector<std::string> { "calc", "kmd.xls" }, { "calc", "kmd.xls", "-o", "out.xls" } }) {
        const CliResult run = cli(args);
        EXPECT_EQ(run.status, 1);
        // The message gives the zero-based row and column and the sheet's own cell name: row 3 is
        // spreadsheet row 4 and column 14 is letter O.
        EXPECT_NE(run.err.find("kmd.xls: row 3, column 14 (cell O4): '6 m' is not a valid floating point value"),
            std::string::npos)
            << run.err;
    }
    // Neither the in-place run nor the -o run may write anything when the calculation fails.
    EXPECT_EQ(readFileBytes(path("kmd.xls")), before);
    EXPECT_FALSE(std::filesystem::exists(path("out.xls")));
}

TEST_F(Cli, AddComputesEachItemFromItsKeysIntoANewTable)
{
    struct Case {
        std::vector<std::string> args;
        std::string description;
        std::string kind;
    } cases[] = {
        { { "plate" }, "", "Plate" },
        { { "box", "b=120", "h=240", "t=8" }, "Кутия 120x240x8mm", "Custom1" },
        { { "box", "solid=1", "b=50", "h=60" }, "Плътно 50x60", "Custom1" },
        { { "t2", "b1=410", "t1=21", "b2=420", "t2=22", "hw=360", "tw=18" }, "2T сечение 410/21,420/22,360/18",
            "Custom3" },
        { { "pipe", "d=219", "t=7" }, "Тръба D=219mm/t=7mm", "Custom1" },
        { { "cyl2", "D=500", "d=100", "h=12" }, "Фланец D=500mm/отвор=100mm/t=12mm", "Custom" },
        { { "tplate", "b=110", "h=210", "t=11", "a1=51", "b1=71" }, "Ребро 110/210,изрязване 51/71,t=11mm", "Custom2" },
        { { "cone", "r=210", "R=410", "h=510", "t=9" }, "Конус,R=410/r=210/h=510/t=9", "Custom4" },
        { { "pyramid", "b1=401", "b2=402", "a1=801", "a2=802", "h=501", "t=8" }, "Призма 801/802,401/402,h=501/t=8",
            "Custom5" },
        { { "anchor", "text=Химичен анкер M12" }, "Химичен анкер M12", "Anchors" },
        { { "resin", "pcs=10" }, "Смола Hilti HY RE 200 - 1400000 mm3", "" },
    };
    // Every case appends to the same kmd.xls, which does not exist before the first add, so case i
    // lands in row kFirstItemRow + i.
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].args[0]);
        std::vector<std::string> args { "add", "kmd.xls" };
        args.insert(args.end(), cases[i].args.begin(), cases[i].args.end());
        const CliResult run = cli(args);
        ASSERT_EQ(run.status, 0) << run.err;
        const spec::SpecTable t = readSpec("kmd.xls");
        const int row = spec::kFirstItemRow + static_cast<int>(i);
        // Each add grows the table by exactly one row and keeps a blank last row after the new
        // item.
        ASSERT_EQ(t.rowCount(), row + 2); // the item, then a blank last row
        EXPECT_EQ(t.cell(Description, row), cases[i].description);
        EXPECT_EQ(t.cell(Kind, row), cases[i].kind);
        for (int c = 0; c < spec::kColumnCount; ++c)
            EXPECT_EQ(t.cell(c, row + 1), "");
    }
    const spec::SpecTable t = readSpec("kmd.xls");
    // A table started without --lang gets Bulgarian headers.
    EXPECT_EQ(t.cell(0, 0), "Елем.");
    // Row 12 is kFirstItemRow + 10, the resin case, whose count is derived from the anchors before
    // it.
    EXPECT_EQ(t.cell(Count, 12), "0.62"); // 10 anchors of 86248.4 mm3 in packages of 1400000
}

TEST_F(Cli, AddStartsATableInTheChosenLanguageAndRefusesAnOccupiedLastRow)
{
    ASSERT_EQ(cli({ "add", "new.xls", "plate", "--lang", "en" }).status, 0);
    // With --lang en the new table's headers are English.
    EXPECT_EQ(readSpec("new.xls").cell(0, 0), "Elem.");

    // The plate checks the kind; a calculator the description.
    writeSpec("kmd.xls", {});
    // With no items, row 2 is both the first item row and the last row, so filling its kind makes
    // that last row occupied.
    spec::SpecTable t = readSpec("kmd.xls");
    t.setCell(Kind, 2, "Profile");
    t.setCell(Description, 2, "");
    spec::writeSpecFile(t, path("kmd.xls"), '.', [](std::string_view) { return true; });
    const std::string before = readFileBytes(path("kmd.xls"));
    const CliResult plate = cli({ "add", "kmd.xls", "plate" });
    EXPECT_EQ(plate.status, 1);
    // The refusal names the occupied cell: row 2, column 11 is spreadsheet cell L3.
    EXPECT_NE(plate.err.find("kmd.xls: the last row is not blank: row 2, column 11 (cell L3) holds 'Profile'"),
        std::string::npos)
        << plate.err;
    // A refused add leaves the file byte for byte as it was.
    EXPECT_EQ(readFileBytes(path("kmd.xls")), before);
    ASSERT_EQ(cli({ "add", "kmd.xls", "pipe" }).status, 0);
    // The pipe without keys fills row 2 with the default diameter 200 and wall 6.
    EXPECT_EQ(readSpec("kmd.xls").cell(Description, 2), "Тръба D=200mm/t=6mm");
}

TEST_F(Cli, AddAfterCalcDoesNotCountTheOldTotalsAgain)
{
    // The resin writes only its description and count, so the totals that
    // the first calc left in the last row would stay in its row.
    writeSpec("kmd.xls", { kItems[0] });
    ASSERT_EQ(cli({ "calc", "kmd.xls" }).status, 0);
    // With a single plate the totals land in row 3, the last row.
    EXPECT_EQ(readSpec("kmd.xls").cell(Total, 3), "1.57");
    ASSERT_EQ(cli({ "add", "kmd.xls", "resin" }).status, 0);
    ASSERT_EQ(cli({ "calc", "kmd.xls" }).status, 0);
    const spec::SpecTable t = readSpec("kmd.xls");
    EXPECT_EQ(t.cell(Description, 3), "Смола Hilti HY RE 200 - 1400000 mm3");
    // The resin was added into row 3, so the second calc must clear row 3's old total rather than
    // add it again.
    EXPECT_EQ(t.cell(Total, 3), "");
    // The totals move to row 4 and still hold only the plate's 1.57.
    EXPECT_EQ(t.cell(Total, 4), "1.57");
    EXPECT_EQ(t.cell(PaintTotal, 4), "0.04");
}

TEST_F(Cli, AddSectionTakesTheCatalogueRowOfTheFamily)
{
    // "M16" in the bolts' and the nuts' blocks: the family decides.
    writeSheet("kovanor-data.xls",
        { { { 0, 11 }, "M16" }, { { 1, 11 }, "1.58" }, { { 0, 22 }, "M16" }, { { 1, 22 }, "0.034" },
            { { 0, 44 }, "HEA 100" }, { { 1, 44 }, "16.7" }, { { 2, 44 }, "0.5" }, { { 0, 45 }, "HEA 120" },
            { { 1, 45 }, "n/a" }, { { 0, 900 }, "C25/30" } });
    ASSERT_EQ(cli({ "add", "kmd.xls", "section", "family=HEA", "designation=HEA 100", "x2=1" }).status, 0);
    ASSERT_EQ(cli({ "add", "kmd.xls", "section", "family=Гайки", "designation=M16" }).status, 0);
    const spec::SpecTable t = readSpec("kmd.xls");
    // With x2=1 the catalogue's 16.7 and 0.5 appear as 33.4 and 1, the count is 2 and the length
    // defaults to 1000.
    const std::map<int, std::string> hea { { Kind, "Profile" }, { spec::Col::Unit, "mm" },
        { spec::Col::Note, "2T HE EN 53-62" }, { spec::Col::Material, "S235" },
        { spec::Col::HeightOrDesignation, "HEA 100" }, { spec::Col::PerUnit, "33.4" }, { spec::Col::Paint, "1" },
        { Count, "2" }, { spec::Col::Length, "1000" } };
    for (const auto& [col, text] : hea)
        EXPECT_EQ(t.cell(col, 2), text) << col;
    // The nuts' family picks row 22 (0.034), not the bolts' row 11 (1.58).
    EXPECT_EQ(t.cell(spec::Col::PerUnit, 3), "0.034");
    EXPECT_EQ(t.cell(Kind, 3), "Pieces");
    // A per-piece item gets no length.
    EXPECT_EQ(t.cell(spec::Col::Length, 3), "");

    struct Case {
        std::vector<std::string> keys;
        int status;
        const char* message;
    } errors[] = {
        { { "family=HEA", "designation=HEA 999" }, 1, "no designation 'HEA 999' in the rows of family HEA" },
        { { "family=HEB", "designation=HEA 100" }, 1, "no designation 'HEA 100' in the rows of family HEB" },
        { { "family=HEA", "designation=HEA 120", "x2=1" }, 1, "row 45, column 1 (cell B46): 'n/a' is not a valid" },
        { { "family=XYZ" }, 2, "key 'family': 'XYZ' is none of" },
        { { "x2=2" }, 2, "key 'x2': '2' is neither 0 nor 1" },
    };
    for (const Case& c : errors) {
        std::vector<std::string> args { "add", "kmd.xls", "section" };
        args.insert(args.end(), c.keys.begin(), c.keys.end());
        const CliResult run = cli(args);
        EXPECT_EQ(run.status, c.status) << c.message;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    }
    // A named catalogue that does not exist is a data error naming the file.
    const CliResult missing = cli({ "add", "kmd.xls", "section", "--catalogue", "none.xls" });
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("none.xls"), std::string::npos) << missing.err;
}

TEST_F(Cli, AddAnchorDefaultsToTheFirstAnchorOfTheList)
{
    // The anchors list is read from its default name in the current folder, one text per row in
    // column 0.
    writeSheet("kovanor-anchors.xls", { { { 0, 0 }, "Клинов анкер M10x90" }, { { 0, 1 }, "Химичен анкер M12" } });
    // Without a text key the anchor takes the list's first row.
    ASSERT_EQ(cli({ "add", "kmd.xls", "anchor" }).status, 0);
    EXPECT_EQ(readSpec("kmd.xls").cell(Description, 2), "Клинов анкер M10x90");
}

TEST_F(Cli, UsageErrorsExitWithTwoAndNameTheArgument)
{
    writeSpec("kmd.xls", kItems);
    struct Case {
        std::vector<std::string> args;
        const char* message;
    } cases[] = {
        { {}, "no command given" },
        { { "frobnicate" }, "unknown command 'frobnicate'" },
        { { "calc" }, "calc: SPEC.xls is missing" },
        { { "calc", "kmd.xls", "--frob" }, "unknown option '--frob'" },
        { { "calc", "kmd.xls", "-o" }, "option '-o' needs a value" },
        { { "calc", "kmd.xls", "--lang", "de" }, "'de' is neither bg nor en" },
        { { "calc", "kmd.xls", "--decimal-separator", ";" }, "';' is neither '.' nor ','" },
        { { "add", "kmd.xls" }, "ITEM is missing" },
        { { "add", "kmd.xls", "bogus" }, "unknown item 'bogus'" },
        { { "add", "kmd.xls", "box", "q=1" }, "item 'box' has no key 'q'; its keys: b h t gama solid" },
        { { "add", "kmd.xls", "box", "b" }, "'b' is not KEY=VALUE" },
        { { "add", "kmd.xls", "box", "b=1", "b=2" }, "key 'b' given twice" },
        { { "add", "kmd.xls", "box", "solid=yes" }, "key 'solid': 'yes' is neither 0 nor 1" },
        { { "export", "kmd.xls" }, "export: -o OUT.xls is missing" },
        { { "dump", "kmd.xls", "--format", "xml" }, "'xml' is neither tsv nor csv" },
    };
    // Every argument error exits with 2 and names the offending word, the missing argument or the
    // allowed values.
    for (const Case& c : cases) {
        const CliResult run = cli(c.args);
        EXPECT_EQ(run.status, 2) << c.message;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    }
    // Every command's --help exits with 0 and prints its usage to standard output, not to standard
    // error.
    for (const std::string command : { "calc", "add", "export", "dump", "summary" }) {
        const CliResult help = cli({ command, "--help" });
        EXPECT_EQ(help.status, 0);
        EXPECT_NE(help.out.find("Usage: kovanor-cli " + command), std::string::npos);
    }
    // The top-level help documents the exit statuses that these tests check.
    EXPECT_NE(cli({ "--help" }).out.find("Exit status"), std::string::npos);
}

TEST_F(Cli, DataErrorsExitWithOneAndNameTheFileOrKey)
{
    // A text file named .xls must be rejected by the reader as a data error.
    std::ofstream(path("junk.xls")) << "this is not a workbook";
    struct Case {
        std::vector<std::string> args;
        const char* message;
    } cases[] = {
        { { "add", "kmd.xls", "box", "b=12x" }, "add box, key 'b': '12x' is not a valid floating point value" },
        { { "add", "kmd.xls", "t2", "tw=1,5" }, "add t2, key 'tw': '1,5' is not a valid floating point value" },
        { { "add", "kmd.xls", "resin", "pcs=many" }, "add resin, key 'pcs': 'many' is not a valid" },
        { { "calc", "missing.xls" }, "missing.xls" },
        { { "dump", "junk.xls" }, "junk.xls" },
        { { "summary", "junk.xls" }, "junk.xls" },
        { { "add", "junk.xls", "plate" }, "junk.xls" },
    };
    for (const Case& c : cases) {
        const CliResult run = cli(c.args);
        EXPECT_EQ(run.status, 1) << c.message;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    }
    // None of the failed adds, including the bad keys, may create kmd.xls.
    EXPECT_FALSE(std::filesystem::exists(path("kmd.xls")));
}

TEST_F(Cli, AFailedWriteLeavesTheOldFile)
{
    writeSpec("kmd.xls", kItems);
    // A folder that is a file: no temporary file can be made beside the target.
    std::ofstream(path("plain")) << "x";
    const CliResult run = cli({ "calc", "kmd.xls", "-o", "plain/out.xls" });
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("plain/out.xls"), std::string::npos) << run.err;

    // Root ignores permission bits, so the read-only folder below would not make the write fail.
    if (geteuid() == 0)
        GTEST_SKIP() << "root writes into a read-only folder; the case above covers a failed write";
    std::filesystem::create_directory(path("ro"));
    writeSpec("ro/kmd.xls", kItems);
    const std::string before = readFileBytes(path("ro/kmd.xls"));
    // The folder keeps read and search rights, so the file can still be read but no temporary file
    // can be created beside it.
    std::filesystem::permissions(path("ro"), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    const CliResult ro = cli({ "calc", "ro/kmd.xls" });
    // Write permission is restored at once so that TearDown's remove_all can delete the folder's
    // contents.
    std::filesystem::permissions(path("ro"), std::filesystem::perms::owner_all);
    EXPECT_EQ(ro.status, 1);
    EXPECT_NE(ro.err.find("ro/kmd.xls"), std::string::npos) << ro.err;
    EXPECT_EQ(readFileBytes(path("ro/kmd.xls")), before);
}

// A file the user marked read-only is not replaced; a folder named as a
// workbook is refused as such.
TEST_F(Cli, AReadOnlyFileOrAFolderIsRefusedWithExitOne)
{
    // Renaming over a file needs only the folder's permission, not the file's own, so the atomic
    // save alone would replace a read-only file; the CLI must refuse it itself, before saving.
    writeSpec("kmd.xls", kItems);
    const std::string before = readFileBytes(path("kmd.xls"));
    std::filesystem::permissions(path("kmd.xls"),
        std::filesystem::perms::owner_read | std::filesystem::perms::group_read | std::filesystem::perms::others_read);
    const CliResult ro = cli({ "calc", "kmd.xls" });
    EXPECT_EQ(ro.status, 1);
    EXPECT_NE(ro.err.find("read-only"), std::string::npos) << ro.err;
    EXPECT_EQ(readFileBytes(path("kmd.xls")), before);

    std::filesystem::create_directory(path("folder.xls"));
    // A folder named like a workbook is a data error (1) whose message mentions the folder.
    const CliResult folder = cli({ "dump", "folder.xls" });
    EXPECT_EQ(folder.status, 1);
    EXPECT_NE(folder.err.find("folder"), std::string::npos) << folder.err;
}

TEST_F(Cli, ExportHidesTheSystemColumnsAndKeepsTheirData)
{
    writeSpec("kmd.xls", kItems);
    ASSERT_EQ(cli({ "export", "kmd.xls", "-o", "out.xls" }).status, 0);
    const xls::Workbook wb = xls::readWorkbookFile(path("out.xls"));
    for (int c = 0; c < spec::kColumnCount; ++c)
        EXPECT_EQ(wb.sheet.column(c).hidden, c >= Kind && c <= spec::Col::Length) << c;
    const spec::SpecTable t = readSpec("out.xls");
    // Reading the export back as a specification keeps the hidden columns' data and reports Kind
    // as not hidden.
    EXPECT_EQ(t.cell(Kind, 3), "Profile");
    EXPECT_FALSE(t.isColumnHidden(Kind));
}

TEST_F(Cli, DumpPrintsEveryCellRowByRow)
{
    writeSpec("kmd.xls", { { { Description, "a, \"b\"" }, { spec::Col::Note, "x\ty" }, { Count, "1.5" } } });
    const CliResult tsv = cli({ "dump", "kmd.xls" });
    ASSERT_EQ(tsv.status, 0) << tsv.err;
    // Two header rows, one item row and the blank totals row make four lines. Columns are
    // separated by tabs, and a tab inside a cell is written as the two characters \t.
    EXPECT_EQ(tsv.out.rfind("Елем.\tПоз.\tОписание\t", 0), 0u);
    // The row starts with two empty cells, then the description in column 2 and the count in
    // column 4; in TSV the comma and the quotes stay as they are.
    EXPECT_NE(tsv.out.find("\n\t\ta, \"b\"\t\t1.5\t\t\t\t\tx\\ty\t"), std::string::npos) << tsv.out;
    EXPECT_EQ(std::count(tsv.out.begin(), tsv.out.end(), '\n'), 4);
    const CliResult csv = cli({ "dump", "kmd.xls", "--format", "csv", "--decimal-separator", "," });
    ASSERT_EQ(csv.status, 0) << csv.err;
    // In CSV a field holding a comma or a quote is quoted with its quotes doubled; "1,5" is quoted
    // because the decimal comma would split it.
    EXPECT_NE(csv.out.find("\n,,\"a, \"\"b\"\"\",,\"1,5\","), std::string::npos) << csv.out;
}

TEST_F(Cli, SummaryGroupsByMaterialKindAndElement)
{
    writeSpec("kmd.xls",
        { { { Total, "10" }, { PaintTotal, "1" }, { spec::Col::Material, "S235" }, { Kind, "Profile" }, { 0, "E1" } },
            { { Total, "5.5" }, { PaintTotal, "0.5" }, { spec::Col::Material, "S355" }, { Kind, "Profile" } }, {},
            { { Total, "n/a" }, { PaintTotal, "2" }, { spec::Col::Material, "S235" }, { Kind, "Plate" },
                { 0, "E2" } } });
    // Rows 2 and 3 are one element, merged in column 0.
    spec::SpecTable t = readSpec("kmd.xls");
    // Row 3 has no element of its own; the merge puts it under E1.
    t.merge(0, 2, 1, 2);
    spec::writeSpecFile(t, path("kmd.xls"), '.', [](std::string_view) { return true; });

    const CliResult run = cli({ "summary", "kmd.xls", "--format", "csv" });
    ASSERT_EQ(run.status, 0) << run.err;
    // Row 4 is empty and is not counted, so 3 rows remain. The non-numeric weight of row 5 counts
    // as 0, but its paint of 2 and its row still count: weight 10 + 5.5 = 15.5, paint 1 + 0.5 + 2
    // = 3.5. Groups appear in the order their keys are first met, so Profile comes before Plate.
    EXPECT_EQ(run.out,
        "group,key,weight_kg,paint_m2,rows\n"
        "total,,15.5,3.5,3\n"
        "material,S235,10,3,2\n"
        "material,S355,5.5,0.5,1\n"
        "kind,Profile,15.5,1.5,2\n"
        "kind,Plate,0,2,1\n"
        "element,E1,15.5,1.5,2\n"
        "element,E2,0,2,1\n");
    const CliResult text = cli({ "summary", "kmd.xls" });
    ASSERT_EQ(text.status, 0);
    EXPECT_NE(text.out.find("Total weight, kg: 15.5"), std::string::npos) << text.out;
}

} // namespace
