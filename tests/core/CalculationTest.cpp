/*
 * Tests calculate, which runs over a SpecTable laid out as two header rows, item rows from row 2,
 * and a totals row as the last row. For each item row, calculate applies the rule for its Kind and
 * fills in the weight, paint and description cells. It then writes the sums of Total and
 * PaintTotal into the last row, reading every cell leniently. Kinds without a rule, and kinds that
 * match only when case is ignored, are left as they are. Parsing is strict for item cells: the
 * first bad cell throws, and anything already written stays. columnSum, the lenient summing, is
 * tested on its own at the end.
 */
#include "spec/Calculation.h"
#include "common/Errors.h"
#include "spec/Columns.h"
#include "spec/RowCommands.h"
#include "spec/RowWriters.h"
#include "spec/SpecTable.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

using namespace kovanor::spec;
using kovanor::common::ConversionError;

namespace {

using Cells = std::map<int, std::string>;

// A table of the two header rows, one item row (2) and the totals row (3).
SpecTable oneItem(const Cells& cells)
{
    // The table has four rows: two header rows, one item row (row 2) and row 3, which calculate
    // fills as the totals row.
    SpecTable table(kColumnCount, 4);
    for (const auto& [col, text] : cells)
        table.setCell(col, 2, text);
    return table;
}

// In expected, only the listed cells of row 2 are compared; every other cell may hold anything.
struct RuleCase {
    const char* name;
    Cells input;
    Language language;
    char sep;
    Cells expected; // cells of row 2 after the run; "" means empty text
};

} // namespace

