#pragma once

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

// Lenient reading used by column sums: thousands separators are ignored and
// a text that holds no number counts 0.
double readLenient(std::string_view text, DecimalSeparator sep);

} // namespace kovanor::common
