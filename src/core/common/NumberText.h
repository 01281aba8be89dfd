#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kovanor::common {

// The decimal separator of the user's locale: '.' or ','. Always passed in,
// never read from a global, so both can be exercised in one process.
using DecimalSeparator = char;

// Number text: the shortest general form with up to 15 significant digits,
// no thousands separator; scientific below 0.0001 and from 1E15 on, written
// like 5E-5 and 1E15. Throws InputError for NaN and infinity.
std::string formatNumber(double value, DecimalSeparator sep);

// Same as formatNumber, but gives the text `notFinite` for NaN and infinity
// instead of throwing, for a caller that shows them its own way.
std::string formatNumberOr(double value, DecimalSeparator sep, std::string_view notFinite);

// Strict reading of a cell or field text. Blanks around the number are
// skipped; anything else that is not a plain decimal number (empty text,
// thousands separators, the other separator, inf, nan, hex, a dangling
// exponent, a value out of double range) throws ConversionError.
double readNumber(std::string_view text, DecimalSeparator sep);

// Same as readNumber, but returns nullopt instead of throwing.
std::optional<double> tryReadNumber(std::string_view text, DecimalSeparator sep);

// The common texts (an optional '-', then at most 15 digits with the
// separator between them) read as n / 10^k: both integers are exact
// doubles, so the division gives the correctly rounded value of the
// decimal, the same double that the strict reading gives. Any other text
// gives nullopt and takes the strict reading. The quick part of
// tryReadNumber, here so that a loop over many cells can inline it.
inline std::optional<double> readPlainDecimal(std::string_view text, DecimalSeparator sep)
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
    for (; p != end && (*p >= '0' && *p <= '9'); ++p, ++digits)
        n = n * 10 + static_cast<unsigned>(*p - '0');
    if (digits == 0 || digits > 15)
        return std::nullopt;
    if (p != end && *p == sep) {
        ++p;
        for (; p != end && (*p >= '0' && *p <= '9') && digits + decimals < 15; ++p, ++decimals)
            n = n * 10 + static_cast<unsigned>(*p - '0');
        if (decimals == 0)
            return std::nullopt;
    }
    if (p != end)
        return std::nullopt;
    const double v = static_cast<double>(n) / kPow10[decimals];
    return negative ? -v : v;
}

// Lenient reading used by column sums: thousands separators are ignored and
// a text that holds no number counts 0.
double readLenient(std::string_view text, DecimalSeparator sep);

} // namespace kovanor::common
