#pragma once

#include "common/NumberText.h"
#include "spec/HandOff.h"
#include "spec/Headers.h"

#include <array>
#include <span>
#include <string>
#include <string_view>

namespace kovanor::spec {
class SpecTable;
}

namespace kovanor::calculators {

// A dimension field, typed in mm, read as metres.
double readMetres(std::string_view text, common::DecimalSeparator sep);

// A value stored as a double, refused with InputError when it is NaN or
// beyond the range of a double, so that no such value reaches a field or a
// cell.
double finite(long double value);
// `value` rounded to `places` decimal places, refused like finite().
double rounded(long double value, int places);

// The texts of a calculator's output fields at the moment of its hand-off:
// the user may have edited them by hand.
struct OutputTexts {
    std::string description;
    std::string weight;
};

// One cell of the row a calculator hands to the bill of materials: the
// description, the weight or the paint surface, or a fixed text.
enum class Slot { Description, Weight, Paint, Fixed };
struct RowCell {
    int col;
    Slot slot;
    std::string_view text = {};
};

// The calculator hand-off: target row, "Overwrite row?", the cells of
// `layout` written in its order, then a blank row appended. The weight text
// is converted before any cell is written; a text that is not a number
// leaves the row as it was and appends nothing.
// The row of an item computed per metre ("Custom1": the box and the pipe):
// one piece, one metre long until the user types the length.
extern const std::array<RowCell, 9> kPerMetreCustom1Row;
// The row of a piece bent from sheet (the cone, "Custom4", and the prism,
// "Custom5"): one piece, height and width cleared, the length left as it is.
std::array<RowCell, 8> sheetPieceRow(std::string_view kind);

spec::HandOffResult handOffRow(spec::SpecTable& table, const spec::Confirm& confirm, std::span<const RowCell> layout,
    const OutputTexts& texts, double paint, common::DecimalSeparator sep);

} // namespace kovanor::calculators
