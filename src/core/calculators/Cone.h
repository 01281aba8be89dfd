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

// The plate shell of a truncated cone (open ends), outer dimensions.
struct ConeFields {
    std::string r = "200"; // top radius, mm
    std::string R = "400"; // bottom radius, mm
    std::string h = "500"; // vertical height, mm
    std::string t = "10"; // plate thickness, mm
    std::string gamma = "7850"; // kg/m3
};

struct ConeValues {
    double r = 0, R = 0, h = 0, t = 0; // m
    double gamma = 0; // kg/m3
    double area = 0; // m2 of the shell, not rounded
    double weight = 0; // kg
    double paint = 0; // m2 of one piece, both faces
};

struct ConeTexts {
    std::string weight;
    std::string description;
};

// Reads r, R, h, t, then gamma.
ConeTexts computeCone(
    const ConeFields& fields, spec::Language language, common::DecimalSeparator sep, ConeValues& held);

// Hands the cone to the table as a "Custom4" row of one piece.
spec::HandOffResult handOffCone(spec::SpecTable& table, const spec::Confirm& confirm, const ConeValues& held,
    const OutputTexts& texts, common::DecimalSeparator sep);

} // namespace kovanor::calculators
