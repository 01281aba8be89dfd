#include "common/Errors.h"
#include "common/NumberText.h"
#include "common/Rounding.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace kovanor::common;

TEST(NumberText, FormatsShortestGeneralFormInBothSeparators)
{
    struct Case {
        double value;
        const char* dot;
        const char* comma;
    } cases[] = {
        {2, "2", "2"},
        {1.5, "1.5", "1,5"},
        {0.00003927, "3.927E-5", "3,927E-5"},
        {1e15, "1E15", "1E15"},
        {5e-5, "5E-5", "5E-5"},
        {0.0001, "0.0001", "0,0001"},          // the last fixed form below 1
        {999999999999999, "999999999999999", "999999999999999"},
        {-253.8, "-253.8", "-253,8"},
        {0.1 + 0.2, "0.3", "0,3"},             // 15 digits hide the binary noise
        {1.23456789012345678e17, "1.23456789012346E17", "1,23456789012346E17"},
        {-0.0, "0", "0"},
        {4618.802, "4618.802", "4618,802"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(formatNumber(c.value, '.'), c.dot) << c.value;
        EXPECT_EQ(formatNumber(c.value, ','), c.comma) << c.value;
    }
}

TEST(NumberText, RefusesToFormatNonFiniteValues)
{
    EXPECT_THROW(formatNumber(std::numeric_limits<double>::infinity(), '.'), InputError);
    EXPECT_THROW(formatNumber(std::nan(""), ','), InputError);
}

TEST(NumberText, ReadsNumbersStrictly)
{
    struct Case {
        const char* text;
        char sep;
        double value;
    } good[] = {
        {"2", '.', 2},        {"1.5", '.', 1.5},   {"1,5", ',', 1.5},   {"-3", '.', -3},
        {"+4", ',', 4},       {".5", '.', 0.5},    {"5.", '.', 5},      {"3.927E-5", '.', 3.927e-5},
        {"1E15", ',', 1e15},  {" 7 ", '.', 7},     {"1e+3", '.', 1000}, {"0,0001", ',', 0.0001},
    };
    for (const auto& c : good)
        EXPECT_EQ(readNumber(c.text, c.sep), c.value) << c.text;

    struct Bad {
        const char* text;
        char sep;
    } bad[] = {
        {"", '.'},    {" ", '.'},     {"abc", '.'},  {"1,5", '.'}, {"1.5", ','}, {"inf", '.'},
        {"nan", ','}, {"0x10", '.'},  {"1e", '.'},   {"1e+", ','}, {".", '.'},   {"-", '.'},
        {"1 000", '.'}, {"1e400", '.'}, {"12a", ','}, {"\t5", '.'},
    };
    for (const auto& b : bad) {
        try {
            readNumber(b.text, b.sep);
            ADD_FAILURE() << "accepted '" << b.text << "'";
        } catch (const ConversionError& e) {
            EXPECT_EQ(std::string(e.what()), std::string("'") + b.text + "' is not a valid floating point value");
        }
    }
}

TEST(NumberText, EveryFormattedNumberReadsBackUnchanged)
{
    const double values[] = {2, 1.5, 3.927e-5, 1e15, 253.8, 0.04, 43.96, 1.0 / 3, 86248.4, -1e-300, 1e300};
    for (char sep : {'.', ','})
        for (double v : values) {
            const double back = readNumber(formatNumber(v, sep), sep);
            EXPECT_NEAR(back, v, std::abs(v) * 1e-14) << v;
        }
}

TEST(NumberText, LenientReadingCountsNonNumbersAsZero)
{
    EXPECT_EQ(readLenient("", '.'), 0);
    EXPECT_EQ(readLenient("abc", '.'), 0);
    EXPECT_EQ(readLenient("1,234.5", '.'), 1234.5);
    EXPECT_EQ(readLenient("1.234,5", ','), 1234.5);
    EXPECT_EQ(readLenient("12.5", '.'), 12.5);
}

TEST(Rounding, RoundsTiesToEvenInExtendedPrecision)
{
    struct Case {
        long double x;
        int places;
        double expected;
    } cases[] = {
        {0.125L, 2, 0.12}, {0.375L, 2, 0.38}, {253.8L, 2, 253.8},     {1.5700000001L, 2, 1.57},
        {2.5L, 0, 2},      {-0.125L, 2, -0.12}, {4618.80199999L, 3, 4618.802}, {0.0056L, 8, 0.0056},
    };
    for (const auto& c : cases)
        EXPECT_EQ(roundTo(c.x, c.places), c.expected) << static_cast<double>(c.x) << " to " << c.places;
    EXPECT_EQ(R2(0.125L), 0.12);
    EXPECT_EQ(R2(0.375L), 0.38);
}
