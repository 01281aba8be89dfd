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

// A rectangular box section of four walls of one thickness, or a solid bar,
// per metre of length.
struct BoxFields {
    std::string b = "100"; // outer width, mm
    std::string h = "200"; // outer height, mm
    std::string t = "10"; // wall thickness, mm; read also for a solid bar
    std::string gamma = "7850"; // kg/m3
    bool solid = false;
};

// What the window holds between steps; all 0 at start.
struct BoxValues {
    double b = 0, h = 0, t = 0; // m
    double gamma = 0; // kg/m3
    double area = 0; // m2, the volume of one metre in m3
    double weight = 0; // kg/m
    double perimeter = 0; // m, the paint m2 per metre
};

struct BoxTexts {
    std::string area;
    std::string weight;
    std::string description;
};

// Reads b, h, t and gamma in that order (each one held as soon as it is
// read) and computes; throws before anything is returned.
BoxTexts computeBox(const BoxFields& fields, spec::Language language, common::DecimalSeparator sep, BoxValues& held);

// Hands the box to the table as a "Custom1" row of 1000 mm.
spec::HandOffResult handOffBox(spec::SpecTable& table, const spec::Confirm& confirm, const BoxValues& held,
    const OutputTexts& texts, common::DecimalSeparator sep);

} // namespace kovanor::calculators
