#pragma once

namespace kovanor::common {

// Wherever the program needs pi it uses this ten-digit decimal, not the full
// value: results must match the ones engineers have on paper.
inline constexpr long double kPi = 3.141592653L;

inline constexpr long double kMmPerM = 1000.0L;
inline constexpr long double kMm2PerM2 = 1000000.0L;
inline constexpr long double kSteelDensity = 7850.0L; // kg per m3
inline constexpr long double kDegreesPerPi = 180.0L;

} // namespace kovanor::common