TEST(Calculation, AppliesTheRuleOfEachKind)
{
    using C = Cells;
    // Worked examples. Profile: 42.3 kg/m × 6 m = 253.8, and × 2 pieces = 507.6, with paint 1.14 ×
    // 6 × 2 = 13.68. Bolts: 1.578 × 0.06 = 0.09468, shown as 0.09, and the total 0.72 is 0.09 × 8,
    // built from the rounded single. The comma plate works the same way: 4.42 × 3 = 13.26. Plate
    // paint matches 2 × width × length in m², so 2 × 0.1 × 0.2 = 0.04.
    const RuleCase cases[] = {
        { "default plate, Bulgarian",
            C { { Col::Kind, "Plate" }, { Col::HeightOrDesignation, "10" }, { Col::Width, "100" },
                { Col::Length, "200" }, { Col::Count, "1" } },
            Language::BG, '.',
            C { { Col::Single, "1.57" }, { Col::Total, "1.57" }, { Col::Paint, "0.04" }, { Col::PaintTotal, "0.04" },
                { Col::Description, "Планка 10 x 100 x 200 mm" } } },
        { "default plate, English",
            C { { Col::Kind, "Plate" }, { Col::HeightOrDesignation, "10" }, { Col::Width, "100" },
                { Col::Length, "200" }, { Col::Count, "1" } },
            Language::EN, '.', C { { Col::Description, "Plate 10 x 100 x 200 mm" } } },
        { "plate texts kept as typed in the description",
            C { { Col::Kind, "Plate" }, { Col::HeightOrDesignation, " 12,5" }, { Col::Width, "150" },
                { Col::Length, "300" }, { Col::Count, "3" } },
            Language::BG, ',',
            C { { Col::Single, "4,42" }, { Col::Total, "13,26" }, { Col::Paint, "0,09" }, { Col::PaintTotal, "0,27" },
                { Col::Description, "Планка  12,5 x 150 x 300 mm" } } },
        { "HEA 200 profile, two pieces of 6 m",
            C { { Col::Kind, "Profile" }, { Col::HeightOrDesignation, "HEA 200" }, { Col::PerUnit, "42.3" },
                { Col::Paint, "1.14" }, { Col::Length, "6000" }, { Col::Count, "2" } },
            Language::BG, '.',
            C { { Col::Single, "253.8" }, { Col::Total, "507.6" }, { Col::PaintTotal, "13.68" }, { Col::Paint, "1.14" },
                { Col::Description, "Профил HEA 200 L=6000 mm" } } },
        { "profile in English",
            C { { Col::Kind, "Profile" }, { Col::HeightOrDesignation, "IPE 200" }, { Col::PerUnit, "22.4" },
                { Col::Paint, "0.768" }, { Col::Length, "1000" }, { Col::Count, "1" } },
            Language::EN, '.', C { { Col::Description, "Profil IPE 200 L=1000 mm" }, { Col::Total, "22.4" } } },
        { "pieces: tie rounds down to even",
            C { { Col::Kind, "Pieces" }, { Col::HeightOrDesignation, "Гайка M12" }, { Col::PerUnit, "0.125" },
                { Col::Count, "1" }, { Col::Single, "x" }, { Col::Paint, "y" } },
            Language::BG, '.',
            C { { Col::Total, "0.12" }, { Col::Description, "Гайка M12" }, { Col::Single, "x" }, { Col::Paint, "y" },
                { Col::PaintTotal, "" } } },
        { "pieces: tie rounds up to even",
            C { { Col::Kind, "Pieces" }, { Col::PerUnit, "0.375" }, { Col::Count, "1" } }, Language::BG, '.',
            C { { Col::Total, "0.38" }, { Col::Description, "" } } },
        { "bolts: the count comes first, as typed",
            C { { Col::Kind, "Bolts" }, { Col::HeightOrDesignation, "M16" }, { Col::PerUnit, "1.578" },
                { Col::Length, "60" }, { Col::Count, "08" } },
            Language::EN, '.',
            C { { Col::Single, "0.09" }, { Col::Total, "0.72" }, { Col::Description, "08 M16 x 60 mm" },
                { Col::PaintTotal, "" } } },
        { "custom per piece keeps the description and single weight",
            C { { Col::Kind, "Custom" }, { Col::Description, "Фланец" }, { Col::PerUnit, "2.345" },
                { Col::Paint, "0.1234" }, { Col::Count, "3" }, { Col::Single, "2.345" } },
            Language::BG, '.',
            C { { Col::Total, "7.04" }, { Col::PaintTotal, "0.37" }, { Col::Description, "Фланец" },
                { Col::Single, "2.345" } } },
        { "Custom5 is per piece",
            C { { Col::Kind, "Custom5" }, { Col::PerUnit, "10" }, { Col::Paint, "1" }, { Col::Count, "2" } },
            Language::BG, '.', C { { Col::Total, "20" }, { Col::PaintTotal, "2" } } },
        { "Custom3 is per metre",
            C { { Col::Kind, "Custom3" }, { Col::Description, "2T" }, { Col::PerUnit, "50" }, { Col::Paint, "1.2" },
                { Col::Length, "2500" }, { Col::Count, "2" } },
            Language::BG, '.',
            C { { Col::Single, "125" }, { Col::Total, "250" }, { Col::PaintTotal, "6" }, { Col::Description, "2T" } } },
        { "concrete writes quantities, not weight",
            C { { Col::Kind, "Concrete" }, { Col::HeightOrDesignation, "Бетон C25/30" }, { Col::Unit, "m3" },
                { Col::Length, "2.123456" }, { Col::Count, "3" }, { Col::Total, "5" } },
            Language::BG, '.',
            C { { Col::PerUnit, "2.12346" }, { Col::Single, "6.37037" }, { Col::Total, "5" },
                { Col::Description, "Бетон C25/30 2.123456 m3" } } },
        { "wood at 30 degrees",
            C { { Col::Kind, "Wood" }, { Col::HeightOrDesignation, "Дърво 50x100" }, { Col::PerUnit, "0.005" },
                { Col::Width, "30" }, { Col::Length, "4000" }, { Col::Count, "2" }, { Col::Paint, "0.3" } },
            Language::EN, '.',
            C { { Col::Single, "0.02309" }, { Col::Total, "0.04618" }, { Col::PaintTotal, "2.4" },
                { Col::Description, "Дърво 50x100 L=4618.802 mm" } } },
        { "wood at 90 degrees stays finite",
            C { { Col::Kind, "Wood" }, { Col::HeightOrDesignation, "W" }, { Col::PerUnit, "0" }, { Col::Width, "90" },
                { Col::Length, "1" }, { Col::Count, "1" }, { Col::Paint, "0" } },
            Language::BG, '.', C { { Col::Single, "0" } } },
        { "other kinds are skipped",
            C { { Col::Kind, "plate" }, { Col::Description, "ръчно" }, { Col::HeightOrDesignation, "10" } },
            Language::BG, '.', C { { Col::Description, "ръчно" }, { Col::Single, "" } } },
        { "anchors are skipped", C { { Col::Kind, "Anchors" }, { Col::Description, "анкер" }, { Col::Count, "x" } },
            Language::BG, '.', C { { Col::Description, "анкер" } } },
    };
    // Each case gets a fresh table and is named in any failure message through SCOPED_TRACE.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SpecTable table = oneItem(c.input);
        calculate(table, c.language, c.sep);
        for (const auto& [col, text] : c.expected)
            EXPECT_EQ(table.cell(col, 2), text) << "column " << col;
    }
}

