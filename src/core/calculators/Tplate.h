#pragma once

#include "calculators/Calculator.h"
#include "common/NumberText.h"
#include "spec/Columns.h"
#include "spec/Headers.h"

#include <string>

namespace kovanor::spec {
class SpecTable;
}

namespace kovanor::calculators {

// A stiffener rib: a plate b x h of thickness t whose top right corner is cut
// off as a right triangle with legs a1 (along the top) and b1 (down the side).
struct TplateFields {
    std::string b = "100"; // width, mm
    std::string h = "200"; // height, mm
    std::string t = "10"; // thickness, mm
    std::string a1 = "50"; // cut leg along the top edge, mm
    std::string b1 = "70"; // cut leg down the side, mm
    std::string gamma = "7850"; // kg/m3
};

struct TplateValues {
    double b = 0, h = 0, t = 0, a1 = 0, b1 = 0; // m
    double gamma = 0; // kg/m3
    double volume = 0; // m3
    double weight = 0; // kg
    double paint = 0; // m2 of one piece, both faces
};

struct TplateTexts {
    std::string volume;
    std::string weight;
    std::string description;
};

// Reads b, h, t, a1, b1, then gamma.
TplateTexts computeTplate(
    const TplateFields& fields, spec::Language language, common::DecimalSeparator sep, TplateValues& held);

// Hands the rib to the table as a "Custom2" row of one piece.
spec::HandOffResult handOffTplate(spec::SpecTable& table, const spec::Confirm& confirm, const TplateValues& held,
    const OutputTexts& texts, common::DecimalSeparator sep);

} // namespace kovanor::calculators
