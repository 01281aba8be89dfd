/*
 * Wraps the seven calculator modules into CalculatorUnit values that take and return string maps,
 * so that the tests can drive them all from one table. Each unit keeps a list of (key, member
 * pointer) pairs: fill uses it to copy texts into the module's Fields struct, and its order
 * becomes fieldOrder. compute and handOff are lambdas that build fresh held values on each call
 * and run the module's compute. They then either turn the result and held values into named texts
 * or pass the held values to the module's hand-off. The units are built once and looked up by
 * name.
 */
#include "CalculatorUnits.h"

#include "calculators/Box.h"
#include "calculators/Cone.h"
#include "calculators/Cyl2.h"
#include "calculators/Pipe.h"
#include "calculators/Pyramid.h"
#include "calculators/T2.h"
#include "calculators/Tplate.h"
#include "common/NumberText.h"
#include "spec/Columns.h"

#include <stdexcept>

namespace kovanor::testing {

using namespace kovanor::calculators;
using spec::Col::Description, spec::Col::Unit, spec::Col::Count, spec::Col::PerUnit, spec::Col::Kind;
using spec::Col::HeightOrDesignation, spec::Col::Width, spec::Col::Length, spec::Col::Paint;

namespace {

// Pairs the key used in the tests with a pointer to the std::string member it sets. List order
// must be the order in which the module converts fields, because fieldOrder is taken from it.
template <typename Fields> using Members = std::vector<std::pair<std::string, std::string Fields::*>>;

template <typename Fields> Fields fill(const Texts& texts, const Members<Fields>& members)
{
    // Members not named in texts keep their default, which is the start text the computation
    // begins from.
    Fields f;
    for (const auto& [key, value] : texts) {
        bool found = false;
        // The loop does not break, so a key listed twice would set both members.
        for (const auto& [name, member] : members)
            if (name == key) {
                f.*member = value;
                found = true;
            }
        // The requires check compiles the flag branch only for Fields types that have the member.
        // The flag is set by the key alone, whatever its text.
        if constexpr (requires { f.solid; })
            if (key == "solid")
                f.solid = found = true;
        if constexpr (requires { f.circlePlate; })
            if (key == "circle")
                f.circlePlate = found = true;
        // An unknown key is a mistake in a test table rather than calculator input, so it throws
        // logic_error instead of the ConversionError the tests expect from bad texts.
        if (!found)
            throw std::logic_error("no field " + key);
    }
    return f;
}

std::vector<std::string> names(const auto& members)
{
    std::vector<std::string> out;
    for (const auto& m : members)
        out.push_back(m.first);
    return out;
}

std::string num(double v)
{
    // Always uses '.' regardless of the case's separator, so held values read the same under
    // either separator.
    return common::formatNumber(v, '.');
}

// Builds a unit from its compute and hand-off functions; `outputs` turns
// the result and the held values into named texts.
template <typename Fields, typename Values, typename Compute, typename HandOff, typename Outputs>
CalculatorUnit makeUnit(std::string name, Members<Fields> members, Compute compute, HandOff handOff, Outputs outputs,
    std::vector<std::pair<int, std::string>> rowCells)
{
    CalculatorUnit u;
    u.name = std::move(name);
    u.fieldOrder = names(members);
    // Everything is captured by copy, so the lambdas stay valid after makeUnit returns. Each call
    // starts from a fresh Values, so nothing carries over between calls.
    u.compute = [=](const Texts& fields, spec::Language lang, char sep) {
        Values held;
        auto result = compute(fill(fields, members), lang, sep, held);
        return outputs(result, held);
    };
    u.handOff = [=](spec::SpecTable& table, const spec::Confirm& confirm, const Texts& fields, bool doCompute,
                    const OutputTexts& texts, char sep) {
        Values held;
        // With doCompute false, held stays as constructed, and the module's hand-off works only
        // from the given texts.
        if (doCompute)
            compute(fill(fields, members), spec::Language::BG, sep, held);
        return handOff(table, confirm, held, texts, sep);
    };
    u.rowCells = std::move(rowCells);
    return u;
}

std::vector<CalculatorUnit> build()
{
    std::vector<CalculatorUnit> units;
    // Row cells shared by Box, T2 and Pipe: unit mm, count 1 and length 1000 in that writing
    // order, with only Kind differing between them.
    const auto perMetre = [](std::string kind) {
        return std::vector<std::pair<int, std::string>> { { Description, "D" }, { Unit, "mm" }, { Count, "1" },
            { PerUnit, "W" }, { Kind, kind }, { HeightOrDesignation, "" }, { Width, "" }, { Length, "1000" },
            { Paint, "P" } };
    };
    units.push_back(makeUnit<BoxFields, BoxValues>(
        "Box",
        { { "b", &BoxFields::b }, { "h", &BoxFields::h }, { "t", &BoxFields::t }, { "gama", &BoxFields::gamma } },
        computeBox, handOffBox,
        [](const BoxTexts& r, const BoxValues& v) {
            return Texts { { "area", r.area }, { "weight", r.weight }, { "description", r.description },
                { "paint", num(v.perimeter) }, { "b", num(v.b) }, { "t", num(v.t) } };
        },
        perMetre("Custom1")));
    units.push_back(makeUnit<T2Fields, T2Values>(
        "T2",
        { { "b1", &T2Fields::b1 }, { "b2", &T2Fields::b2 }, { "t1", &T2Fields::t1 }, { "t2", &T2Fields::t2 },
            { "hw", &T2Fields::hw }, { "tw", &T2Fields::tw }, { "gama", &T2Fields::gamma } },
        computeT2, handOffT2,
        [](const T2Texts& r, const T2Values& v) {
            return Texts { { "weight", r.weight }, { "description", r.description }, { "paint", num(v.perimeter) },
                { "A", num(v.area) } };
        },
        perMetre("Custom3")));
    units.push_back(makeUnit<PipeFields, PipeValues>(
        "Pipe", { { "d", &PipeFields::d }, { "t", &PipeFields::t } }, computePipe, handOffPipe,
        [](const PipeTexts& r, const PipeValues& v) {
            return Texts { { "weight", r.weight }, { "description", r.description }, { "paint", num(v.circumference) },
                { "A", num(v.area) } };
        },
        perMetre("Custom1")));
    // Cyl2's keys differ from its member names: d is the hole, D the outer diameter and h the
    // thickness.
    units.push_back(makeUnit<Cyl2Fields, Cyl2Values>("Cyl2",
        { { "d", &Cyl2Fields::hole }, { "D", &Cyl2Fields::outer }, { "h", &Cyl2Fields::thickness },
            { "gama", &Cyl2Fields::gamma } },
        computeCyl2, handOffCyl2,
        [](const Cyl2Texts& r, const Cyl2Values& v) {
            return Texts { { "volume", r.volume }, { "weight", r.weight }, { "description", r.description },
                { "paint", num(v.surface) } };
        },
        { { Description, "D" }, { Unit, "pcs" }, { Count, "1" }, { PerUnit, "W" }, { Kind, "Custom" },
            { HeightOrDesignation, "" }, { Width, "" }, { Length, "" }, { Paint, "P" } }));
    // Tplate lists its cells in a different order from the others, matching the order its hand-off
    // writes them.
    units.push_back(makeUnit<TplateFields, TplateValues>("Tplate",
        { { "b", &TplateFields::b }, { "h", &TplateFields::h }, { "t", &TplateFields::t }, { "a1", &TplateFields::a1 },
            { "b1", &TplateFields::b1 }, { "gama", &TplateFields::gamma } },
        computeTplate, handOffTplate,
        [](const TplateTexts& r, const TplateValues& v) {
            return Texts { { "volume", r.volume }, { "weight", r.weight }, { "description", r.description },
                { "paint", num(v.paint) } };
        },
        { { PerUnit, "W" }, { Kind, "Custom2" }, { Count, "1" }, { HeightOrDesignation, "" }, { Width, "" },
            { Length, "" }, { Unit, "pcs" }, { Paint, "P" }, { Description, "D" } }));
    // Neither Cone nor Pyramid lists a Length cell, so their hand-off leaves that column as it
    // was.
    units.push_back(makeUnit<ConeFields, ConeValues>("Cone",
        { { "r", &ConeFields::r }, { "R", &ConeFields::R }, { "h", &ConeFields::h }, { "t", &ConeFields::t },
            { "gama", &ConeFields::gamma } },
        computeCone, handOffCone,
        [](const ConeTexts& r, const ConeValues& v) {
            return Texts { { "weight", r.weight }, { "description", r.description }, { "paint", num(v.paint) },
                { "A", num(v.area) } };
        },
        { { PerUnit, "W" }, { Kind, "Custom4" }, { Count, "1" }, { HeightOrDesignation, "" }, { Width, "" },
            { Unit, "pcs" }, { Paint, "P" }, { Description, "D" } }));
    units.push_back(makeUnit<PyramidFields, PyramidValues>("Pyramid",
        { { "b1", &PyramidFields::b1 }, { "b2", &PyramidFields::b2 }, { "a1", &PyramidFields::a1 },
            { "a2", &PyramidFields::a2 }, { "h", &PyramidFields::h }, { "t", &PyramidFields::t },
            { "gama", &PyramidFields::gamma } },
        computePyramid, handOffPyramid,
        [](const PyramidTexts& r, const PyramidValues& v) {
            return Texts { { "weight", r.weight }, { "description", r.description }, { "paint", num(v.paint) },
                { "A", num(v.area) } };
        },
        { { PerUnit, "W" }, { Kind, "Custom5" }, { Count, "1" }, { HeightOrDesignation, "" }, { Width, "" },
            { Unit, "pcs" }, { Paint, "P" }, { Description, "D" } }));
    return units;
}

} // namespace

const std::vector<CalculatorUnit>& calculatorUnits()
{
    // A function-local static is built once on first use, with initialisation the language makes
    // thread-safe, and every later call returns the same vector.
    static const std::vector<CalculatorUnit> units = build();
    return units;
}

const CalculatorUnit& unit(const std::string& name)
{
    // Linear search by name; an unknown name falls through to the logic_error.
    for (const auto& u : calculatorUnits())
        if (u.name == name)
            return u;
    throw std::logic_error("no unit " + name);
}

} // namespace kovanor::testing