// With the width set to 90 degrees, the slanted length is divided by a cosine that is almost zero.
// The result is a huge number that is still finite, and the rfind(…, 0) == 0 check is a
// starts-with test on the description.
TEST(Calculation, WoodDescriptionOfAVerticalPieceIsAHugeFiniteLength)
{
    SpecTable table = oneItem({ { Col::Kind, "Wood" }, { Col::HeightOrDesignation, "W" }, { Col::PerUnit, "0" },
        { Col::Width, "90" }, { Col::Length, "1" }, { Col::Count, "1" }, { Col::Paint, "0" } });
    calculate(table, Language::BG, '.');
    const std::string d(table.cell(Col::Description, 2));
    // cos of the ten-digit pi/2 is about 2.95E-10, so L is about 3.39E9 mm
    EXPECT_EQ(d.rfind("W L=33910189", 0), 0u) << d;
}

// Sum for column 7: 3 (1.5 × 2 pieces) + 10.25 (the Anchors row keeps its text) + 0 ("abc") +
// 1000.5 ("1.000,5" with its dot dropped) + 4 (Concrete keeps its own Total) = 1017.75. The paint
// sum is 0.5, and all of it comes from the Anchors row.
TEST(Calculation, TotalsSumColumnsSevenAndSixteenLeniently)
{
    SpecTable table(kColumnCount, 8);
    table.setCell(Col::Kind, 2, "Pieces");
    table.setCell(Col::PerUnit, 2, "1,5");
    table.setCell(Col::Count, 2, "2");
    table.setCell(Col::Kind, 3, "Anchors"); // counts with what it holds
    table.setCell(Col::Total, 3, "10,25");
    table.setCell(Col::PaintTotal, 3, "0,5");
    table.setCell(Col::Kind, 4, "Other");
    table.setCell(Col::Total, 4, "abc"); // no number: 0
    table.setCell(Col::Kind, 5, "Other");
    table.setCell(Col::Total, 5, "1.000,5"); // thousands separator ignored
    table.setCell(Col::Kind, 6, "Concrete"); // no weight of its own
    table.setCell(Col::Length, 6, "2");
    table.setCell(Col::Count, 6, "1");
    table.setCell(Col::Total, 6, "4");
    calculate(table, Language::BG, ',');
    EXPECT_EQ(table.cell(Col::Total, 7), "1017,75");
    EXPECT_EQ(table.cell(Col::PaintTotal, 7), "0,5");
}

// With only three rows, row 2 is the totals row and there are no items, so both sums come out as 0
// and are written as "0".
TEST(Calculation, OnlyTheTotalsRowGetsZeros)
{
    SpecTable table(kColumnCount, 3);
    calculate(table, Language::BG, '.');
    EXPECT_EQ(table.cell(Col::Total, 2), "0");
    EXPECT_EQ(table.cell(Col::PaintTotal, 2), "0");
}

