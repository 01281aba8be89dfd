/*
 * Tests the resin calculator step by step. resinPerAnchor computes one anchor's resin into a
 * per-anchor table. addToMix copies the selected result into a combination table. totalResin
 * multiplies and sums that combination and turns it into packages and a description. handOffResin
 * writes the result into the specification. Both tables are TextGrids with a header in row 0, and
 * mixOf builds combination tables directly so that step 3 is tested without step 2. Failure cases
 * check the error type, its message, and which cells were already written when it was thrown.
 */
#include "calculators/Lepilo.h"
#include "common/Errors.h"
#include "spec/Columns.h"
#include "spec/SpecTable.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace kovanor::calculators;
using kovanor::common::ConversionError;
using kovanor::common::InputError;
namespace Col = kovanor::spec::Col;
using kovanor::spec::Language;
using kovanor::spec::SpecTable;

namespace {

// The start values, in field order hole, diameter, depth, fill, package; the hole is the first
// field parsed.
ResinFields startFields()
{
    return { "28", "24", "210", "0.667", "1400000" };
}

// Every cell of row r, left to right, so whole rows can be compared at once.
std::vector<std::string> row(const TextGrid& g, int r)
{
    std::vector<std::string> out;
    for (int c = 0; c < g.colCount(); ++c)
        out.push_back(g.cell(c, r));
    return out;
}

// A combination table holding the given (d, resin, pieces) rows and the
// trailing empty row.
TextGrid mixOf(const std::vector<std::vector<std::string>>& rows, bool trailingRow = true)
{
    TextGrid mix = makeMixTable();
    // Only the header row is left, so the given rows start at row 1.
    mix.removeRows(1);
    for (const auto& r : rows) {
        mix.appendRow();
        // A row shorter than the table leaves its remaining cells empty, so { "a" } fills only
        // column 0.
        for (int c = 0; c < static_cast<int>(r.size()); ++c)
            mix.setCell(c, mix.rowCount() - 1, r[c]);
    }
    if (trailingRow)
        mix.appendRow();
    return mix;
}

} // namespace

TEST(LepiloStep1, ComputesOneAnchorFromTheFields)
{
    struct Case {
        const char* name;
        int diameterIndex; // -1: typed by hand
        ResinFields fields;
        char sep;
        std::vector<std::string> expectRow1Prefix; // d, hole, L
        const char* expectPerPackage;
    };
    // Per package is the package divided by the resin per anchor, shown as a whole number. 1400000
    // / 86248.4 ≈ 16.2 shows 16. A hole of 25 with depth 210 gives about 68757 mm3, and 1400000 /
    // 68757 ≈ 20.4 shows 20.
    const Case cases[] = {
        { "start values", 5, startFields(), '.', { "24", "28", "210" }, "16" },
        { "comma locale", 5, { "28", "24", "210", "0,667", "1400000" }, ',', { "24", "28", "210" }, "16" },
        { "typed diameter keeps typed hole", -1, { "25", "22", "210", "0.667", "1400000" }, '.', { "22", "25", "210" },
            "20" },
        // A package of 0 divides nothing by zero here: no anchors per package.
        { "package of 0", 5, { "28", "24", "210", "0.667", "0" }, '.', { "24", "28", "210" }, "0" },
    };
    for (const auto& c : cases) {
        ResinFields f = c.fields;
        // For -1 there is no listed hole, so the hole typed in the fields stays; the row then
        // shows d 22 with hole 25.
        if (auto hole = resinHoleForDiameter(c.diameterIndex))
            f.hole = *hole;
        TextGrid perAnchor = makePerAnchorTable();
        TextGrid mix = makeMixTable();
        resinPerAnchor(f, perAnchor, mix, c.sep);
        EXPECT_THAT(
            row(perAnchor, 0), testing::ElementsAre("d,mm", "hole,mm", "L,mm", "A,mm2", "V,mm3", "Resin,mm3", "Total"))
            << c.name;
        for (size_t i = 0; i < c.expectRow1Prefix.size(); ++i)
            EXPECT_EQ(perAnchor.cell(static_cast<int>(i), 1), c.expectRow1Prefix[i]) << c.name;
        EXPECT_EQ(perAnchor.cell(6, 1), c.expectPerPackage) << c.name;
        // Step 1 leaves the third per-anchor row empty and puts nothing into the mix below its
        // header.
        EXPECT_THAT(row(perAnchor, 2), testing::Each(""));
        EXPECT_THAT(row(mix, 0), testing::ElementsAre("d", "Resin,mm3", "Pcs", "")) << c.name;
        EXPECT_THAT(row(mix, 1), testing::Each("")) << c.name;
    }
}

