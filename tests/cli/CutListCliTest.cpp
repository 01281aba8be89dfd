// kovanor-cli cutlist through the built binary: the text and CSV outputs,
// the options, and the errors with their exit statuses.
#include "CliRun.h"

#include "spec/Columns.h"
#include "spec/Headers.h"
#include "spec/SpecFiles.h"
#include "spec/SpecTable.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

using namespace kovanor;
using namespace kovanor::clitest;

namespace {

using Cells = std::map<int, std::string>;

// Builds one Profile row as a map from column to text. Total is fixed at "1", so the text output's
// "in the table 2 kg" is the sum of the two HEA 200 rows, not a computed weight.
Cells profile(
    const std::string& name, const std::string& length, const std::string& count, const std::string& kg = "42.3")
{
    return { { spec::Col::Kind, "Profile" }, { spec::Col::HeightOrDesignation, name }, { spec::Col::Length, length },
        { spec::Col::Count, count }, { spec::Col::PerUnit, kg }, { spec::Col::Total, "1" } };
}

// A Custom1 row is named by its description, and the cut list groups these rows under that
// description instead of a designation.
Cells box(const std::string& length, const std::string& count)
{
    return { { spec::Col::Kind, "Custom1" }, { spec::Col::Description, "Кутия 100x200x10mm" },
        { spec::Col::Length, length }, { spec::Col::Count, count }, { spec::Col::PerUnit, "43.96" } };
}

// Each test gets a fresh directory from makeTempDir. The directory and everything in it are
// removed after the test, and both the spec file and the CLI run use it.
class CutListCli : public ::testing::Test {
protected:
    void SetUp() override { dir = makeTempDir(); }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // Builds an initialised table and puts row i of rows at kFirstItemRow + i. It then writes the
    // table as kmd.xls, using sep as the decimal separator.
    void writeSpec(const std::vector<Cells>& rows, char sep = '.') const
    {
        spec::SpecTable table;
        spec::initialiseTable(table);
        // The table is sized to one row beyond the items.
        table.setRowCount(spec::kFirstItemRow + static_cast<int>(rows.size()) + 1);
        for (size_t i = 0; i < rows.size(); ++i)
            for (const auto& [col, text] : rows[i])
                table.setCell(col, spec::kFirstItemRow + static_cast<int>(i), text);
        // The confirm callback answers yes to any question writeSpecFile asks, so the write never
        // stops to wait for input.
        spec::writeSpecFile(table, dir + "/kmd.xls", sep, [](std::string_view) { return true; });
    }
    // The binary runs inside dir. The default "C" locale keeps the locale's decimal separator from
    // mattering unless a test chooses another locale.
    CliResult cli(const std::vector<std::string>& args, const std::string& locale = "C") const
    {
        return runCli(dir, args, locale);
    }

    std::string dir;
};

// Row numbers in messages put the first item at row 2, so the zero-length IPE 300 (fifth entry) is
// "row 6". The Plate has no place in the cut list, and the 13000 box is longer than any stock.
const std::vector<Cells> kRows = {
    profile("HEA 200", "3995", "3"),
    box("2000", "2"),
    profile("HEA 200", "8100", "1"),
    box("13000", "1"),
    profile("IPE 300", "0", "4"),
    { { spec::Col::Kind, "Plate" }, { spec::Col::HeightOrDesignation, "10" }, { spec::Col::Length, "200" },
        { spec::Col::Count, "1" } },
};

// The expected offcuts equal stock minus cuts minus 3 mm per cut. For example, 12000 − 3 × 3995 −
// 3 × 3 = 6 and 12000 − 8100 − 3 = 3897. The box too long for any stock gets a line with empty
// stock and offcut. The skipped row only warns on stderr, and the status stays 0.
TEST_F(CutListCli, CsvHasOneLinePerBarAndThePiecesApart)
{
    writeSpec(kRows);
    const CliResult run = cli({ "cutlist", "kmd.xls", "--format", "csv", "--decimal-separator", "." });
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out,
        "designation,stock,bar,cuts,offcut\n"
        "HEA 200,12000,1,3995 3995 3995,6\n"
        "HEA 200,12000,2,8100,3897\n"
        "Кутия 100x200x10mm,12000,1,2000 2000,7994\n"
        "Кутия 100x200x10mm,,не се побира,13000,\n");
    EXPECT_EQ(run.err, "kmd.xls: row 6: the length is not above 0: row skipped\n");
}

// HEA 200 needs at least 2 bars because its net 3 × 3995 + 8100 = 20085 mm exceeds 12000. Waste is
// 24000 − 20085 − 3897 = 18 mm, and the kept offcut is not counted as waste. The totals cover 3
// bars and 20085 + 4000 = 24085 mm net; the unfitted 13000 is not included.
TEST_F(CutListCli, TextTellsTheOrderTheBoundAndTheWaste)
{
    writeSpec(kRows);
    const CliResult run = cli({ "cutlist", "kmd.xls", "--decimal-separator", "." });
    ASSERT_EQ(run.status, 0) << run.err;
    for (const char* line : {
             "HEA 200: 2 bars (2 x 12000 mm)\n",
             "  lower bound 2 bars, optimal\n",
             "  lower bound 1 bar, optimal\n",
             "  net 20085 mm, ordered 24000 mm, offcuts kept 3897 mm, waste 18 mm (0.07 %)\n",
             "  weight ordered 1015.2 kg, in the table 2 kg\n",
             "  bar 1, 12000 mm: 3995 (row 2) 3995 (row 2) 3995 (row 2); offcut 6 mm\n",
             "  bar 2, 12000 mm: 8100 (row 4); offcut 3897 mm\n",
             "  не се побира: 13000 (row 5)\n",
             "Total: 3 bars, net 24085 mm, ordered 36000 mm",
         })
        EXPECT_NE(run.out.find(line), std::string::npos) << line << "\n" << run.out;
}

