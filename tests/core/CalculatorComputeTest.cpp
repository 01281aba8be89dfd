/*
 * Checks the seven calculators through the uniform units from CalculatorUnits. A table of cases
 * compares named output texts with known results, and further tests fix how conversion errors and
 * overflow are reported. Each case starts from the unit's start texts, replaces the fields it
 * names, and computes in the given language with the given decimal separator. The error tests rely
 * on each unit's fieldOrder matching the order in which its compute converts fields. Two tests
 * call computeBox directly to see what the held values contain after a failure.
 */
#include "CalculatorUnits.h"

#include "calculators/Box.h"
#include "common/Errors.h"

#include <gtest/gtest.h>

using namespace kovanor;
using namespace kovanor::testing;
using spec::Language;

namespace {

// One row of the known-results table; its name appears in every failure message so that a broken
// case can be found.
struct Case {
    const char* name;
    const char* unit;
    Texts fields; // replacing the start texts
    Language language;
    // The decimal separator used to read the field texts and to write the computed texts. "paint"
    // is formatted by the test helper with '.' whatever this is, which is why the decimal-comma
    // box case still expects "0.6".
    char sep;
    Texts expect; // only the outputs named here are checked
};

} // namespace

TEST(CalculatorCompute, GivesTheKnownResults)
{
    const auto BG = Language::BG;
    const auto EN = Language::EN;
    // The start box is 100x200 with a 10 mm wall: area 100*200 - 80*180 = 5600 mm2 = 0.0056 m2,
    // weight 0.0056*7850 = 43.96, and paint is the perimeter 2*(0.1+0.2) = 0.6. The negative wall
    // gives 100*200 - 120*220 = -6400 mm2, so no range check stops it. The start flange is
    // pi/4*(400^2 - 300^2)*10 = 549779 mm3 = 0.00054978 m3. A hole of 500 makes that -706858 mm3,
    // hence the weight -5.549. A pipe wall of 100 on D=200 leaves no bore, giving the full
    // pi/4*200^2.
    const Case cases[] = {
        { "box start", "Box", {}, BG, '.',
            { { "area", "0.0056" }, { "weight", "43.96" }, { "description", "Кутия 100x200x10mm" },
                { "paint", "0.6" } } },
        { "box solid", "Box", { { "solid", "" } }, BG, '.',
            { { "area", "0.02" }, { "weight", "157" }, { "description", "Плътно 100x200" }, { "paint", "0.6" } } },
        { "box EN", "Box", {}, EN, '.', { { "description", "Box 100x200x10mm" } } },
        { "box solid EN", "Box", { { "solid", "" } }, EN, '.', { { "description", "Solid 100x200" } } },
        { "box text as typed", "Box", { { "b", "100.00" }, { "t", " 10" } }, BG, '.',
            { { "weight", "43.96" }, { "description", "Кутия 100.00x200x 10mm" } } },
        { "box decimal comma", "Box", { { "b", "100,0" } }, BG, ',',
            { { "area", "0,0056" }, { "weight", "43,96" }, { "description", "Кутия 100,0x200x10mm" },
                { "paint", "0.6" } } },
        { "box negative wall", "Box", { { "t", "-10" } }, BG, '.',
            { { "area", "-0.0064" }, { "description", "Кутия 100x200x-10mm" } } },
        { "I start", "T2", {}, BG, '.',
            { { "A", "0.02248" }, { "weight", "176.47" }, { "description", "2T сечение 400/20,400/20,360/18" },
                { "paint", "2.436" } } },
        { "I EN", "T2", {}, EN, '.', { { "description", "2T section 400/20,400/20,360/18" } } },
        { "I narrower first flange", "T2", { { "b1", "300" } }, BG, '.',
            { { "A", "0.02048" }, { "weight", "160.77" }, { "paint", "2.236" } } },
        { "pipe start", "Pipe", {}, BG, '.',
            { { "A", "3656.814" }, { "weight", "28.71" }, { "description", "Тръба D=200mm/t=6mm" },
                { "paint", "0.628" } } },
        { "pipe EN", "Pipe", {}, EN, '.', { { "description", "Pipe D=200mm/t=6mm" } } },
        { "pipe wall of half the diameter is a bar", "Pipe", { { "t", "100" } }, BG, '.', { { "A", "31415.927" } } },
        { "flange start", "Cyl2", {}, BG, '.',
            { { "volume", "0.00054978" }, { "weight", "4.316" }, { "paint", "0.11" },
                { "description", "Фланец D=400mm/отвор=300mm/t=10mm" } } },
        { "circle plate", "Cyl2", { { "circle", "" } }, BG, '.',
            { { "volume", "0.00125664" }, { "weight", "9.865" }, { "paint", "0.2513" },
                { "description", "Кръгла плоча D=400mm/t=10mm" } } },
        { "circle plate EN", "Cyl2", { { "circle", "" } }, EN, '.',
            { { "description", "Circle plate D=400mm/t=10mm" } } },
        { "hole of 0 is a plate", "Cyl2", { { "d", "0" } }, BG, '.',
            { { "volume", "0.00125664" }, { "description", "Кръгла плоча D=400mm/t=10mm" } } },
        { "flange EN", "Cyl2", {}, EN, '.', { { "description", "Flanec D=400mm/open=300mm/t=10mm" } } },
        { "small plate in scientific form", "Cyl2", { { "circle", "" }, { "D", "100" }, { "h", "5" } }, BG, '.',
            { { "volume", "3.927E-5" }, { "weight", "0.308" } } },
        { "small plate with a comma", "Cyl2", { { "circle", "" }, { "D", "100" }, { "h", "5" } }, BG, ',',
            { { "volume", "3,927E-5" }, { "weight", "0,308" } } },
        { "hole wider than the plate", "Cyl2", { { "d", "500" } }, BG, '.', { { "weight", "-5.549" } } },
        { "rib start", "Tplate", {}, BG, '.',
            { { "volume", "0.0001825" }, { "weight", "1.433" },
                { "description", "Ребро 100/200,изрязване 50/70,t=10mm" } } },
        { "rib EN", "Tplate", {}, EN, '.', { { "description", "Stiffner 100/200,cut 50/70,t=10mm" } } },
        { "rib without a cut", "Tplate", { { "a1", "0" }, { "b1", "0" } }, BG, '.',
            { { "paint", "0.04" }, { "weight", "1.57" } } },
        { "cone start", "Cone", {}, BG, '.',
            { { "weight", "79.68" }, { "description", "Конус,R=400/r=200/h=500/t=10" }, { "paint", "2.03" } } },
        { "cone EN", "Cone", {}, EN, '.', { { "description", "Cone,R=400/r=200/h=500/t=10" } } },
        { "cone r = R is a cylinder", "Cone", { { "r", "400" } }, BG, '.',
            { { "A", "1.2566370612" }, { "weight", "98.65" }, { "paint", "2.51" } } },
        { "cone r = 0 is a full cone", "Cone", { { "r", "0" } }, BG, '.',
            { { "weight", "63.16" }, { "paint", "1.61" } } },
        { "cone h = 0 is a flat ring", "Cone", { { "h", "0" } }, BG, '.', { { "weight", "29.59" } } },
        { "prism start", "Pyramid", {}, BG, '.',
            { { "A", "1.2" }, { "weight", "94.2" }, { "description", "Призма 800/800,400/400,h=500/t=10" },
                { "paint", "2.4" } } },
        { "prism EN", "Pyramid", {}, EN, '.', { { "description", "Prism 800/800,400/400,h=500/t=10" } } },
        { "straight duct", "Pyramid", { { "a1", "400" }, { "a2", "400" } }, BG, '.',
            { { "A", "0.8" }, { "weight", "62.8" }, { "paint", "1.6" } } },
        // Near a tie: rounded from the extended value, not from its double.
        { "box rounds paint in extended precision", "Box", { { "b", "198" }, { "h", "176.75" }, { "t", "3" } }, BG, '.',
            { { "paint", "0.749" } } },
        { "I rounds weight in extended precision", "T2",
            { { "b1", "110" }, { "t1", "15" }, { "b2", "110" }, { "t2", "15" }, { "hw", "200" }, { "tw", "10" } }, BG,
            '.', { { "weight", "41.61" } } },
        { "rib rounds paint in extended precision", "Tplate",
            { { "b", "50" }, { "h", "60" }, { "a1", "20" }, { "b1", "25" }, { "t", "10" } }, BG, '.',
            { { "paint", "0.006" } } },
        { "prism rounds weight in extended precision", "Pyramid",
            { { "a1", "200" }, { "a2", "250" }, { "b1", "200" }, { "b2", "225" }, { "h", "300" }, { "t", "8" } }, BG,
            '.', { { "weight", "16.49" } } },
        { "flange rounds weight in extended precision", "Cyl2", { { "D", "920" }, { "d", "690" }, { "h", "12" } }, BG,
            ',', { { "weight", "27,397" } } },
    };
    // Only the keys in expect are looked up. ASSERT_TRUE stops the test at the first missing
    // output, because at() would otherwise throw for that key.
    for (const auto& c : cases) {
        // unit() throws logic_error for an unknown unit name, and fill throws for a key the unit
        // has no field for, so a typo in the table fails loudly instead of being ignored.
        const Texts got = unit(c.unit).compute(c.fields, c.language, c.sep);
        for (const auto& [key, value] : c.expect) {
            ASSERT_TRUE(got.count(key)) << c.name << ": no output " << key;
            EXPECT_EQ(got.at(key), value) << c.name << ": " << key;
        }
    }
}

