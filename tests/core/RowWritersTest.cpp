/*
 * Tests how catalogue items and the default plate are written into a SpecTable. writeCatalogueRow
 * fills the current row from a catalogue row and section defaults. If that row is blank it writes
 * without asking, appends a row and moves the cursor down. If the row is not blank it asks the
 * Confirm callback first, and on yes overwrites in place. writePlate follows the same two paths
 * with fixed plate values.
 */
#include "spec/RowWriters.h"
#include "common/Errors.h"
#include "spec/Columns.h"
#include "spec/SpecTable.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

using namespace kovanor::spec;

namespace {

// Fields in order kind, unit, note and material, as the first test's expected map shows.
const SectionDefaults kHea { "Profile", "mm", "2T HE EN 53-62", "S235" };
// Designation, weight per unit and paint area, landing in HeightOrDesignation, PerUnit and Paint.
const CatalogueRow kHea200 { "HEA 200", "42.3", "1.14" };

// Builds a Confirm that checks the question text, counts each call through the optional pointer
// and gives the fixed answer.
Confirm answer(bool yes, int* asked = nullptr)
{
    // The lambda captures by value, so the counter pointed to must outlive the returned Confirm.
    return [=](std::string_view q) {
        EXPECT_EQ(q, "Overwrite row?");
        if (asked)
            ++*asked;
        return yes;
    };
}

} // namespace

TEST(CatalogueRowWrite, FillsABlankRowAndMovesDown)
{
    // In a three-row table the write lands on row 2, the last row.
    SpecTable table(kColumnCount, 3);
    int asked = 0;
    writeCatalogueRow(table, kHea200, kHea, false, '.', answer(true, &asked));
    const std::map<int, std::string> expected { { Col::Kind, "Profile" }, { Col::Unit, "mm" },
        { Col::Note, "2T HE EN 53-62" }, { Col::Material, "S235" }, { Col::HeightOrDesignation, "HEA 200" },
        { Col::PerUnit, "42.3" }, { Col::Paint, "1.14" }, { Col::Count, "1" }, { Col::Length, "1000" },
        { Col::Width, "" }, { Col::Description, "" }, { Col::Single, "" } };
    for (const auto& [col, text] : expected)
        EXPECT_EQ(table.cell(col, 2), text) << "column " << col;
    // Row 2 was blank, so the callback was never asked.
    EXPECT_EQ(asked, 0);
    // The write appended a row (3 to 4) and put the cursor on the new row 3, in the Position
    // column.
    EXPECT_EQ(table.rowCount(), 4);
    EXPECT_EQ(table.currentRow(), 3);
    EXPECT_EQ(table.currentCol(), Col::Position);

    // The second write lands on the appended row 3 and appends row 4.
    writeCatalogueRow(table, kHea200, kHea, false, '.', answer(true, &asked));
    EXPECT_EQ(table.cell(Col::HeightOrDesignation, 3), "HEA 200");
    EXPECT_EQ(table.rowCount(), 5);
    EXPECT_EQ(table.currentRow(), 4);
}

TEST(CatalogueRowWrite, OverwriteKeepsMaterialAndDescriptionAndStays)
{
    SpecTable table(kColumnCount, 4);
    // Non-blank cells in row 2 make the next write an overwrite that needs a yes.
    table.setCell(Col::Kind, 2, "Plate");
    table.setCell(Col::Material, 2, "S355");
    table.setCell(Col::Description, 2, "Планка");
    table.setCell(Col::Width, 2, "100");
    table.setCurrent(4, 2);
    int asked = 0;
    // A no leaves the row untouched and reports Declined.
    EXPECT_EQ(writeCatalogueRow(table, kHea200, kHea, false, '.', answer(false, &asked)), HandOffResult::Declined);
    EXPECT_EQ(table.cell(Col::Kind, 2), "Plate");

    // On yes the kind is replaced, while Material and Description keep their old values and Width
    // is cleared. No row is appended and the cursor stays on row 2.
    EXPECT_EQ(writeCatalogueRow(table, kHea200, kHea, false, '.', answer(true, &asked)), HandOffResult::Overwrote);
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(table.cell(Col::Kind, 2), "Profile");
    EXPECT_EQ(table.cell(Col::Material, 2), "S355");
    EXPECT_EQ(table.cell(Col::Description, 2), "Планка");
    EXPECT_EQ(table.cell(Col::Width, 2), "");
    EXPECT_EQ(table.rowCount(), 4);
    EXPECT_EQ(table.currentRow(), 2);
}

