/*
 * Shared helpers for the calculators: reading a millimetre field as metres, refusing values a
 * double cannot hold, rounding, and writing a calculator's result into one row of the bill of
 * materials. Each calculator reads its fields with readMetres or readNumber, computes in long
 * double, and narrows each result through finite or rounded. Its hand-off later passes the held
 * values and the output texts to handOffRow together with a layout of cells. The two layouts that
 * several calculators share are defined here.
 */
#include "calculators/Calculator.h"

#include "common/Errors.h"
#include "common/Rounding.h"
#include "common/Units.h"
#include "spec/Columns.h"
#include "spec/RowKinds.h"
#include "spec/SpecTable.h"

#include <cfloat>
#include <cmath>

namespace kovanor::calculators {

double readMetres(std::string_view text, common::DecimalSeparator sep)
{
    // The division is done in long double, and the quotient passes through finite, so a quotient
    // that is NaN or out of range becomes an InputError instead of a stored value.
    return finite(static_cast<long double>(common::readNumber(text, sep)) / common::kMmPerM);
}

namespace {

// Refuses a value beyond the range of a double, and NaN (the negated test).
void checkRange(long double value)
{
    if (!(std::fabs(value) <= static_cast<long double>(DBL_MAX)))
        throw common::InputError("The result is not a finite number; check the input values.");
}

} // namespace

double finite(long double value)
{
    // The check runs on the long double before the cast below, because a value above DBL_MAX would
    // otherwise narrow to infinity with no error.
    checkRange(value);
    return static_cast<double>(value);
}

double rounded(long double value, int places)
{
    // Rounded from the extended value: narrowing it to a double first moves
    // a value that lies just beside a tie onto it (or off it).
    checkRange(value);
    // The result of roundTo is narrowed through finite, which checks it once more before the cast.
    return finite(common::roundTo(value, places));
}

spec::HandOffResult handOffRow(spec::SpecTable& table, const spec::Confirm& confirm, std::span<const RowCell> layout,
    const OutputTexts& texts, double paint, common::DecimalSeparator sep)
{
    // spec::handOff picks the target row and asks whether to overwrite it; this lambda only fills
    // the cells of that row, and it ignores the bool argument.
    return spec::handOff(table, spec::HandOffVariant::Calculator, confirm, [&](spec::SpecTable& t, int row, bool) {
        // Everything that can fail comes before the first write.
        const std::string weight = common::formatNumber(common::readNumber(texts.weight, sep), sep);
        const std::string paintText = common::formatNumber(paint, sep);
        // Cells are written in the order of the layout, not in column order; a Fixed cell with
        // empty text clears its column.
        for (const RowCell& cell : layout) {
            switch (cell.slot) {
            case Slot::Description:
                t.setCell(cell.col, row, texts.description);
                break;
            case Slot::Weight:
                t.setCell(cell.col, row, weight);
                break;
            case Slot::Paint:
                t.setCell(cell.col, row, paintText);
                break;
            case Slot::Fixed:
                t.setCell(cell.col, row, std::string(cell.text));
                break;
            }
        }
    });
}

// One piece, unit mm and length 1000, with height and width cleared. PerUnit receives the
// per-metre weight and Paint the per-metre surface.
const std::array<RowCell, 9> kPerMetreCustom1Row { {
    { spec::Col::Description, Slot::Description },
    { spec::Col::Unit, Slot::Fixed, "mm" },
    { spec::Col::Count, Slot::Fixed, "1" },
    { spec::Col::PerUnit, Slot::Weight },
    { spec::Col::Kind, Slot::Fixed, spec::RowKind::Custom1 },
    { spec::Col::HeightOrDesignation, Slot::Fixed, "" },
    { spec::Col::Width, Slot::Fixed, "" },
    { spec::Col::Length, Slot::Fixed, "1000" },
    { spec::Col::Paint, Slot::Paint },
} };

// Each Fixed cell of kind holds a view of `kind`, not a copy, so `kind` must outlive the returned
// array. There is no Length cell, so the length already in the row stays.
std::array<RowCell, 8> sheetPieceRow(std::string_view kind)
{
    using namespace spec::Col;
    return { {
        { PerUnit, Slot::Weight },
        { Kind, Slot::Fixed, kind },
        { Count, Slot::Fixed, "1" },
        { HeightOrDesignation, Slot::Fixed, "" },
        { Width, Slot::Fixed, "" },
        { Unit, Slot::Fixed, "pcs" },
        { Paint, Slot::Paint },
        { Description, Slot::Description },
    } };
}

} // namespace kovanor::calculators
