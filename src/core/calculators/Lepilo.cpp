/*
 * Works out the injection resin for bonded anchors in four steps that share two TextGrid tables.
 * resinPerAnchor fills the per-anchor table from the fields. addToMix copies a per-anchor row into
 * the combination table. totalResin multiplies and sums the combination rows into a number of
 * packages, and handOffResin writes the description and that number into the bill of materials.
 * The drop-down items and start texts feed the fields, and the row commands keep at least one row
 * under the combination header.
 */
#include "calculators/Lepilo.h"

#include "common/Errors.h"
#include "common/Rounding.h"
#include "common/Units.h"
#include "spec/SpecTable.h"

#include <algorithm>
#include <cmath>
#include <exception>

namespace kovanor::calculators {

using common::DecimalSeparator;
using common::formatNumber;
using common::readNumber;

namespace {

// The drilled hole (mm) for each listed anchor diameter, in the order of the
// drop-down items.
constexpr std::array<int, 8> kHoleForListed = { 10, 12, 14, 18, 22, 28, 31, 34 };

std::string numberText(long double value, DecimalSeparator sep)
{
    // The long double results are narrowed to double only here, when they are shown.
    return formatNumber(static_cast<double>(value), sep);
}

} // namespace

const std::vector<std::string>& resinDiameterItems()
{
    static const std::vector<std::string> items = { "8", "10", "12", "16", "20", "24", "27", "30" };
    return items;
}

const std::vector<std::string>& resinPackageItems()
{
    static const std::vector<std::string> items = { "1400000", "500000", "330000" };
    return items;
}

ResinStartTexts resinStartTexts(DecimalSeparator sep)
{
    // The order follows ResinStartTexts: length, fill, hole. Only the fill goes through
    // formatNumber, since it alone has a decimal separator.
    return { "210", formatNumber(0.667, sep), "28" };
}

std::optional<std::string> resinHoleForDiameter(int itemIndex)
{
    // An index outside the eight listed items gives nothing.
    if (itemIndex < 0 || itemIndex >= static_cast<int>(kHoleForListed.size()))
        return std::nullopt;
    return std::to_string(kHoleForListed[itemIndex]);
}

TextGrid makePerAnchorTable()
{
    return TextGrid(kPerAnchorCols, kPerAnchorRows, 1);
}

TextGrid makeMixTable()
{
    return TextGrid(kMixCols, kMixRows, 1);
}

const std::array<std::string_view, kPerAnchorCols>& perAnchorHeaders()
{
    static constexpr std::array<std::string_view, kPerAnchorCols> headers
        = { "d,mm", "hole,mm", "L,mm", "A,mm2", "V,mm3", "Resin,mm3", "Total" };
    return headers;
}

const std::array<std::string_view, 3>& mixHeaders()
{
    static constexpr std::array<std::string_view, 3> headers = { "d", "Resin,mm3", "Pcs" };
    return headers;
}

void resinPerAnchor(const ResinFields& fields, TextGrid& perAnchor, TextGrid& mix, DecimalSeparator sep)
{
    // The fields are converted in this order, so the first bad text decides which conversion error
    // is thrown.
    const long double hole = readNumber(fields.hole, sep);
    const long double d = readNumber(fields.diameter, sep);
    const long double length = readNumber(fields.length, sep);
    const long double fill = readNumber(fields.fill, sep);
    const long double package = readNumber(fields.package, sep);

    // For example, hole 28, L 210 and f 0.667 give A = 784 * pi / 4, about 615.75 mm2, then V
    // about 129308 mm3 and resin about 86248 mm3.
    const long double area = hole * hole * common::kPi / 4; // mm2
    const long double volume = area * length; // mm3
    const long double resin = fill * volume; // mm3 per anchor
    // This check comes before the division below, so the package count never divides by zero.
    if (resin == 0)
        throw common::InputError("The resin volume of one anchor is 0: the hole diameter, the depth h1 and the "
                                 "fill factor must not be 0.");
    // For example, 1400000 / 86248 is about 16.23, which rounds to 16 anchors per package.
    const double perPackage = common::roundTo(package / resin, 0);

    // Every text first, so that a value that cannot be shown changes nothing.
    const std::array<std::string, kPerAnchorCols> values
        = { numberText(d, sep), numberText(hole, sep), numberText(length, sep), numberText(area, sep),
              numberText(volume, sep), numberText(resin, sep), formatNumber(perPackage, sep) };

    for (int c = 0; c < kPerAnchorCols; ++c) {
        // The headers are written again on every run, since both tables start blank.
        perAnchor.setCell(c, 0, std::string(perAnchorHeaders()[c]));
        perAnchor.setCell(c, 1, values[c]);
    }
    // Only the headers of the combination table are written; rows already added to it stay as they
    // are.
    for (int c = 0; c < static_cast<int>(mixHeaders().size()); ++c)
        mix.setCell(c, 0, std::string(mixHeaders()[c]));
}

void addToMix(const TextGrid& perAnchor, TextGrid& mix)
{
    // The copy takes column 0 (d) and column 5 (resin) of the per-anchor row, going by their
    // positions in perAnchorHeaders.
    const int from = perAnchor.currentRow();
    const int to = mix.currentRow();
    if (to < 0)
        return; // no row below the header to write into
    mix.setCell(MixCol::Diameter, to, perAnchor.cell(0, from));
    mix.setCell(MixCol::Resin, to, perAnchor.cell(5, from));
    mix.setCell(MixCol::Pieces, to, "1");
    // The new empty row becomes current in the resin column, so the next addToMix fills it.
    mix.appendRow();
    mix.setCurrent(MixCol::Resin, to + 1);
}

std::string resinDescription(std::string_view packageText, spec::Language language)
{
    const std::string_view lead
        = language == spec::Language::BG ? "Смола Hilti HY RE 200 - " : "Resin Hilti HY RE 200 - ";
    return std::string(lead) + std::string(packageText) + " mm3";
}

ResinTotals totalResin(TextGrid& mix, std::string_view packageText, spec::Language language, DecimalSeparator sep)
{
    const int first = mix.fixedRows();
    // For example, a table with the header, two anchor rows and the empty row has rowCount 4, so
    // rows 1 and 2 are multiplied.
    const int lastMultiplied = mix.rowCount() - 2; // the last row is the empty one step 2 appends

    // The row products are worked out before any is written, so that a zero
    // package can still refuse the whole step; a row that fails keeps the
    // rows above it updated, as when they are written one by one.
    std::vector<std::string> products;
    // The first conversion error is caught and kept, so the products already worked out can be
    // written before it is thrown again.
    std::exception_ptr failure;
    try {
        for (int r = first; r <= lastMultiplied; ++r) {
            const long double resin = readNumber(mix.cell(MixCol::Resin, r), sep);
            const long double pieces = readNumber(mix.cell(MixCol::Pieces, r), sep);
            products.push_back(numberText(resin * pieces, sep));
        }
    } catch (...) {
        failure = std::current_exception();
    }
    auto writeProducts = [&] {
        for (size_t i = 0; i < products.size(); ++i)
            mix.setCell(MixCol::Total, first + static_cast<int>(i), products[i]);
    };
    if (failure) {
        writeProducts();
        std::rethrow_exception(failure);
    }

    // The package text is read after the products. A conversion error writes the products and
    // rethrows, while a zero package throws with no product written.
    double package = 0;
    try {
        package = readNumber(packageText, sep);
    } catch (const common::ConversionError&) {
        writeProducts();
        throw;
    }
    if (package == 0)
        throw common::InputError("The package volume is 0: choose or type the volume of one resin package in mm3.");
    writeProducts();

    double sum = 0;
    // The sum covers every row below the header, the last one included; those rows are read
    // leniently, while the products above were read strictly.
    for (int r = first; r < mix.rowCount(); ++r)
        sum += common::readLenient(mix.cell(MixCol::Total, r), sep);

    ResinTotals totals;
    totals.total = formatNumber(sum, sep);
    // The total is read back from its text, so the packages follow the value as shown: 172496.8 /
    // 1400000 gives 0.12.
    const long double total = readNumber(totals.total, sep);
    totals.packages = formatNumber(common::R2(total / package), sep);
    totals.description = resinDescription(packageText, language);
    return totals;
}

spec::HandOffResult handOffResin(
    spec::SpecTable& table, const spec::Confirm& confirm, const std::string& description, const std::string& packages)
{
    // Only the Description and Count cells of the row are set here.
    return spec::handOff(table, spec::HandOffVariant::Resin, confirm, [&](spec::SpecTable& t, int row, bool) {
        t.setCell(spec::Col::Description, row, description);
        t.setCell(spec::Col::Count, row, packages);
    });
}

void deleteMixRows(TextGrid& mix)
{
    // With no selection, nothing is deleted.
    const int top = mix.selectedTop();
    if (top < 0)
        return;
    // The selected range counts both ends: top 2 to bottom 4 removes 3 rows.
    const int count = mix.selectedBottom() - top + 1;
    const int col = mix.currentCol();
    mix.removeRows(top, count);
    // When only the header is left, an empty row is appended so that a row can still be selected.
    if (mix.rowCount() <= mix.fixedRows())
        mix.appendRow();
    mix.setCurrent(col, top);
}

void insertMixRowAbove(TextGrid& mix)
{
    // With no current row, or with the header current, the new row goes in as the first row below
    // the header.
    const int at = std::max(mix.currentRow(), mix.fixedRows());
    mix.insertRows(at);
    mix.setCurrent(mix.currentCol(), at);
}

void insertMixRowBelow(TextGrid& mix)
{
    // With no current row, the new row goes directly under the header; otherwise it goes under the
    // current row.
    const int at = mix.currentRow() < 0 ? mix.fixedRows() : mix.currentRow() + 1;
    mix.insertRows(at);
    mix.setCurrent(mix.currentCol(), at);
}

} // namespace kovanor::calculators