TEST(LepiloStep1, AtTheStartValuesTheResinIsAbout86248mm3)
{
    TextGrid perAnchor = makePerAnchorTable();
    TextGrid mix = makeMixTable();
    resinPerAnchor(startFields(), perAnchor, mix, '.');
    // A = 28^2 * 3.141592653 / 4, V = A * 210, Vr = 0.667 * V
    EXPECT_EQ(perAnchor.cell(3, 1), "615.752159988");
    EXPECT_EQ(perAnchor.cell(4, 1), "129307.95359748");
    // The near check holds the value whatever the formatting, while the exact strings also fix how
    // results are printed, here with at most 15 significant digits.
    EXPECT_NEAR(std::stod(perAnchor.cell(5, 1)), 86248.4, 0.05);
    EXPECT_EQ(perAnchor.cell(5, 1), "86248.4050495192");
}

TEST(LepiloStep1, TheHoleFollowsAListedDiameterOnly)
{
    const std::vector<std::string> expect = { "10", "12", "14", "18", "22", "28", "31", "34" };
    // Indices 0 to 7 are the listed diameters, so 8, like -1, lies outside the list.
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(resinHoleForDiameter(i), expect[i]) << resinDiameterItems()[i];
    EXPECT_EQ(resinHoleForDiameter(-1), std::nullopt);
    EXPECT_EQ(resinHoleForDiameter(8), std::nullopt);
    EXPECT_EQ(resinDiameterItems()[kResinStartDiameterIndex], "24");
    EXPECT_EQ(resinPackageItems()[kResinStartPackageIndex], "1400000");
    // The start fill text uses whichever decimal separator is passed in.
    EXPECT_EQ(resinStartTexts(',').fill, "0,667");
    EXPECT_EQ(resinStartTexts('.').fill, "0.667");
}

TEST(LepiloStep1, ABadFieldChangesNeitherTable)
{
    struct Case {
        const char* name;
        ResinFields fields;
        const char* expectMessage; // empty: an input error
    };
    const Case cases[] = {
        { "hole first", { "x", "", "abc", "0.667", "1400000" }, "'x' is not a valid floating point value" },
        { "empty diameter", { "28", "", "210", "0.667", "1400000" }, "'' is not a valid floating point value" },
        { "depth", { "28", "24", "21O", "0.667", "1400000" }, "'21O' is not a valid floating point value" },
        { "fill with comma", { "28", "24", "210", "0,667", "1400000" }, "'0,667' is not a valid floating point value" },
        { "package last", { "28", "24", "210", "0.667", "1.4e" }, "'1.4e' is not a valid floating point value" },
        { "zero hole", { "0", "24", "210", "0.667", "1400000" }, "" },
        { "zero depth", { "28", "24", "0", "0.667", "1400000" }, "" },
        { "zero fill", { "28", "24", "210", "0", "1400000" }, "" },
        { "overflowing hole", { "1e200", "24", "210", "0.667", "1400000" }, "" },
    };
    for (const auto& c : cases) {
        TextGrid perAnchor = makePerAnchorTable();
        TextGrid mix = makeMixTable();
        resinPerAnchor(startFields(), perAnchor, mix, '.');
        // A successful first run fills row 1 to compare against, and the marker in the mix header
        // shows whether the mix is touched.
        const auto before = row(perAnchor, 1);
        mix.setCell(0, 0, "kept");
        // A non-empty message means a ConversionError naming the bad text, otherwise an
        // InputError. 'x' is reported although the depth 'abc' is also bad, because the hole is
        // parsed first. '0,667' fails because the separator here is '.'. A zero hole, depth or
        // fill, and a hole so large the result overflows, parse but are rejected as input errors.
        // A package of 0 passes, as step 1 showed.
        if (*c.expectMessage) {
            try {
                resinPerAnchor(c.fields, perAnchor, mix, '.');
                ADD_FAILURE() << c.name << ": no error";
            } catch (const ConversionError& e) {
                EXPECT_STREQ(e.what(), c.expectMessage) << c.name;
            }
        } else {
            EXPECT_THROW(resinPerAnchor(c.fields, perAnchor, mix, '.'), InputError) << c.name;
        }
        // Every field is checked before any cell is written, so a failed step 1 leaves both tables
        // as they were.
        EXPECT_EQ(row(perAnchor, 1), before) << c.name;
        EXPECT_EQ(mix.cell(0, 0), "kept") << c.name;
    }
}

