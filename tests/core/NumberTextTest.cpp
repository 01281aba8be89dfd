#include "common/NumberText.h"
#include "common/Errors.h"
#include "common/Rounding.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>
#include <vector>

using namespace kovanor::common;

namespace {

// The number text as the program first made it, with printf: "%.15G" with
// its padding removed. Kept here only as the reference for the faster
// formatter; printf reads LC_NUMERIC, which stays "C" in this program.
std::string printfNumberText(double value, DecimalSeparator sep)
{
    if (value == 0)
        return "0";
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.15G", value);
    std::string s(buf);
    std::string mantissa = s;
    std::string exponent;
    if (auto e = s.find('E'); e != std::string::npos) {
        mantissa = s.substr(0, e);
        std::string_view ex(s.c_str() + e + 1);
        bool negative = false;
        if (!ex.empty() && (ex.front() == '+' || ex.front() == '-')) {
            negative = ex.front() == '-';
            ex.remove_prefix(1);
        }
        while (ex.size() > 1 && ex.front() == '0')
            ex.remove_prefix(1);
        exponent = std::string("E") + (negative ? "-" : "") + std::string(ex);
    }
    if (mantissa.find('.') != std::string::npos) {
        while (mantissa.back() == '0')
            mantissa.pop_back();
        if (mantissa.back() == '.')
            mantissa.pop_back();
    }
    if (auto dot = mantissa.find('.'); dot != std::string::npos)
        mantissa[dot] = sep;
    return mantissa + exponent;
}

// The same text for both separators; NaN and infinity have none (the
// reference threw InputError for them, as formatNumber does).
testing::AssertionResult formatsAsPrintf(double v)
{
    if (!std::isfinite(v)) {
        if (formatNumberOr(v, '.', "none") == "none")
            return testing::AssertionSuccess();
        return testing::AssertionFailure() << v << " gives a text";
    }
    for (char sep : { '.', ',' }) {
        const std::string expected = printfNumberText(v, sep);
        const std::string got = formatNumber(v, sep);
        if (got != expected) {
            char bits[32];
            std::snprintf(
                bits, sizeof bits, "%016llx", static_cast<unsigned long long>(std::bit_cast<std::uint64_t>(v)));
            return testing::AssertionFailure()
                << "value " << bits << " gives '" << got << "', printf '" << expected << "'";
        }
    }
    return testing::AssertionSuccess();
}

} // namespace

TEST(NumberText, FormatsShortestGeneralFormInBothSeparators)
{
    struct Case {
        double value;
        const char* dot;
        const char* comma;
    } cases[] = {
        { 2, "2", "2" },
        { 1.5, "1.5", "1,5" },
        { 0.00003927, "3.927E-5", "3,927E-5" },
        { 1e15, "1E15", "1E15" },
        { 5e-5, "5E-5", "5E-5" },
        { 0.0001, "0.0001", "0,0001" }, // the last fixed form below 1
        { 999999999999999, "999999999999999", "999999999999999" },
        { -253.8, "-253.8", "-253,8" },
        { 0.1 + 0.2, "0.3", "0,3" }, // 15 digits hide the binary noise
        { 1.23456789012345678e17, "1.23456789012346E17", "1,23456789012346E17" },
        { -0.0, "0", "0" },
        { 4618.802, "4618.802", "4618,802" },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(formatNumber(c.value, '.'), c.dot) << c.value;
        EXPECT_EQ(formatNumber(c.value, ','), c.comma) << c.value;
    }
}

TEST(NumberText, RefusesToFormatNonFiniteValues)
{
    const double inf = std::numeric_limits<double>::infinity();
    for (double v : { inf, -inf, std::nan("") }) {
        EXPECT_THROW(formatNumber(v, '.'), InputError);
        EXPECT_THROW(formatNumber(v, ','), InputError);
        EXPECT_EQ(formatNumberOr(v, ',', "#NUM!"), "#NUM!");
    }
    EXPECT_EQ(formatNumberOr(-253.8, ',', "#NUM!"), "-253,8");
}

// The formatter against the printf text it replaces, on the edges of each
// of its ways (whole numbers, few decimals, shortest digits, 15-digit
// rounding, subnormal numbers) and of the fixed and scientific forms.
TEST(NumberText, FormatsAsPrintfDidOnTheEdges)
{
    const double dmin = DBL_MIN, dmax = DBL_MAX, tiny = std::numeric_limits<double>::denorm_min();
    std::vector<double> values = { 0, tiny, 2 * tiny, 1.5e-320, dmin - tiny, dmin, std::nextafter(dmin, 1.0), dmax,
        std::nextafter(dmax, 0.0), 1e15, 999999999999999, 999999999999999.9, 999999999999999.4, 99999999999999.99,
        1e15 + 2, 1e16 / 3, 1e-4, 1e-5, 0.00009999999999999999, 0.000099999999999999, 0.0001000000000000005, 0.00015,
        0.00005, 0.1 + 0.2, 1.0 / 3, 2.0 / 3, 1.005, 2.675, 57.3, 4618.802, 1234567.8901, 86248.4, 6.02214076e23,
        // ties at the 15th digit: exact binary values that end in a 5 there
        123456789012345.5, 123456789012344.5, 100000000000000.5, 100000000000001.5, std::ldexp(1.0, -22),
        3 * std::ldexp(1.0, -22), 4503599627370495.5, 9007199254740993.0, 1.0000000000000025,
        // about the edges of the few-decimals way: 16 digits with 5 decimals need the 15-digit rounding
        99999999999.9999, 1e11 - 0.5, 1e11 + 0.5, 1e11 - 1e-4, 12345678901.23456, 98765432109.87654, 1234567890.123456,
        0.0001 * 3, 999999.99995, 0.12345, 1e-4 + 1e-5, 9223372036854775807.0, 18446744073709551616.0 };
    // every power of ten and its neighbours
    for (int e = -324; e <= 308; ++e) {
        const double p = std::strtod(("1e" + std::to_string(e)).c_str(), nullptr);
        values.insert(values.end(), { p, std::nextafter(p, 0.0), std::nextafter(p, dmax), 5 * p, 9.5 * p });
    }
    for (double v : values) {
        ASSERT_TRUE(formatsAsPrintf(v));
        ASSERT_TRUE(formatsAsPrintf(-v));
    }
    EXPECT_EQ(formatNumber(-0.0, ','), "0");
}

