/*
 * Checks a duration before an action uses it: finite values from 0 up pass unchanged, and infinity
 * becomes 0 too.
 */
#include "actions/CheckedDuration.h"

#include "engine/base/Log.h"

#include <cmath>

namespace engine {

float checkedDuration(float seconds, const char* actionName) {
    if (std::isfinite(seconds) && seconds >= 0) {
        return seconds;
    }
    Log::warning(
        Log::format("%s: duration %g is not usable, 0 taken", actionName, static_cast<double>(seconds)));
    return 0;
}

} // namespace engine