// Worked values: 42.3 × 1.2345 = 52.22 each, and × 3 = 156.66. The plate is 1.94 each, and × 2 =
// 3.88. Together that gives 160.54 in the totals row. The second run must read these comma results
// back unchanged, so the table comes out identical cell for cell.
TEST(Calculation, RunningTwiceGivesTheSameTableAndCommaResultsReadBack)
{
    SpecTable table(kColumnCount, 5);
    const Cells rows[] = {
        { { Col::Kind, "Profile" }, { Col::HeightOrDesignation, "HEA 200" }, { Col::PerUnit, "42,3" },
            { Col::Paint, "1,14" }, { Col::Length, "1234,5" }, { Col::Count, "3" } },
        { { Col::Kind, "Plate" }, { Col::HeightOrDesignation, "8" }, { Col::Width, "123,4" }, { Col::Length, "250" },
            { Col::Count, "2" } },
    };
    for (int i = 0; i < 2; ++i)
        for (const auto& [col, text] : rows[i])
            table.setCell(col, 2 + i, text);
    calculate(table, Language::BG, ',');
    SpecTable first = table;
    first.setObserver(nullptr);
    EXPECT_EQ(table.cell(Col::Single, 2), "52,22");
    EXPECT_EQ(table.cell(Col::Total, 4), "160,54");
    calculate(table, Language::BG, ',');
    for (int row = 0; row < table.rowCount(); ++row)
        for (int col = 0; col < kColumnCount; ++col)
            EXPECT_EQ(table.cell(col, row), first.cell(col, row)) << col << "," << row;
}

TEST(Calculation, StopsAtTheFirstBadCellAndKeepsWhatWasWritten)
{
    SpecTable table(kColumnCount, 6);
    // Row 2 computes; row 3 fails at its paint step; row 4 is never reached.
    const Cells rows[] = {
        { { Col::Kind, "Pieces" }, { Col::PerUnit, "2" }, { Col::Count, "3" } },
        { { Col::Kind, "Profile" }, { Col::HeightOrDesignation, "IPE 100" }, { Col::PerUnit, "8.1" },
            { Col::Paint, "n/a" }, { Col::Length, "1000" }, { Col::Count, "1" } },
        { { Col::Kind, "Pieces" }, { Col::PerUnit, "5" }, { Col::Count, "1" }, { Col::Total, "old" } },
    };
    for (int i = 0; i < 3; ++i)
        for (const auto& [col, text] : rows[i])
            table.setCell(col, 2 + i, text);
    table.setCell(Col::Total, 5, "old total");
    // The exception carries the failing cell's column and row as well as the message, so callers
    // can point at the exact cell.
    try {
        calculate(table, Language::BG, '.');
        FAIL() << "no error";
    } catch (const kovanor::common::CellConversionError& e) {
        EXPECT_STREQ(e.what(), "'n/a' is not a valid floating point value");
        EXPECT_EQ(e.col(), Col::Paint);
        EXPECT_EQ(e.row(), 3);
    }
    // Row 2 finished. Row 3 got its single weight, total and description before its paint cell
    // failed, so PaintTotal stays empty. Row 4 and the totals row keep their old text.
    EXPECT_EQ(table.cell(Col::Total, 2), "6");
    EXPECT_EQ(table.cell(Col::Single, 3), "8.1");
    EXPECT_EQ(table.cell(Col::Total, 3), "8.1");
    EXPECT_EQ(table.cell(Col::Description, 3), "Профил IPE 100 L=1000 mm");
    EXPECT_EQ(table.cell(Col::PaintTotal, 3), "");
    EXPECT_EQ(table.cell(Col::Total, 4), "old");
    EXPECT_EQ(table.cell(Col::Total, 5), "old total");
}