TEST(LepiloStep2, FillsTheSelectedRowAndMovesDown)
{
    TextGrid perAnchor = makePerAnchorTable();
    TextGrid mix = makeMixTable();
    resinPerAnchor(startFields(), perAnchor, mix, '.');
    // Each call fills the current mix row with d and resin from the current per-anchor row, sets
    // pieces to 1, appends an empty row and moves the cursor down onto the resin column. The mix
    // grows from 2 to 3 to 4 rows and the cursor ends on row 3.
    addToMix(perAnchor, mix);
    addToMix(perAnchor, mix);
    ASSERT_EQ(mix.rowCount(), 4);
    EXPECT_THAT(row(mix, 1), testing::ElementsAre("24", "86248.4050495192", "1", ""));
    EXPECT_THAT(row(mix, 2), testing::ElementsAre("24", "86248.4050495192", "1", ""));
    EXPECT_THAT(row(mix, 3), testing::Each(""));
    EXPECT_EQ(mix.currentRow(), 3);
    EXPECT_EQ(mix.currentCol(), 1);

    // Back onto a filled row: overwritten without a question, column 3 kept.
    mix.setCell(MixCol::Pieces, 1, "10");
    mix.setCell(MixCol::Total, 1, "862484");
    mix.setCurrent(2, 1);
    perAnchor.setCurrent(0, 2); // the empty row of the per-anchor table
    // The source row is empty, so d and resin become empty. Pieces goes back to 1 and column 3 is
    // kept. A row is appended even though row 1 is not the last.
    addToMix(perAnchor, mix);
    EXPECT_THAT(row(mix, 1), testing::ElementsAre("", "", "1", "862484"));
    EXPECT_EQ(mix.rowCount(), 5);
    EXPECT_EQ(mix.currentRow(), 2);
}