// The header line is prepended before comparing. Kerf 0 with a trim of 10 gives 12000 − 10000 − 2
// × 10 = 1980, and 6000 bars with the default cut loss give 6000 − 2 × 2990 − 2 × 3 = 14.
TEST_F(CutListCli, OptionsChangeTheStockKerfAndTrim)
{
    writeSpec({ profile("HEA 200", "5000", "2"), profile("IPE 300", "2990", "4") });
    struct Case {
        const char* name;
        std::vector<std::string> options;
        std::string csv; // without the header
    };
    const Case cases[] = {
        { "a short stock length takes the short piece", { "--stock", "12000,6000" },
            "HEA 200,12000,1,5000 5000,1994\nIPE 300,12000,1,2990 2990 2990 2990,28\n" },
        { "no kerf and a trim", { "--kerf", "0", "--trim", "10" },
            "HEA 200,12000,1,5000 5000,1980\nIPE 300,12000,1,2990 2990 2990 2990,20\n" },
        { "a limited stock runs out", { "--stock", "12000x1" },
            "HEA 200,12000,1,5000 5000,1994\nIPE 300,12000,1,2990 2990 2990 2990,28\n" },
        { "another stock for one designation", { "--stock-for", "IPE 300=6000" },
            "HEA 200,12000,1,5000 5000,1994\nIPE 300,6000,1,2990 2990,14\nIPE 300,6000,2,2990 2990,14\n" },
    };
    // Each case starts from the same base arguments, adds its own options and compares the whole
    // stdout.
    for (const Case& c : cases) {
        std::vector<std::string> args { "cutlist", "kmd.xls", "--format", "csv", "--decimal-separator", "." };
        args.insert(args.end(), c.options.begin(), c.options.end());
        const CliResult run = cli(args);
        ASSERT_EQ(run.status, 0) << c.name << ": " << run.err;
        EXPECT_EQ(run.out, "designation,stock,bar,cuts,offcut\n" + c.csv) << c.name;
    }
}

TEST_F(CutListCli, ADecimalCommaInTheTableAndTheLocale)
{
    // The table is written with ',' as its separator, so the length "1000,5" is 1000.5 mm.
    writeSpec({ profile("HEA 200", "1000,5", "2", "42,3") }, ',');
    // The bg_BG locale reads and writes the table with a comma; option
    // values keep their decimal point, so "12000,6000" is two lengths.
    const CliResult run
        = cli({ "cutlist", "kmd.xls", "--format", "csv", "--stock", "12000,6000", "--kerf", "2.5" }, "bg_BG.UTF-8");
    ASSERT_EQ(run.status, 0) << run.err;
    // The 6000 stock is chosen: 6000 − 2001 − 2 × 2.5 = 3994. The cuts field contains commas, so
    // it is quoted in the CSV.
    EXPECT_EQ(run.out, "designation,stock,bar,cuts,offcut\nHEA 200,6000,1,\"1000,5 1000,5\",3994\n");
}

TEST_F(CutListCli, ErrorsNameTheirCellOrOption)
{
    writeSpec({ profile("HEA 200", "6 m", "1") });
    const CliResult bad = cli({ "cutlist", "kmd.xls", "--decimal-separator", "." });
    EXPECT_EQ(bad.status, 1);
    // A bad table cell gives status 1 and no stdout. Column 14 and row 2 are counted from zero,
    // and the cell name counts from one, so the cell is O3.
    EXPECT_EQ(bad.err, "kovanor-cli: kmd.xls: row 2, column 14 (cell O3): '6 m' is not a valid floating point value\n");
    EXPECT_EQ(bad.out, "");

    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    const Case cases[] = {
        { { "cutlist" }, "cutlist: SPEC.xls is missing" },
        { { "cutlist", "kmd.xls", "--stock", "12m" }, "stock length '12m' is not LENGTH[xCOUNT][@PRICE]" },
        { { "cutlist", "kmd.xls", "--stock", "12000x-1" }, "the number of bars must be a whole number from 0" },
        { { "cutlist", "kmd.xls", "--kerf", "three" }, "option '--kerf': 'three' is not a number of mm" },
        { { "cutlist", "kmd.xls", "--trim", "6000" }, "the end trim leaves nothing of a stock length" },
        { { "cutlist", "kmd.xls", "--stock", "12000@30,6000" }, "give a price for every stock length or for none" },
        { { "cutlist", "kmd.xls", "--stock-for", "6000" }, "'6000' is not DESIGNATION=LENGTHS" },
        { { "cutlist", "kmd.xls", "--format", "xml" }, "option '--format': 'xml' is neither text nor csv" },
        { { "cutlist", "kmd.xls", "--time-limit", "0" }, "option '--time-limit'" },
    };
    for (const Case& c : cases) {
        const CliResult run = cli(c.args);
        // Every bad argument gives status 2, and the message is matched as a substring of stderr.
        EXPECT_EQ(run.status, 2) << c.message;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    }
    // A spec file that does not exist is a run error with status 1, not a usage error, and stderr
    // names the file.
    const CliResult missing = cli({ "cutlist", "none.xls" });
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("none.xls"), std::string::npos) << missing.err;
}

} // namespace
