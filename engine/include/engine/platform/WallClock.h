#pragma once

#include <ctime>
#include <functional>
#include <optional>
#include <string>

namespace engine {

// The time of day as the game sees it: the real clock, or a pinned start that advances with the run's own
// (virtual) time, so that a headless run at a given hour behaves the same on every machine.
class WallClock {
public:
    using ElapsedSeconds = std::function<double()>;

    std::time_t now() const;
    std::tm localTime() const;

    // From now on the clock reads localStart + elapsedSeconds(). The local time advances by plain calendar
    // arithmetic, independent of the machine's time zone and its daylight-saving jumps.
    void pin(std::tm localStart, ElapsedSeconds elapsedSeconds);
    void unpin();
    bool isPinned() const { return static_cast<bool>(elapsed_); }

    // Parses "YYYY-MM-DDTHH:MM:SS" exactly; anything else, or a field out of range, gives nothing.
    static std::optional<std::tm> parseIso(const std::string& text);
    // The local time as parseIso reads it back.
    static std::string formatIso(const std::tm& local);

private:
    std::tm pinnedLocalTime() const;

    std::time_t pinnedStart_ = 0; // localStart read as if it were UTC: a calendar count, not an instant
    ElapsedSeconds elapsed_;
};

} // namespace engine
