#include "common/Rounding.h"

#include <cfenv>
#include <cmath>

namespace kovanor::common {

double roundTo(long double x, int places)
{
    long double scale = 1.0L;
    for (int i = 0; i < places; ++i)
        scale *= 10.0L;  // exact in extended precision up to 10^27
    const long double inverse = 1.0L / scale;
    // nearbyintl honours the current rounding mode, which is round-to-nearest
    // with ties to even unless somebody changed it; we never do.
    const long double scaled = std::nearbyintl(x * scale);
    return static_cast<double>(scaled * inverse);
}

}  // namespace kovanor::common
