#pragma once

namespace engine {

// How many cores this process may run on (its affinity, where the system tells it): work done ahead on a
// guess only pays where a core is left for it besides the frames'.
class UsableCores {
public:
    static int count();
};

} // namespace engine
