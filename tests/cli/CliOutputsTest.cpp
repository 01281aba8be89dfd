// kovanor-cli report and the export formats. A build without the outputs
// library (the Windows cross build) must say that it lacks them.
#include "CliRun.h"

#include "spec/Calculation.h"
#include "spec/Columns.h"
#include "spec/Headers.h"
#include "spec/SpecFiles.h"
#include "spec/SpecTable.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace kovanor;
using namespace kovanor::clitest;

namespace {

#ifdef KOVANOR_CLI_HAS_OUTPUT
// The test bodies branch on this flag, so one suite covers both builds: with the output library
// they check real files, and without it they check the "has no ..." refusal.
constexpr bool kHasOutput = true;
#else
constexpr bool kHasOutput = false;
#endif

class CliOutputs : public ::testing::Test {
protected:
    // Builds a five-row table with items in rows 2 and 3 and row 4 left blank for the totals, runs
    // the core calculation and saves it as kmd.xls, which every test here reads.
    void SetUp() override
    {
        dir = makeTempDir();
        spec::SpecTable table;
        spec::initialiseTable(table);
        table.setRowCount(5);
        table.setCell(spec::Col::Kind, 2, "Plate");
        table.setCell(spec::Col::HeightOrDesignation, 2, "10");
        table.setCell(spec::Col::Width, 2, "100");
        table.setCell(spec::Col::Length, 2, "200");
        table.setCell(spec::Col::Count, 2, "3");
        table.setCell(spec::Col::Kind, 3, "Other"); // kept as typed by the calculation
        table.setCell(spec::Col::Description, 3, "Гайка M12, DIN 934");
        table.setCell(spec::Col::PerUnit, 3, "0.0173");
        table.setCell(spec::Col::Count, 3, "8");
        // The typed total is kept because the calculation keeps the "Other" row as typed, so the
        // row reaches the outputs unchanged.
        table.setCell(spec::Col::Total, 3, "0.14");
        spec::calculate(table, spec::Language::BG, '.');
        spec::writeSpecFile(table, path("kmd.xls"), '.', [](std::string_view) { return true; });
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    std::string path(const std::string& name) const { return dir + "/" + name; }
    CliResult cli(const std::vector<std::string>& args) const { return runCli(dir, args); }
    // Returns the first n bytes of a written file, enough to compare against a format's signature.
    std::string head(const std::string& name, size_t n) const { return readFileBytes(path(name)).substr(0, n); }

    std::string dir;
};

TEST_F(CliOutputs, ReportWritesThePdfOrSaysThatTheBuildLacksIt)
{
    // The Cyrillic title checks that a UTF-8 argument reaches the PDF text intact.
    const CliResult run = cli({ "report", "kmd.xls", "-o", "kmd.pdf", "--title", "Навес", "--decimal-separator", "." });
    if (!kHasOutput) {
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.err.find("this build of kovanor-cli has no report"), std::string::npos) << run.err;
        EXPECT_FALSE(std::filesystem::exists(path("kmd.pdf")));
        return;
    }
    ASSERT_EQ(run.status, 0) << run.err;
    // Every PDF starts with "%PDF-", so this checks the format without parsing it.
    EXPECT_EQ(head("kmd.pdf", 5), "%PDF-");
    // pdftotext is optional: the text checks run only where it is installed. With no --lang the
    // expected texts are Bulgarian, such as the page footer "стр. 1 от 1" of a one-page report.
    if (std::system("command -v pdftotext >/dev/null") == 0) {
        const std::string pdf = path("kmd.pdf"), txt = path("kmd.txt");
        // The paths are single-quoted for the shell; the folder comes from mkdtemp, and the names
        // are fixed here without quote characters.
        ASSERT_EQ(std::system(("pdftotext -enc UTF-8 '" + pdf + "' '" + txt + "'").c_str()), 0);
        const std::string shown = readFileBytes(txt);
        for (const char* expected : { "Навес", "kmd.xls", "Гайка M12, DIN 934", "стр. 1 от 1", "Обобщение" })
            EXPECT_NE(shown.find(expected), std::string::npos) << expected;
    }
    // A second run checks only that English text on A3 pages succeeds.
    ASSERT_EQ(cli({ "report", "kmd.xls", "-o", "en.pdf", "--lang", "en", "--page", "a3" }).status, 0);
}

TEST_F(CliOutputs, ReportArgumentsAreCheckedAndAFailedWriteLeavesTheOldFile)
{
    // Argument errors exit with 2 in both builds, so options are checked before the build's lack
    // of output matters. File errors exit with 1 and name the path only when the build has the
    // output library; otherwise the refusal message is expected.
    const struct {
        std::vector<std::string> args;
        int status;
        const char* message;
    } cases[] = {
        { { "report", "kmd.xls" }, 2, "-o OUT.pdf is missing" },
        { { "report", "-o", "x.pdf" }, 2, "SPEC.xls is missing" },
        { { "report", "kmd.xls", "-o", "x.pdf", "--page", "a5" }, 2, "'a5' is none of a4, a4-portrait, a3" },
        { { "report", "kmd.xls", "-o", "x.pdf", "--lang", "de" }, 2, "de" },
        { { "report", "kmd.xls", "-o", "x.pdf", "--colour" }, 2, "colour" },
        { { "report", "junk.xls", "-o", "old.pdf" }, 1, kHasOutput ? "junk.xls" : "has no report" },
        { { "report", "kmd.xls", "-o", "plain/x.pdf" }, 1, kHasOutput ? "plain/x.pdf" : "has no report" },
        { { "report", "kmd.xls", "-o", "missing/x.pdf" }, 1, kHasOutput ? "missing/x.pdf" : "has no report" },
        { { "report", "kmd.xls", "-o", "folder" }, 1, kHasOutput ? "folder" : "has no report" },
    };
    // "plain" is a regular file, so "plain/x.pdf" has a parent that is not a folder; "missing"
    // does not exist; "folder" is a folder given as the output; junk.xls is never created, so it
    // is a missing input.
    std::ofstream(path("plain")) << "x";
    std::ofstream(path("old.pdf")) << "the old report";
    std::filesystem::create_directory(path("folder"));
    for (const auto& c : cases) {
        const CliResult run = cli(c.args);
        EXPECT_EQ(run.status, c.status) << c.message << ": " << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    }
    // The junk.xls case writes to old.pdf, so its unchanged text shows that a failed report leaves
    // the existing output alone.
    EXPECT_EQ(readFileBytes(path("old.pdf")), "the old report");
    // No case, whether refused or failed, may leave x.pdf behind.
    EXPECT_FALSE(std::filesystem::exists(path("x.pdf")));
}

TEST_F(CliOutputs, ExportTakesItsFormatFromTheExtensionOrTheOption)
{
    // The expected signatures are the compound-file magic of .xls, the ZIP "PK" that starts an
    // .xlsx, and the UTF-8 byte-order mark that starts the CSV.
    const std::string xls("\xD0\xCF\x11\xE0", 4), xlsx = "PK", csv = "\xEF\xBB\xBF";
    const struct {
        std::vector<std::string> extra;
        const char* out;
        std::string start;
    } cases[] = {
        { {}, "a.xls", xls },
        { {}, "b.xlsx", xlsx },
        { {}, "C.XLSX", xlsx },
        { {}, "d.csv", csv },
        { {}, "e.dat", xls },
        { { "--format", "csv" }, "f.dat", csv },
        { { "--format", "xlsx" }, "g.xls", xlsx },
    };
    // The cases show that the extension is matched without regard to case (C.XLSX), that an
    // unknown extension such as .dat falls back to .xls, and that --format wins over the extension
    // (g.xls becomes xlsx).
    for (const auto& c : cases) {
        std::vector<std::string> args { "export", "kmd.xls", "-o", c.out };
        args.insert(args.end(), c.extra.begin(), c.extra.end());
        const CliResult run = cli(args);
        // Only .xlsx needs the output library; .xls and CSV exports must work in every build.
        if (c.start == xlsx && !kHasOutput) {
            EXPECT_EQ(run.status, 1) << c.out;
            EXPECT_NE(run.err.find("has no .xlsx export"), std::string::npos) << run.err;
            EXPECT_FALSE(std::filesystem::exists(path(c.out)));
            continue;
        }
        ASSERT_EQ(run.status, 0) << c.out << ": " << run.err;
        EXPECT_EQ(head(c.out, c.start.size()), c.start) << c.out;
    }
    const CliResult bad = cli({ "export", "kmd.xls", "-o", "x.pdf", "--format", "pdf" });
    EXPECT_EQ(bad.status, 2);
    EXPECT_NE(bad.err.find("'pdf' is none of xls, xlsx, csv"), std::string::npos) << bad.err;

    // A decimal comma separates the CSV's fields with ';'.
    ASSERT_EQ(cli({ "export", "kmd.xls", "-o", "comma.csv", "--decimal-separator", "," }).status, 0);
    // With ';' as the separator the description's own comma needs no quoting, and per-unit 0.0173
    // is written as 0,0173 right after the count of 8.
    const std::string comma = readFileBytes(path("comma.csv"));
    EXPECT_NE(comma.find(";Гайка M12, DIN 934;"), std::string::npos) << comma;
    EXPECT_NE(comma.find(";8;0,0173;"), std::string::npos) << comma;
}

} // namespace
