#include "common/NumberText.h"

#include "common/Errors.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace kovanor::common {

namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Checks the grammar [sign] digits [sep digits] [e [sign] digits] with at
// least one digit in the mantissa, and copies it into `out` with '.'.
bool canonicalise(std::string_view s, DecimalSeparator sep, std::string& out)
{
    size_t i = 0;
    out.clear();
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        if (s[i] == '-')
            out.push_back('-');
        ++i;
    }
    size_t mantissaDigits = 0;
    while (i < s.size() && isDigit(s[i])) {
        out.push_back(s[i++]);
        ++mantissaDigits;
    }
    if (i < s.size() && s[i] == sep) {
        out.push_back('.');
        ++i;
        while (i < s.size() && isDigit(s[i])) {
            out.push_back(s[i++]);
            ++mantissaDigits;
        }
    }
    if (mantissaDigits == 0)
        return false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        out.push_back('e');
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-'))
            out.push_back(s[i++]);
        size_t expDigits = 0;
        while (i < s.size() && isDigit(s[i])) {
            out.push_back(s[i++]);
            ++expDigits;
        }
        if (expDigits == 0)
            return false;
    }
    return i == s.size();
}

std::string_view trimBlanks(std::string_view s)
{
    while (!s.empty() && s.front() == ' ')
        s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ')
        s.remove_suffix(1);
    return s;
}

// A number as its significant digits, without leading zeros, and the power
// of ten of the first one: -253.8 is {true, "2538", 2}. The digits live in
// a buffer of the caller's.
struct DecimalDigits {
    bool negative = false;
    std::string_view digits;
    int exponent = 0;
};

// Room for the longest text to_chars makes of a double here,
// "1.7976931348623157e+308".
constexpr std::size_t kDigitsBufferSize = 32;

std::string wholeNumberText(double value)
{
    char buf[24];
    const auto r = std::to_chars(buf, buf + sizeof buf, static_cast<long long>(value));
    return std::string(buf, r.ptr);
}

// The digits of to_chars' scientific text of a magnitude, "d.ddde-05" or
// "de+15". The point is overwritten with the first digit so that all the
// digits stand together.
DecimalDigits splitScientific(bool negative, char* text, const char* end)
{
    const char* e = std::find(static_cast<const char*>(text), end, 'e');
    DecimalDigits out { negative, std::string_view(text, 1), 0 };
    if (e - text > 2 && text[1] == '.') {
        text[1] = text[0];
        out.digits = std::string_view(text + 1, static_cast<std::size_t>(e - text - 1));
    }
    const bool expNegative = e[1] == '-';
    for (const char* p = e + 2; p != end; ++p) // to_chars always writes the exponent's sign
        out.exponent = out.exponent * 10 + (*p - '0');
    if (expNegative)
        out.exponent = -out.exponent;
    return out;
}

// Few decimals are the next most common (lengths, weights, areas): when
// n / 10^k reads back as the value for a k up to 4, the first such k gives
// the shortest form, and its digits are those of n.
std::optional<DecimalDigits> fewDecimalsDigits(double value, char (&buf)[kDigitsBufferSize])
{
    if (!(std::fabs(value) < 1e11))
        return std::nullopt;
    static constexpr double kPow10[] = { 1, 10, 100, 1000, 10000 };
    for (int k = 1; k <= 4; ++k) {
        const double scaled = value * kPow10[k];
        // Any near integer will do: the check below keeps only the right one.
        const long long n = static_cast<long long>(scaled < 0 ? scaled - 0.5 : scaled + 0.5);
        if (static_cast<double>(n) / kPow10[k] != value)
            continue;
        const auto r = std::to_chars(buf, buf + sizeof buf, n < 0 ? -n : n);
        const auto length = static_cast<int>(r.ptr - buf);
        return DecimalDigits { n < 0, std::string_view(buf, static_cast<std::size_t>(length)), length - k - 1 };
    }
    return std::nullopt;
}

// When the shortest text that reads back as the same double has at most 15
// digits, those are the digits of the 15-digit rounding too, since 15-digit
// decimals lie further apart than doubles (not so for subnormal numbers,
// which carry fewer digits). to_chars finds them many times faster than
// printf.
std::optional<DecimalDigits> shortestDigits(double value, char (&buf)[kDigitsBufferSize])
{
    if (std::fabs(value) < std::numeric_limits<double>::min())
        return std::nullopt;
    const auto r = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific);
    const DecimalDigits out = splitScientific(value < 0, buf, r.ptr);
    if (out.digits.size() > 15)
        return std::nullopt;
    return out;
}

