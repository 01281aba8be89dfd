#include "spec/Calculation.h"

#include "common/Errors.h"
#include "common/Rounding.h"
#include "common/Units.h"
#include "spec/RowKinds.h"
#include "spec/SpecTable.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

namespace kovanor::spec {

namespace {

using common::kMm2PerM2;
using common::kMmPerM;
using common::R2;
using common::R3;
using common::R4;
using common::R5;

// One row being computed: N(j) reads a number, T(j) the text as it is, and
// set(j, x) writes number text. Every write lands before the next read, so a
// step that reads a column just written reads the new text.
class Row {
public:
    Row(SpecTable& table, int row, common::DecimalSeparator sep)
        : table_(table)
        , row_(row)
        , sep_(sep)
    {
    }

    // A text that is no number raises the conversion error with its cell.
    long double N(int col) const
    {
        const std::string_view text = table_.cell(col, row_);
        try {
            return common::readNumber(text, sep_);
        } catch (const common::ConversionError&) {
            throw common::CellConversionError(text, col, row_);
        }
    }
    std::string T(int col) const { return std::string(table_.cell(col, row_)); }
    void set(int col, double value) { table_.setCell(col, row_, common::formatNumber(value, sep_)); }
    void setText(int col, std::string text) { table_.setCell(col, row_, std::move(text)); }
    std::string number(double value) const { return common::formatNumber(value, sep_); }

private:
    SpecTable& table_;
    int row_;
    common::DecimalSeparator sep_;
};

// A flat plate: thickness, width and length in mm in columns 12, 13, 14.
void plate(Row& r, Language language)
{
    const long double thickness = r.N(Col::HeightOrDesignation);
    const long double width = r.N(Col::Width);
    const long double length = r.N(Col::Length);
    const double volume = static_cast<double>(length * (thickness * width) / kMmPerM); // mm3 / 1000
    r.set(Col::Single, R2(volume * common::kSteelDensity / kMm2PerM2)); // kg
    r.set(Col::Total, R2(r.N(Col::Single) * r.N(Col::Count)));
    const char* word = language == Language::BG ? "Планка " : "Plate ";
    r.setText(Col::Description,
        word + r.T(Col::HeightOrDesignation) + " x " + r.T(Col::Width) + " x " + r.T(Col::Length) + " mm");
    // Both faces painted, edges not counted; m2 of one plate.
    const double paint = R4(r.N(Col::Width) * r.N(Col::Length) * 2 / kMm2PerM2);
    r.set(Col::Paint, paint);
    r.set(Col::PaintTotal, R4(r.N(Col::Count) * paint));
}

// Paint of the row: m2 per metre times the length of all pieces in metres.
void paintPerMetre(Row& r)
{
    const long double perMetre = r.N(Col::Paint);
    const long double length = r.N(Col::Length);
    r.set(Col::PaintTotal, R2(perMetre * (length * r.N(Col::Count)) / kMmPerM));
}

// Weight of one piece from kg/m and the length in mm, then of the row.
void weightPerMetre(Row& r)
{
    const long double length = r.N(Col::Length);
    r.set(Col::Single, R2(length * r.N(Col::PerUnit) / kMmPerM));
    const long double single = r.N(Col::Single);
    r.set(Col::Total, R2(single * r.N(Col::Count)));
}

void profile(Row& r, Language language)
{
    weightPerMetre(r);
    const char* word = language == Language::BG ? "Профил " : "Profil ";
    r.setText(Col::Description, word + r.T(Col::HeightOrDesignation) + " L=" + r.T(Col::Length) + " mm");
    paintPerMetre(r);
}

void pieces(Row& r)
{
    const long double count = r.N(Col::Count);
    r.set(Col::Total, R2(count * r.N(Col::PerUnit)));
    r.setText(Col::Description, r.T(Col::HeightOrDesignation));
}

void bolts(Row& r)
{
    weightPerMetre(r);
    r.setText(
        Col::Description, r.T(Col::Count) + " " + r.T(Col::HeightOrDesignation) + " x " + r.T(Col::Length) + " mm");
}

// Per-piece calculator items: kg and m2 of one piece in columns 5 and 15.
void customPerPiece(Row& r)
{
    const long double count = r.N(Col::Count);
    r.set(Col::Total, R2(count * r.N(Col::PerUnit)));
    r.set(Col::PaintTotal, R2(r.N(Col::Count) * r.N(Col::Paint)));
}

// Per-metre calculator items: kg/m and m2/m, length in mm.
void customPerMetre(Row& r)
{
    weightPerMetre(r);
    paintPerMetre(r);
}

// Concrete: the quantity of one element (column 14) in the row's unit.
void concrete(Row& r)
{
    r.set(Col::PerUnit, R5(r.N(Col::Length)));
    const long double quantity = r.N(Col::Length);
    r.set(Col::Single, R5(quantity * r.N(Col::Count)));
    r.setText(Col::Description, r.T(Col::HeightOrDesignation) + " " + r.T(Col::Length) + " " + r.T(Col::Unit));
}

// Timber: quantity per metre in column 5, the piece inclined by column 13
// degrees, its length in plan in column 14.
void wood(Row& r)
{
    const double angle = static_cast<double>(r.N(Col::Width) * common::kPi / common::kDegreesPerPi);
    const long double k = std::cos(static_cast<long double>(angle));
    const double trueLength = R3(r.N(Col::Length) / k); // mm
    r.set(Col::Single, R5(r.N(Col::PerUnit) * trueLength / kMmPerM));
    const long double count = r.N(Col::Count);
    r.set(Col::Total, R5(count * r.N(Col::Single)));
    r.setText(Col::Description, r.T(Col::HeightOrDesignation) + " L=" + r.number(trueLength) + " mm");
    paintPerMetre(r); // with the length in plan, not the true length
}

void calculateRow(SpecTable& table, int row, Language language, common::DecimalSeparator sep)
{
    Row r(table, row, sep);
    const std::string_view kind = table.cell(Col::Kind, row);
    if (kind == RowKind::Plate)
        plate(r, language);
    else if (kind == RowKind::Profile)
        profile(r, language);
    else if (kind == RowKind::Pieces)
        pieces(r);
    else if (kind == RowKind::Bolts)
        bolts(r);
    else if (kind == RowKind::Custom || kind == RowKind::Custom2 || kind == RowKind::Custom4
        || kind == RowKind::Custom5)
        customPerPiece(r);
    else if (kind == RowKind::Custom1 || kind == RowKind::Custom3)
        customPerMetre(r);
    else if (kind == RowKind::Concrete)
        concrete(r);
    else if (kind == RowKind::Wood)
        wood(r);
    // Any other kind ("Other", "Anchors", empty, ...) is left as it is.
}

} // namespace

double columnSum(const SpecTable& table, int col, int firstRow, int lastRow, common::DecimalSeparator sep)
{
    long double sum = 0;
    for (int row = firstRow; row <= lastRow; ++row)
        sum += common::readLenient(table.cell(col, row), sep);
    return static_cast<double>(sum);
}

bool holdsOnlyTotals(const SpecTable& table, int row)
{
    for (int c = 0; c < table.colCount(); ++c) {
        const bool sumOrElement = c == Col::Element || c == Col::Position || c == Col::Total || c == Col::ElementWeight
            || c == Col::PaintTotal || c == Col::ElementPaint;
        if (!sumOrElement && !table.isCellEmpty(c, row))
            return false;
    }
    return true;
}

double itemColumnSum(const SpecTable& table, int col, int firstRow, int lastRow, common::DecimalSeparator sep)
{
    long double sum = 0;
    for (int row = std::max(firstRow, 0); row <= std::min(lastRow, table.rowCount() - 1); ++row)
        if (!holdsOnlyTotals(table, row))
            sum += common::readLenient(table.cell(col, row), sep);
    return static_cast<double>(sum);
}

void calculate(SpecTable& table, Language language, common::DecimalSeparator sep)
{
    // The row count is read again on every pass.
    for (int row = kFirstItemRow; row <= table.rowCount() - 2; ++row)
        calculateRow(table, row, language, sep);

    const int totals = table.rowCount() - 1;
    if (totals < kFirstItemRow)
        return; // no totals row below the headers: nothing to write
    const int lastItem = totals - 1;
    table.setCell(
        Col::Total, totals, common::formatNumber(itemColumnSum(table, Col::Total, kFirstItemRow, lastItem, sep), sep));
    table.setCell(Col::PaintTotal, totals,
        common::formatNumber(itemColumnSum(table, Col::PaintTotal, kFirstItemRow, lastItem, sep), sep));
}

} // namespace kovanor::spec
