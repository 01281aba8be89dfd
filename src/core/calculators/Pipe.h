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

// A round steel tube per metre; the density is always steel's.
struct PipeFields {
    std::string d = "200"; // outer diameter, mm
    std::string t = "6"; // wall, mm
};

struct PipeValues {
    double d = 0, t = 0; // mm
    double inner = 0; // mm
    double area = 0; // mm2
    double weight = 0; // kg/m
    double circumference = 0; // m, the paint m2 per metre
};

struct PipeTexts {
    std::string weight;
    std::string description;
};

// Reads d, then t, in mm.
PipeTexts computePipe(
    const PipeFields& fields, spec::Language language, common::DecimalSeparator sep, PipeValues& held);

// Hands the pipe to the table as a "Custom1" row of 1000 mm.
spec::HandOffResult handOffPipe(spec::SpecTable& table, const spec::Confirm& confirm, const PipeValues& held,
    const OutputTexts& texts, common::DecimalSeparator sep);

} // namespace kovanor::calculators
