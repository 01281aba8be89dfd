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

// One round plate, with a central hole (a flange) or without.
struct Cyl2Fields {
    std::string hole = "300"; // hole diameter d, mm; read also for a circle plate
    std::string outer = "400"; // outer diameter D, mm
    std::string thickness = "10"; // h, mm
    std::string gamma = "7850"; // kg/m3
    bool circlePlate = false; // no hole, whatever the hole field holds
};

struct Cyl2Values {
    double d = 0, D = 0, h = 0; // m
    double gamma = 0; // kg/m3
    double volume = 0; // m3
    double weight = 0; // kg
    double surface = 0; // m2, both flat faces: the paint of one piece
};

struct Cyl2Texts {
    std::string volume;
    std::string weight;
    std::string description;
};

// Reads the hole, the outer diameter, the thickness, then gamma.
Cyl2Texts computeCyl2(
    const Cyl2Fields& fields, spec::Language language, common::DecimalSeparator sep, Cyl2Values& held);

// Hands the piece to the table as a "Custom" row counted in pieces.
spec::HandOffResult handOffCyl2(spec::SpecTable& table, const spec::Confirm& confirm, const Cyl2Values& held,
    const OutputTexts& texts, common::DecimalSeparator sep);

} // namespace kovanor::calculators
