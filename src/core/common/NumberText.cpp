#include "common/NumberText.h"

#include "common/Errors.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace kovanor::common {

namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The common texts (an optional '-', then at most 15 digits with the
// separator between them) read as n / 10^k: both integers are exact
// doubles, so the division gives the correctly rounded value of the
// decimal, the same double that the strict reading gives. Any other text
// gives nullopt and takes the strict reading.
std::optional<double> readPlainDecimal(std::string_view text, DecimalSeparator sep)
{
    static constexpr double kPow10[]
        = { 1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15 };
    const char* p = text.data();
    const char* const end = p + text.size();
    const bool negative = p != end && *p == '-';
    if (negative)
        ++p;
    std::uint64_t n = 0;
    int digits = 0, decimals = 0;
    for (; p != end && isDigit(*p); ++p, ++digits)
        n = n * 10 + static_cast<unsigned>(*p - '0');
    if (digits == 0 || digits > 15)
        return std::nullopt;
    if (p != end && *p == sep) {
        ++p;
        for (; p != end && isDigit(*p) && digits + decimals < 15; ++p, ++decimals)
            n = n * 10 + static_cast<unsigned>(*p - '0');
        if (decimals == 0)
            return std::nullopt;
    }
    if (p != end)
        return std::nullopt;
    const double v = static_cast<double>(n) / kPow10[decimals];
    return negative ? -v : v;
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

}  // namespace

std::string formatNumber(double value, DecimalSeparator sep)
{
    if (!std::isfinite(value))
        throw InputError("The result is not a finite number; check the input values.");
    if (value == 0)
        return "0";  // also for -0
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.15G", value);
    // %.15G already picks the scientific form exactly below 1E-4 and from 1E15;
    // it only needs its padding removed: trailing zeros, '+' and leading
    // zeros of the exponent.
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

}  // namespace kovanor::common
