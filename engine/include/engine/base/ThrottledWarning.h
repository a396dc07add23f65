#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <mutex>
#include <string>

namespace engine {

// A warning that a host may cause thousands of times a second (samples or touches that are not numbers):
// logged at once the first time, then at most once a second, each line counting the times since the last.
// Safe from any thread.
class ThrottledWarning {
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    // what: the thing ignored, as the log line names it ("touches at a position that is not a number").
    explicit ThrottledWarning(std::string what, Clock clock = std::chrono::steady_clock::now);
    void happened();

private:
    const std::string what_;
    const Clock clock_;
    std::mutex mutex_;
    std::size_t unreported_ = 0;
    bool reported_ = false;
    std::chrono::steady_clock::time_point lastReport_;
};

} // namespace engine
