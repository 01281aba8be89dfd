#pragma once

#include <limits>

namespace kovanor::common {

// The results are computed in x87 extended precision (64-bit mantissa). A
// compiler whose long double is a plain double (MSVC, or GCC and clang on
// ARM) would change the numbers in the last digits without a word, so such
// a build stops here. Supported: GCC or clang on x86-64, Linux or MinGW-w64.
static_assert(std::numeric_limits<long double>::digits == 64,
    "Kovanor needs an 80-bit long double (x87 extended precision): build with GCC or clang for x86-64 "
    "(Linux or MinGW-w64); MSVC's long double is a 64-bit double and is not supported");

// x rounded to `places` decimal places: multiplied by 10^places, rounded to
// the nearest integer with ties to even, multiplied by 10^-places, all in
// extended precision; the result is kept as a double.
double roundTo(long double x, int places);

inline double R2(long double x)
{
    return roundTo(x, 2);
}
inline double R3(long double x)
{
    return roundTo(x, 3);
}
inline double R4(long double x)
{
    return roundTo(x, 4);
}
inline double R5(long double x)
{
    return roundTo(x, 5);
}

} // namespace kovanor::common