TEST(LepiloStep3, TotalsTheCombination)
{
    struct Case {
        const char* name;
        std::vector<std::vector<std::string>> rows;
        bool trailingRow;
        const char* package;
        Language language;
        char sep;
        const char* expectTotal;
        const char* expectPackages;
        const char* expectDescription;
        std::vector<std::string> expectColumn3;
    };
    // Packages is total / package rounded to two decimals: 862484 / 1400000 = 0.616 gives 0.62,
    // not 0.61. In the comma case, 1000,5 * 2 = 2001 plus 500 * 3 = 1500 makes 3501, and 3501 /
    // 330000 ≈ 0.0106 gives 0,01. Text such as n/a in the last row is skipped rather than
    // rejected, so 200 / 100 gives 2.
    const Case cases[] = {
        { "fresh window", {}, true, "1400000", Language::BG, '.', "0", "0", "Смола Hilti HY RE 200 - 1400000 mm3",
            { "" } },
        { "ten pieces", { { "24", "86248.4", "10" } }, true, "1400000", Language::BG, '.', "862484", "0.62",
            "Смола Hilti HY RE 200 - 1400000 mm3", { "862484", "" } },
        { "english", { { "24", "86248.4", "10" } }, true, "1400000", Language::EN, '.', "862484", "0.62",
            "Resin Hilti HY RE 200 - 1400000 mm3", { "862484", "" } },
        { "comma locale", { { "16", "1000,5", "2" }, { "24", "500", "3" } }, true, "330000", Language::BG, ',', "3501",
            "0,01", "Смола Hilti HY RE 200 - 330000 mm3", { "2001", "1500", "" } },
        // Without the trailing empty row the last filled row is not
        // multiplied; only a number already in its column 3 counts.
        { "trailing row deleted", { { "24", "100", "2" }, { "16", "50", "4" } }, false, "500000", Language::BG, '.',
            "200", "0", "Смола Hilti HY RE 200 - 500000 mm3", { "200", "" } },
        { "trailing row deleted, stale total", { { "24", "100", "2" }, { "16", "50", "4", "7" } }, false, "500000",
            Language::EN, '.', "207", "0", "Resin Hilti HY RE 200 - 500000 mm3", { "200", "7" } },
        { "text in the last row adds nothing", { { "24", "100", "2" }, { "", "", "", "n/a" } }, false, "100",
            Language::BG, '.', "200", "2", "Смола Hilti HY RE 200 - 100 mm3", { "200", "n/a" } },
        { "description takes the package as typed", {}, true, " 500000", Language::EN, '.', "0", "0",
            "Resin Hilti HY RE 200 -  500000 mm3", { "" } },
    };
    for (const auto& c : cases) {
        TextGrid mix = mixOf(c.rows, c.trailingRow);
        const ResinTotals t = totalResin(mix, c.package, c.language, c.sep);
        EXPECT_EQ(t.total, c.expectTotal) << c.name;
        EXPECT_EQ(t.packages, c.expectPackages) << c.name;
        EXPECT_EQ(t.description, c.expectDescription) << c.name;
        std::vector<std::string> column3;
        // Column 3 of every row below the header, the last row included.
        for (int r = 1; r < mix.rowCount(); ++r)
            column3.push_back(mix.cell(MixCol::Total, r));
        EXPECT_EQ(column3, c.expectColumn3) << c.name;
    }
}

TEST(LepiloStep3, ABadCellOrPackageStopsTheStep)
{
    struct Case {
        const char* name;
        std::vector<std::vector<std::string>> rows;
        const char* package;
        const char* expectMessage; // empty: an input error
        std::vector<std::string> expectColumn3;
    };
    // Rows are multiplied top-down and each product is written as it goes, so a bad cell in row 2
    // leaves row 1's 200. The package is parsed only after the rows, so a bad '1,4' also keeps
    // 200, while a zero package is rejected with nothing written. 1e200 * 2 is written as 2E200
    // before 1e300 * 1e300 overflows and stops the step.
    const Case cases[] = {
        { "bad pieces in row 2 keeps row 1", { { "24", "100", "2" }, { "16", "50", "x" }, { "12", "10", "1" } }, "1000",
            "'x' is not a valid floating point value", { "200", "", "", "" } },
        { "empty resin in row 1", { { "24", "", "2" }, { "16", "50", "1" } }, "1000",
            "'' is not a valid floating point value", { "", "", "" } },
        { "bad package after every row", { { "24", "100", "2" } }, "1,4", "'1,4' is not a valid floating point value",
            { "200", "" } },
        { "zero package writes nothing", { { "24", "100", "2" } }, "0", "", { "", "" } },
        { "overflowing product", { { "24", "1e200", "2" }, { "16", "1e300", "1e300" } }, "1000", "",
            { "2E200", "", "" } },
    };
    for (const auto& c : cases) {
        TextGrid mix = mixOf(c.rows);
        if (*c.expectMessage) {
            try {
                totalResin(mix, c.package, Language::BG, '.');
                ADD_FAILURE() << c.name << ": no error";
            } catch (const ConversionError& e) {
                EXPECT_STREQ(e.what(), c.expectMessage) << c.name;
            }
        } else {
            EXPECT_THROW(totalResin(mix, c.package, Language::BG, '.'), InputError) << c.name;
        }
        std::vector<std::string> column3;
        for (int r = 1; r < mix.rowCount(); ++r)
            column3.push_back(mix.cell(MixCol::Total, r));
        EXPECT_EQ(column3, c.expectColumn3) << c.name;
    }
}

