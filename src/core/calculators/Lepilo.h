#pragma once

#include "calculators/TextGrid.h"
#include "common/NumberText.h"
#include "spec/Columns.h"
#include "spec/HandOff.h"
#include "spec/Headers.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kovanor::spec {
class SpecTable;
}

namespace kovanor::calculators {

// Injection resin for bonded anchors. Lengths in mm, volumes in mm3.

// The drop-down items of the anchor diameter and of the package volume, and
// the items selected at start.
const std::vector<std::string>& resinDiameterItems();
const std::vector<std::string>& resinPackageItems();
inline constexpr int kResinStartDiameterIndex = 5; // "24"
inline constexpr int kResinStartPackageIndex = 0; // "1400000"

// The start texts of the other fields. The fill factor is written with the
// locale's separator so that it reads back as a number in that locale.
struct ResinStartTexts {
    std::string length; // embedment depth h1
    std::string fill; // share of the hole the resin fills
    std::string hole; // drilled hole diameter
};
ResinStartTexts resinStartTexts(common::DecimalSeparator sep);

// The drilled hole for the listed diameter at `itemIndex` of the diameter
// drop-down, as whole-number text; nothing for a diameter typed by hand.
std::optional<std::string> resinHoleForDiameter(int itemIndex);

// The per-anchor table (headers in row 0, values in row 1) and the
// combination table (headers in row 0, one row per anchor size, an empty row
// at the end). Both start blank, headers included.
inline constexpr int kPerAnchorCols = 7;
inline constexpr int kPerAnchorRows = 3;
inline constexpr int kMixCols = 4;
inline constexpr int kMixRows = 2;
namespace MixCol {
inline constexpr int Diameter = 0;
inline constexpr int Resin = 1; // resin of one anchor, mm3
inline constexpr int Pieces = 2;
inline constexpr int Total = 3; // resin of the row, mm3
} // namespace MixCol
TextGrid makePerAnchorTable();
TextGrid makeMixTable();
const std::array<std::string_view, kPerAnchorCols>& perAnchorHeaders();
const std::array<std::string_view, 3>& mixHeaders();

// The field texts read by the first step, as typed.
struct ResinFields {
    std::string hole;
    std::string diameter;
    std::string length;
    std::string fill;
    std::string package;
};

// Step 1: hole cross-section A = hole^2 * pi / 4, hole volume V = A * L,
// resin per anchor Vr = f * V and anchors per package n = Vp / Vr rounded to
// a whole number. Fields are converted in the order hole, d, L, f, Vp.
// Writes the headers and the values d, hole, L, A, V, Vr, n into the
// per-anchor table and the headers into the combination table; on any error
// neither table changes. A zero resin volume is an InputError.
void resinPerAnchor(const ResinFields& fields, TextGrid& perAnchor, TextGrid& mix, common::DecimalSeparator sep);

// Step 2: the selected per-anchor row's d and Vr, and a count of "1", into
// the selected combination row; appends an empty row and moves down.
void addToMix(const TextGrid& perAnchor, TextGrid& mix);

// The texts step 3 puts under the combination table.
struct ResinTotals {
    std::string total; // resin of all rows, mm3
    std::string packages; // packages, to 2 decimals
    std::string description; // in the header language
};

// Step 3: column 3 of every row but the header and the last one becomes
// resin * pieces; the total sums column 3 over all rows but the header (the
// last included, leniently); packages = total / Vp to 2 decimals. A row that
// does not convert stops the step with the rows before it updated; a package
// volume of 0 is an InputError before anything is written.
ResinTotals totalResin(
    TextGrid& mix, std::string_view packageText, spec::Language language, common::DecimalSeparator sep);
std::string resinDescription(std::string_view packageText, spec::Language language);

// Step 4: the description into column 2 and the packages into column 4 of
// the current row of the bill of materials, by the resin variant of the hand-off.
spec::HandOffResult handOffResin(
    spec::SpecTable& table, const spec::Confirm& confirm, const std::string& description, const std::string& packages);

// The row commands of the combination table. Deleting every row below the
// header leaves one empty row, so the table keeps a row to select.
void deleteMixRows(TextGrid& mix);
void insertMixRowAbove(TextGrid& mix);
void insertMixRowBelow(TextGrid& mix);

} // namespace kovanor::calculators
