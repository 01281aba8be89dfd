#pragma once

#include "common/NumberText.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace kovanor::xls {

// The code of a built-in number format id (0 to 49); "General" for ids
// that have none. The locale's short date (14, 22) is day.month.year.
std::string_view builtInFormat(std::uint16_t id);

// What a cell shows for a number that is not finite. In the General format
// a finite number shows as the program's number text (common::formatNumber).
inline constexpr char kNumError[] = "#NUM!";

// A number shown through a number format code the way a spreadsheet shows
// it. Supported: General; fixed decimals with 0, # and ? placeholders
// (thousands separators are not shown, so the text reads back as a
// number); percentages; scientific (0.00E+00); dates and times (d, dd, ddd,
// dddd, m, mm, mmm, mmmm, yy, yyyy, h, hh, [h], mm, ss, ss.0, AM/PM); text
// in quotes and escaped characters before and after the number; sections
// for negative numbers and zero. Anything else (fractions) falls back to
// General.
std::string formatValue(double value, std::string_view code, bool dates1904, char decimalSeparator);

} // namespace kovanor::xls
