#pragma once

#include <functional>

namespace engine {

// Runs `start` on a short-lived thread at the lowest priority and waits for it, so that every worker thread
// it starts inherits that priority: a picture decoded for a screen that may come next then takes only the
// time the frames leave free, and a core shared with the frames never holds one back. Whatever needs the
// worker's result waits for it, and the worker then has the core to itself. Where threads cannot be made
// lower (or not at all), `start` runs here as it is.
class LowPriorityStart {
public:
    static void run(const std::function<void()>& start);
};

} // namespace engine