TEST(LepiloStep4, HandsOffByTheResinVariant)
{
    struct Case {
        const char* name;
        const char* description; // already in column 2 of the target row
        const char* kind; // already in column 11
        bool answer;
        bool expectAsked;
        bool expectWritten;
    };
    const Case cases[] = {
        { "empty kind with text in column 2", "Болт", "", false, false, true },
        { "kind, yes", "HEA 200", "Profile", true, true, true },
        { "kind, no", "HEA 200", "Profile", false, true, false },
    };
    for (const auto& c : cases) {
        SpecTable table(kovanor::spec::kColumnCount, 4);
        table.setCell(Col::Description, 2, c.description);
        table.setCell(Col::Kind, 2, c.kind);
        table.setCell(Col::Count, 2, "3");
        table.setCell(Col::Unit, 2, "m");
        table.setCurrent(7, 2);
        bool asked = false;
        // The resin variant asks only when the kind is filled; the description alone does not
        // count.
        handOffResin(
            table,
            [&](std::string_view q) {
                EXPECT_EQ(q, "Overwrite row?");
                asked = true;
                return c.answer;
            },
            "Смола Hilti HY RE 200 - 1400000 mm3", "0.62");
        EXPECT_EQ(asked, c.expectAsked) << c.name;
        EXPECT_EQ(
            table.cell(Col::Description, 2), c.expectWritten ? "Смола Hilti HY RE 200 - 1400000 mm3" : c.description)
            << c.name;
        EXPECT_EQ(table.cell(Col::Count, 2), c.expectWritten ? "0.62" : "3") << c.name;
        EXPECT_EQ(table.cell(Col::Kind, 2), c.kind) << c.name; // no kind is ever set
        // The unit is left as it was whether or not the row is written.
        EXPECT_EQ(table.cell(Col::Unit, 2), "m") << c.name;
        // In every case a row is appended and the cursor moves down.
        EXPECT_EQ(table.rowCount(), 5) << c.name;
        EXPECT_EQ(table.currentRow(), 3) << c.name;
        EXPECT_EQ(table.currentCol(), Col::Position) << c.name;
    }
}

TEST(LepiloRows, DeleteAndInsertWorkOnTheSelection)
{
    auto column0 = [](const TextGrid& g) {
        std::vector<std::string> out;
        for (int r = 1; r < g.rowCount(); ++r)
            out.push_back(g.cell(0, r));
        return out;
    };
    TextGrid mix = mixOf({ { "a" }, { "b" }, { "c" }, { "d" } });

    // The selection covers rows 2 and 3, b and c; after deleting them the cursor is on row 2,
    // which now holds d.
    mix.setSelectedRows(2, 3, 3);
    deleteMixRows(mix);
    EXPECT_EQ(column0(mix), (std::vector<std::string> { "a", "d", "" }));
    EXPECT_EQ(mix.currentRow(), 2);

    // The new empty row takes the cursor row's place, and the cursor stays on it.
    insertMixRowAbove(mix);
    EXPECT_EQ(column0(mix), (std::vector<std::string> { "a", "", "d", "" }));
    EXPECT_EQ(mix.currentRow(), 2);

    mix.setCurrent(0, 1);
    // The empty row goes in below row 1 and the cursor moves onto it, row 2.
    insertMixRowBelow(mix);
    EXPECT_EQ(column0(mix), (std::vector<std::string> { "a", "", "", "d", "" }));
    EXPECT_EQ(mix.currentRow(), 2);

    // Deleting every row below the header leaves one empty row to select.
    mix.setSelectedRows(1, mix.rowCount() - 1, 1);
    deleteMixRows(mix);
    EXPECT_EQ(mix.rowCount(), 2);
    EXPECT_EQ(column0(mix), (std::vector<std::string> { "" }));
    EXPECT_EQ(mix.currentRow(), 1);
    EXPECT_EQ(mix.cell(0, 0), ""); // the header row stays
}
