/*
 * Counts the processors this process may run on: its affinity mask on Linux, the hardware thread
 * count elsewhere or if that call fails, and at least 1.
 */
#include "engine/platform/UsableCores.h"

#include <algorithm>
#include <thread>
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <sched.h>
#endif

namespace engine {

int UsableCores::count() {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof allowed, &allowed) == 0) {
        return std::max(1, CPU_COUNT(&allowed));
    }
#endif
    return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

} // namespace engine
