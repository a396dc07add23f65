/*
 * Checks an easing exponent: finite values above 0 pass unchanged, and the fallback of 1 makes a
 * power curve linear.
 */
#include "actions/CheckedRate.h"

#include "engine/base/Log.h"

#include <cmath>

namespace engine {

float checkedRate(float rate, const char* easingName) {
    if (std::isfinite(rate) && rate > 0) {
        return rate;
    }
    Log::warning(Log::format("%s: rate %g is not usable, 1 taken", easingName, static_cast<double>(rate)));
    return 1;
}

} // namespace engine