// Each field in turn holds a bad text, and so does every field after it: the
// error names the first one in the order the unit reads them.
TEST(CalculatorCompute, ReportsTheFirstBadFieldInOrderOfReading)
{
    // For a unit with fields b, h, t, gama and bad = 1, the fields h, t and gama get "xh", "xt"
    // and "xgama" while b keeps its start text. The message must then name "xh", so any unit that
    // converted t or gama before h fails here.
    for (const auto& u : calculatorUnits()) {
        for (size_t bad = 0; bad < u.fieldOrder.size(); ++bad) {
            Texts fields;
            for (size_t i = bad; i < u.fieldOrder.size(); ++i)
                fields[u.fieldOrder[i]] = "x" + u.fieldOrder[i];
            try {
                u.compute(fields, Language::BG, '.');
                ADD_FAILURE() << u.name << " accepted a bad " << u.fieldOrder[bad];
            } catch (const common::ConversionError& e) {
                EXPECT_EQ(std::string(e.what()), "'x" + u.fieldOrder[bad] + "' is not a valid floating point value")
                    << u.name;
            }
        }
        try {
            // Only the last field is emptied, so every earlier field converts from its start text
            // and the error must come from this one, quoting the empty text.
            u.compute({ { u.fieldOrder.back(), "" } }, Language::BG, '.');
            ADD_FAILURE() << u.name << " accepted an empty field";
        } catch (const common::ConversionError& e) {
            EXPECT_STREQ(e.what(), "'' is not a valid floating point value") << u.name;
        }
    }
}