TEST(CatalogueRowWrite, LengthAndWidthFollowTheKind)
{
    struct Case {
        const char* kind;
        const char* length;
        const char* width;
    } cases[] = { { "Pieces", "", "" }, { "Wood", "1000", "0" }, { "Bolts", "1000", "" }, { "pieces", "1000", "" } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        SpecTable table(kColumnCount, 3);
        writeCatalogueRow(table, { "x", "1", "2" }, { c.kind, "", "", "" }, false, '.', answer(true));
        EXPECT_EQ(table.cell(Col::Length, 2), c.length);
        EXPECT_EQ(table.cell(Col::Width, 2), c.width);
    }
}

TEST(CatalogueRowWrite, DoubledConvertsInTheLocaleAndWritesTwo)
{
    struct Case {
        char sep;
        CatalogueRow item;
        const char* kg;
        const char* paint;
    } cases[] = { { '.', { "HEA 100", "16.7", "0.5" }, "33.4", "1" },
        { ',', { "HEA 100", "16,7", "0,561" }, "33,4", "1,122" } };
    for (const auto& c : cases) {
        SpecTable table(kColumnCount, 3);
        writeCatalogueRow(table, c.item, kHea, true, c.sep, answer(true));
        EXPECT_EQ(table.cell(Col::PerUnit, 2), c.kg);
        EXPECT_EQ(table.cell(Col::Paint, 2), c.paint);
        EXPECT_EQ(table.cell(Col::Count, 2), "2");
    }
}

// Paint "—" cannot be read as a number, so a ConversionError is thrown.
TEST(CatalogueRowWrite, DoubledStopsAtABadValueWithoutAppending)
{
    SpecTable table(kColumnCount, 3);
    try {
        writeCatalogueRow(table, { "HEA 100", "16.7", "—" }, kHea, true, '.', answer(true));
        FAIL() << "no error";
    } catch (const kovanor::common::ConversionError& e) {
        EXPECT_STREQ(e.what(), "'—' is not a valid floating point value");
    }
    // Cells written before the failing conversion stay: designation, material and the doubled
    // weight. Paint and Count stay empty, no row is appended and the cursor does not move.
    EXPECT_EQ(table.cell(Col::HeightOrDesignation, 2), "HEA 100");
    EXPECT_EQ(table.cell(Col::Material, 2), "S235");
    EXPECT_EQ(table.cell(Col::PerUnit, 2), "33.4");
    EXPECT_EQ(table.cell(Col::Paint, 2), "");
    EXPECT_EQ(table.cell(Col::Count, 2), "");
    EXPECT_EQ(table.rowCount(), 3);
    EXPECT_EQ(table.currentRow(), 2);
}

TEST(CatalogueRowWrite, WithoutDoublingAnyTextIsCopied)
{
    SpecTable table(kColumnCount, 3);
    // Without doubling, an empty weight and a non-numeric paint are copied verbatim without any
    // conversion.
    writeCatalogueRow(table, { "Заглавие", "", "abc" }, kHea, false, '.', answer(true));
    EXPECT_EQ(table.cell(Col::PerUnit, 2), "");
    EXPECT_EQ(table.cell(Col::Paint, 2), "abc");
}

TEST(PlateWrite, WritesTheDefaultPlateOnBothPaths)
{
    // Row 2 starts non-blank in PerUnit, Note and Material but has no Kind on the first pass. The
    // plate is written there without a question and a row is appended (5 rows). With Kind set, the
    // write overwrites in place (4 rows).
    for (bool overwrite : { false, true }) {
        SCOPED_TRACE(overwrite ? "overwrite" : "blank row");
        SpecTable table(kColumnCount, 4);
        table.setCell(Col::PerUnit, 2, "42.3");
        table.setCell(Col::Note, 2, "keep");
        table.setCell(Col::Material, 2, "S355");
        if (overwrite)
            table.setCell(Col::Kind, 2, "Profile");
        writePlate(table, answer(true));
        // On both paths PerUnit is cleared while Note and Material are kept.
        const std::map<int, std::string> expected { { Col::Kind, "Plate" }, { Col::Unit, "mm" },
            { Col::HeightOrDesignation, "10" }, { Col::Width, "100" }, { Col::Count, "1" }, { Col::Length, "200" },
            { Col::PerUnit, "" }, { Col::Note, "keep" }, { Col::Material, "S355" } };
        for (const auto& [col, text] : expected)
            EXPECT_EQ(table.cell(col, 2), text) << "column " << col;
        EXPECT_EQ(table.rowCount(), overwrite ? 4 : 5);
    }
}