// The same on many numbers with a fixed seed: any bit pattern (mostly 17
// digits, any exponent), few decimals as lengths and weights have them (up
// to 17 digits), and decimals of up to 15 digits at any exponent.
TEST(NumberText, FormatsAsPrintfDidOnManyNumbers)
{
    std::mt19937_64 random(20240615);
    for (int i = 0; i < 200000; ++i)
        ASSERT_TRUE(formatsAsPrintf(std::bit_cast<double>(random())));
    static constexpr double kPow10[]
        = { 1, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15, 1e16, 1e17 };
    for (int i = 0; i < 100000; ++i) {
        const std::uint64_t r = random();
        const auto digits = static_cast<int>(1 + r % 17), decimals = static_cast<int>((r >> 4) % 7);
        const double n = static_cast<double>((r >> 8) % static_cast<std::uint64_t>(kPow10[digits]));
        ASSERT_TRUE(formatsAsPrintf((r >> 63 ? -n : n) / kPow10[decimals]));
    }
    for (int i = 0; i < 100000; ++i) {
        const std::uint64_t r = random();
        const auto digits = static_cast<int>(1 + r % 15);
        const int exponent = static_cast<int>((r >> 4) % 640) - 330;
        const std::string text
            = std::to_string((r >> 16) % static_cast<std::uint64_t>(kPow10[digits])) + "e" + std::to_string(exponent);
        ASSERT_TRUE(formatsAsPrintf(std::strtod(text.c_str(), nullptr)));
    }
}

// The text does not depend on the C library's locale, which a program
// embedding the core may have set to a decimal comma.
TEST(NumberText, FormatsTheSameInACommaLocale)
{
    const std::string before = std::setlocale(LC_NUMERIC, nullptr);
    if (!std::setlocale(LC_NUMERIC, "bg_BG.UTF-8") && !std::setlocale(LC_NUMERIC, "Bulgarian_Bulgaria.1251"))
        GTEST_SKIP() << "no Bulgarian locale on this machine";
    char probe[8];
    std::snprintf(probe, sizeof probe, "%.1f", 1.5);
    EXPECT_STREQ(probe, "1,5") << "the C library's own numbers have a decimal comma now";
    const std::string dot = formatNumber(1.5, '.'), comma = formatNumber(3.927e-5, ','),
                      rounded = formatNumber(0.1 + 0.2, '.'), tiny = formatNumber(5e-324, '.');
    std::setlocale(LC_NUMERIC, before.c_str());
    EXPECT_EQ(dot, "1.5");
    EXPECT_EQ(comma, "3,927E-5");
    EXPECT_EQ(rounded, "0.3");
    EXPECT_EQ(tiny, "4.94065645841247E-324");
}

TEST(NumberText, ReadsNumbersStrictly)
{
    struct Case {
        const char* text;
        char sep;
        double value;
    } good[] = {
        { "2", '.', 2 },
        { "1.5", '.', 1.5 },
        { "1,5", ',', 1.5 },
        { "-3", '.', -3 },
        { "+4", ',', 4 },
        { ".5", '.', 0.5 },
        { "5.", '.', 5 },
        { "3.927E-5", '.', 3.927e-5 },
        { "1E15", ',', 1e15 },
        { " 7 ", '.', 7 },
        { "1e+3", '.', 1000 },
        { "0,0001", ',', 0.0001 },
    };
    for (const auto& c : good)
        EXPECT_EQ(readNumber(c.text, c.sep), c.value) << c.text;

    struct Bad {
        const char* text;
        char sep;
    } bad[] = {
        { "", '.' },
        { " ", '.' },
        { "abc", '.' },
        { "1,5", '.' },
        { "1.5", ',' },
        { "inf", '.' },
        { "nan", ',' },
        { "0x10", '.' },
        { "1e", '.' },
        { "1e+", ',' },
        { ".", '.' },
        { "-", '.' },
        { "1 000", '.' },
        { "1e400", '.' },
        { "12a", ',' },
        { "\t5", '.' },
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
    const double values[] = { 2, 1.5, 3.927e-5, 1e15, 253.8, 0.04, 43.96, 1.0 / 3, 86248.4, -1e-300, 1e300 };
    for (char sep : { '.', ',' })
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
        { 0.125L, 2, 0.12 },
        { 0.375L, 2, 0.38 },
        { 253.8L, 2, 253.8 },
        { 1.5700000001L, 2, 1.57 },
        { 2.5L, 0, 2 },
        { -0.125L, 2, -0.12 },
        { 4618.80199999L, 3, 4618.802 },
        { 0.0056L, 8, 0.0056 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(roundTo(c.x, c.places), c.expected) << static_cast<double>(c.x) << " to " << c.places;
    EXPECT_EQ(R2(0.125L), 0.12);
    EXPECT_EQ(R2(0.375L), 0.38);
}