// The hole field is converted even when the circle flag makes the plate solid, so a bad hole text
// still fails.
TEST(CalculatorCompute, ABadHoleFieldFailsEvenForACirclePlate)
{
    EXPECT_THROW(
        unit("Cyl2").compute({ { "circle", "" }, { "d", "abc" } }, Language::BG, '.'), common::ConversionError);
}

// With ',' as the separator a '.' is not accepted, so "100.5" is refused rather than read as some
// other number.
TEST(CalculatorCompute, TheOtherSeparatorIsNotANumber)
{
    EXPECT_THROW(unit("Box").compute({ { "b", "100.5" } }, Language::BG, ','), common::ConversionError);
}

TEST(CalculatorCompute, HoldsTheFieldsReadBeforeTheBadOneAndNoResult)
{
    using namespace kovanor::calculators;
    // held is filled field by field. b converts from "120" mm to 0.12, the bad h stops the
    // computation, and t and the perimeter stay at their initial 0, so no result value is stored
    // on failure.
    BoxValues held;
    BoxFields fields;
    fields.b = "120";
    fields.h = "abc";
    EXPECT_THROW(computeBox(fields, Language::BG, '.', held), common::ConversionError);
    EXPECT_DOUBLE_EQ(held.b, 0.12);
    EXPECT_EQ(held.t, 0);
    EXPECT_EQ(held.perimeter, 0);
}

// Dimensions are not range-checked, but a result beyond the range of a
// double is refused rather than written as infinity.
TEST(CalculatorCompute, ResultsTooLargeForADoubleAreAnInputError)
{
    for (const auto& u : calculatorUnits()) {
        Texts fields;
        // For Box with fields b, h, t, gama this gives 1e300, 1e301, 1e302 and 1e303. Products of
        // such values exceed the range of a double, which each unit must report as InputError.
        int exponent = 300; // unequal, so that no difference cancels
        for (const auto& f : u.fieldOrder)
            fields[f] = "1e" + std::to_string(exponent++);
        EXPECT_THROW(u.compute(fields, Language::BG, '.'), common::InputError) << u.name;
    }
    using namespace kovanor::calculators;
    BoxValues held;
    BoxFields fields;
    // A solid box with b and h of 1e200 gives an area of 1e400, beyond a double. The held area and
    // perimeter must stay at 0 afterwards, so nothing is stored from the overflowing step.
    fields.solid = true;
    fields.b = fields.h = "1e200";
    EXPECT_THROW(computeBox(fields, Language::BG, '.', held), common::InputError);
    EXPECT_EQ(held.area, 0);
    EXPECT_EQ(held.perimeter, 0);
}
