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

// The four plate walls of a truncated rectangular pyramid (open top and
// bottom), outer dimensions: bottom a1 x a2, top b1 x b2.
struct PyramidFields {
    std::string b1 = "400", b2 = "400"; // top sides, mm
    std::string a1 = "800", a2 = "800"; // bottom sides, mm
    std::string h = "500"; // vertical height, mm
    std::string t = "10"; // plate thickness, mm
    std::string gamma = "7850"; // kg/m3
};

struct PyramidValues {
    double b1 = 0, b2 = 0, a1 = 0, a2 = 0, h = 0, t = 0; // m
    double gamma = 0; // kg/m3
    double bottomPerimeter = 0, topPerimeter = 0; // m
    double area = 0; // m2 of the walls, not rounded
    double weight = 0; // kg
    double paint = 0; // m2 of one piece, both faces
};

struct PyramidTexts {
    std::string weight;
    std::string description;
};

// Reads b1, b2, a1, a2, h, t, then gamma.
PyramidTexts computePyramid(
    const PyramidFields& fields, spec::Language language, common::DecimalSeparator sep, PyramidValues& held);

// Hands the piece to the table as a "Custom5" row of one piece.
spec::HandOffResult handOffPyramid(spec::SpecTable& table, const spec::Confirm& confirm, const PyramidValues& held,
    const OutputTexts& texts, common::DecimalSeparator sep);

} // namespace kovanor::calculators