// Each rule reads its cells in a fixed order, and the first bad one is the one reported. Item
// cells are parsed strictly with the given separator, so "1,5" fails under '.', while the totals
// row would read it leniently.
TEST(Calculation, ReportsTheCellsInTheOrderTheRuleReadsThem)
{
    struct Case {
        const char* name;
        Cells input;
        const char* message;
    } cases[] = {
        { "plate reads thickness before length",
            { { Col::Kind, "Plate" }, { Col::HeightOrDesignation, "t" }, { Col::Width, "100" }, { Col::Length, "L" } },
            "'t' is not a valid floating point value" },
        { "empty count", { { Col::Kind, "Pieces" }, { Col::PerUnit, "1" } }, "'' is not a valid floating point value" },
        { "the other separator is not a number",
            { { Col::Kind, "Pieces" }, { Col::PerUnit, "1,5" }, { Col::Count, "1" } },
            "'1,5' is not a valid floating point value" },
        { "wood reads its angle first", { { Col::Kind, "Wood" }, { Col::Width, "ъгъл" }, { Col::Length, "" } },
            "'ъгъл' is not a valid floating point value" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SpecTable table = oneItem(c.input);
        try {
            calculate(table, Language::BG, '.');
            ADD_FAILURE() << "no error";
        } catch (const ConversionError& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
}

// Two plates of 1.57 kg are computed; a third is inserted between them. Its
// hand-off appends a blank row at the end, which leaves the old totals row
// above it as an ordinary row: its sums are not items and must not count.
TEST(Calculation, OldTotalsLeftAboveTheLastRowDoNotCount)
{
    SpecTable table(kColumnCount, 3);
    const auto yes = [](std::string_view) { return true; };
    // The cursor is put on row 2, the last row. Each writePlate fills the current row and appends
    // one more row. After two plates and calculate, rows 2 and 3 are items and row 4 holds 2 ×
    // 1.57 = 3.14.
    table.setCurrent(1, 2);
    writePlate(table, yes);
    writePlate(table, yes);
    calculate(table, Language::BG, ',');
    ASSERT_EQ(table.cell(Col::Total, 4), "3,14");
    table.setCurrent(1, 3);
    // Inserting above row 3 and writing a plate into it gives seven rows. The old totals row moves
    // to row 5, and row 6 is the new last row.
    insertRowAbove(table);
    writePlate(table, yes);
    ASSERT_EQ(table.rowCount(), 7);
    ASSERT_EQ(table.cell(Col::Total, 5), "3,14"); // the old totals, now above the last row
    calculate(table, Language::BG, ',');
    // Only the three plates count: 3 × 1.57 = 4.71, and paint 3 × 0.04 = 0.12. Row 5's 3.14 is not
    // added in.
    EXPECT_EQ(table.cell(Col::Total, 6), "4,71");
    EXPECT_EQ(table.cell(Col::PaintTotal, 6), "0,12");
    EXPECT_EQ(table.cell(Col::Total, 5), "3,14") << "the old sums are left as they are";

    // Numbering over the run leaves them out too.
    table.setCurrent(0, 2);
    // The selection covers rows 2 to 5. numberElement writes the element weight into the first
    // row, and the old totals in row 5 are again left out.
    table.setSelection({ 0, 2, 0, 5 });
    numberElement(table, ',');
    EXPECT_EQ(table.cell(Col::ElementWeight, 2), "4,71");

    // A row with anything of an item in it still counts.
    for (const auto& [col, text] :
        Cells { { Col::Description, "ръчно" }, { Col::Kind, "Other" }, { Col::Count, "1" } }) {
        SpecTable t(kColumnCount, 4);
        t.setCell(Col::Total, 2, "5");
        t.setCell(col, 2, text);
        calculate(t, Language::BG, '.');
        EXPECT_EQ(t.cell(Col::Total, 3), "5") << col;
    }
}

// The column has 1.5, empty, " 2 ", "x", "1,000.25" and "-0.5". Read leniently, these sum to 1.5 +
// 0 + 2 + 0 + 1000.25 − 0.5 = 1003.25. The last two checks show that a range that runs backwards
// sums to 0, and that a last row past the end adds nothing more.
TEST(ColumnSum, ReadsEveryCellLeniently)
{
    SpecTable table(kColumnCount, 8);
    const char* texts[] = { "1.5", "", " 2 ", "x", "1,000.25", "-0.5" };
    for (int i = 0; i < 6; ++i)
        table.setCell(Col::Total, 2 + i, texts[i]);
    EXPECT_DOUBLE_EQ(columnSum(table, Col::Total, 2, 7, '.'), 1003.25);
    EXPECT_DOUBLE_EQ(columnSum(table, Col::Total, 2, 2, '.'), 1.5);
    EXPECT_DOUBLE_EQ(columnSum(table, Col::Total, 5, 4, '.'), 0);
    EXPECT_DOUBLE_EQ(columnSum(table, Col::Total, 2, 100, '.'), 1003.25);
}
