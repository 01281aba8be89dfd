#pragma once

// The seven calculators behind one shape, so that one table of cases can
// drive them all: fields by their window letters, outputs by name.

#include "calculators/Calculator.h"
#include "spec/HandOff.h"
#include "spec/Headers.h"

#include <functional>
#include <map>
#include <string>

namespace kovanor::testing {

using Texts = std::map<std::string, std::string>;

struct CalculatorUnit {
    std::string name;
    // Fields this unit reads, in its order of conversion.
    std::vector<std::string> fieldOrder;
    // Computes with the start texts, `fields` replacing some of them. Returns
    // the output texts ("weight", "description", "area"/"volume" where the
    // window shows them) and, as "paint", "A", the held values in number text.
    std::function<Texts(const Texts& fields, spec::Language, char sep)> compute;
    // The hand-off after a computation with `fields` (or none at all when
    // `compute` is false), with the output texts given.
    std::function<spec::HandOffResult(spec::SpecTable&, const spec::Confirm&, const Texts& fields, bool compute,
        const calculators::OutputTexts&, char sep)>
        handOff;
    // The cells of a blank-row hand-off of the start values, in writing order
    // (column, text), with the description "D" and the weight "W".
    std::vector<std::pair<int, std::string>> rowCells;
};

const std::vector<CalculatorUnit>& calculatorUnits();
const CalculatorUnit& unit(const std::string& name);

} // namespace kovanor::testing
