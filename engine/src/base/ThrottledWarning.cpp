/*
 * Logs a repeating event at most once a second, under a mutex. Events held back are only counted,
 * and come out with the first event after the second has passed.
 */
#include "engine/base/ThrottledWarning.h"

#include "engine/base/Log.h"

namespace engine {

ThrottledWarning::ThrottledWarning(std::string what, Clock clock)
    : what_(std::move(what)), clock_(std::move(clock)) {}

void ThrottledWarning::happened() {
    std::lock_guard<std::mutex> lock(mutex_);
    ++unreported_;
    auto now = clock_();
    if (reported_ && now - lastReport_ < std::chrono::seconds(1)) {
        return;
    }
    Log::warning(Log::format("%s ignored: %zu since the last such line", what_.c_str(), unreported_));
    unreported_ = 0;
    reported_ = true;
    lastReport_ = now;
}

} // namespace engine
