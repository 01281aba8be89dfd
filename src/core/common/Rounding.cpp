#include "common/Rounding.h"

#include <cfenv>
#include <cmath>

namespace kovanor::common {

double roundTo(long double x, int places)
{
    long double scale = 1.0L;
    for (int i = 0; i < places; ++i)
        scale *= 10.0L; // exact in extended precision up to 10^27
    const long double inverse = 1.0L / scale;
    // rintl rounds in the current rounding mode, which is round-to-nearest
    // with ties to even unless somebody changed it; we never do. (nearbyintl
    // gives the same result but saves and restores the FPU state each call.)
    const long double scaled = std::rintl(x * scale);
    return static_cast<double>(scaled * inverse);
}

} // namespace kovanor::common