// Any other value: its exact value rounded to 15 significant digits (ties
// to even, as printf rounds them), trailing zeros dropped.
DecimalDigits fifteenDigits(double value, char (&buf)[kDigitsBufferSize])
{
    const auto r = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific, 14);
    DecimalDigits out = splitScientific(value < 0, buf, r.ptr);
    while (out.digits.size() > 1 && out.digits.back() == '0')
        out.digits.remove_suffix(1);
    return out;
}

// 5E-5, 1,5E15: no plus sign and no leading zeros in the exponent.
void appendScientific(std::string& out, const DecimalDigits& d, DecimalSeparator sep)
{
    out.push_back(d.digits[0]);
    if (d.digits.size() > 1) {
        out.push_back(sep);
        out.append(d.digits.substr(1));
    }
    out.push_back('E');
    char buf[8];
    const auto r = std::to_chars(buf, buf + sizeof buf, d.exponent);
    out.append(buf, r.ptr);
}

// 1200, 253,8, 0,00015.
void appendFixed(std::string& out, const DecimalDigits& d, DecimalSeparator sep)
{
    if (d.exponent < 0) {
        out.push_back('0');
        out.push_back(sep);
        out.append(static_cast<std::size_t>(-d.exponent - 1), '0');
        out.append(d.digits);
        return;
    }
    const auto intDigits = static_cast<std::size_t>(d.exponent) + 1;
    if (d.digits.size() <= intDigits) {
        out.append(d.digits);
        out.append(intDigits - d.digits.size(), '0');
    } else {
        out.append(d.digits.substr(0, intDigits));
        out.push_back(sep);
        out.append(d.digits.substr(intDigits));
    }
}

// The general form: fixed from 1E-4 up to below 1E15, scientific outside.
std::string layOut(const DecimalDigits& d, DecimalSeparator sep)
{
    std::string out;
    // No reserve: a short number stays in the string's own buffer.
    if (d.negative)
        out.push_back('-');
    if (d.exponent < -4 || d.exponent >= 15)
        appendScientific(out, d, sep);
    else
        appendFixed(out, d, sep);
    return out;
}

// The number text of a finite value.
std::string finiteNumberText(double value, DecimalSeparator sep)
{
    // Whole numbers are by far the most common: their digits as they are.
    if (value == std::trunc(value) && std::fabs(value) < 1e15)
        return wholeNumberText(value); // -0 gives 0 too
    char buf[kDigitsBufferSize];
    if (auto digits = fewDecimalsDigits(value, buf))
        return layOut(*digits, sep);
    if (auto digits = shortestDigits(value, buf))
        return layOut(*digits, sep);
    return layOut(fifteenDigits(value, buf), sep);
}

} // namespace

std::string formatNumber(double value, DecimalSeparator sep)
{
    if (!std::isfinite(value))
        throw InputError("The result is not a finite number; check the input values.");
    return finiteNumberText(value, sep);
}

std::string formatNumberOr(double value, DecimalSeparator sep, std::string_view notFinite)
{
    if (!std::isfinite(value))
        return std::string(notFinite);
    return finiteNumberText(value, sep);
}

std::optional<double> tryReadNumber(std::string_view text, DecimalSeparator sep)
{
    if (auto quick = readPlainDecimal(text, sep))
        return quick;
    std::string canonical;
    if (!canonicalise(trimBlanks(text), sep, canonical))
        return std::nullopt;
    double value = 0;
    const char* first = canonical.data();
    const char* last = first + canonical.size();
    auto [ptr, ec] = std::from_chars(first, last, value);
    if (ec != std::errc() || ptr != last || !std::isfinite(value))
        return std::nullopt;
    return value;
}

double readNumber(std::string_view text, DecimalSeparator sep)
{
    if (auto v = tryReadNumber(text, sep))
        return *v;
    throw ConversionError(text);
}

double readLenient(std::string_view text, DecimalSeparator sep)
{
    const char thousands = sep == ',' ? '.' : ',';
    std::string cleaned;
    cleaned.reserve(text.size());
    for (char c : text)
        if (c != thousands)
            cleaned.push_back(c);
    return tryReadNumber(cleaned, sep).value_or(0.0);
}

} // namespace kovanor::common
