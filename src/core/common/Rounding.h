#pragma once

namespace kovanor::common {

// x rounded to `places` decimal places: multiplied by 10^places, rounded to
// the nearest integer with ties to even, multiplied by 10^-places, all in
// extended precision; the result is kept as a double.
double roundTo(long double x, int places);

inline double R2(long double x) { return roundTo(x, 2); }
inline double R3(long double x) { return roundTo(x, 3); }
inline double R4(long double x) { return roundTo(x, 4); }
inline double R5(long double x) { return roundTo(x, 5); }

}  // namespace kovanor::common
