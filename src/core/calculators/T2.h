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

// A welded I-section of two flanges of their own sizes and a web, per metre.
struct T2Fields {
    std::string b1 = "400", t1 = "20"; // first flange, mm
    std::string b2 = "400", t2 = "20"; // second flange, mm
    std::string hw = "360", tw = "18"; // web between the flanges, mm
    std::string gamma = "7850"; // kg/m3
};

struct T2Values {
    double b1 = 0, t1 = 0, b2 = 0, t2 = 0, hw = 0, tw = 0; // m
    double gamma = 0; // kg/m3
    double area = 0; // m2, not rounded
    double weight = 0; // kg/m
    double perimeter = 0; // m: the three plates' perimeters, paint m2 per metre
};

struct T2Texts {
    std::string weight;
    std::string description;
};

// Reads b1, b2, t1, t2, hw, tw, then gamma.
T2Texts computeT2(const T2Fields& fields, spec::Language language, common::DecimalSeparator sep, T2Values& held);

// Hands the section to the table as a "Custom3" row of 1000 mm.
spec::HandOffResult handOffT2(spec::SpecTable& table, const spec::Confirm& confirm, const T2Values& held,
    const OutputTexts& texts, common::DecimalSeparator sep);

} // namespace kovanor::calculators
