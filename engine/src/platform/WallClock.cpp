/*
 * Tells the time from the system clock, or from a pinned start plus the seconds a callback
 * reports. The pinned start is kept as seconds made by timegm and read back by gmtime_r, so adding
 * to it rolls over days and months without any time zone coming in. Only now() applies the local
 * zone, to turn the pinned reading into a real instant. parseIso and formatIso convert between
 * such local times and text.
 */
#include "engine/platform/WallClock.h"

#include <cmath>
#include <cstdio>

namespace engine {

namespace {

bool isLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// Month runs from 1 to 12 and indexes the table unchecked, so callers check it first.
int daysInMonth(int year, int month) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && isLeapYear(year) ? 29 : days[month - 1];
}

// Reads text[from, from + count) as a decimal number; -1 if any character is not a digit.
int digitsAt(const std::string& text, std::size_t from, std::size_t count) {
    int value = 0;
    for (std::size_t i = from; i < from + count; ++i) {
        if (text[i] < '0' || text[i] > '9') {
            return -1;
        }
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

bool separatorsAreInPlace(const std::string& text) {
    return text[4] == '-' && text[7] == '-' && text[10] == 'T' && text[13] == ':' && text[16] == ':';
}

// A callback that returns nonsense must not throw the clock into the past or past the end of time.
std::time_t wholeSecondsOf(double seconds) {
    constexpr double limit = 1e15; // about 30 million years
    // Written as a negated test so that NaN, which fails every comparison, also gives 0.
    if (!(seconds > 0)) {
        return 0;
    }
    return static_cast<std::time_t>(std::floor(std::fmin(seconds, limit)));
}

} // namespace

std::time_t WallClock::now() const {
    if (!isPinned()) {
        return std::time(nullptr);
    }
    std::tm local = pinnedLocalTime();
    // Lets mktime decide from the local zone's rules whether daylight saving applies on that date.
    local.tm_isdst = -1;
    return std::mktime(&local);
}

std::tm WallClock::localTime() const {
    if (isPinned()) {
        return pinnedLocalTime();
    }
    std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    return local;
}

void WallClock::pin(std::tm localStart, ElapsedSeconds elapsedSeconds) {
    pinnedStart_ = timegm(&localStart);
    // pinnedLocalTime calls elapsed_ without a test, so an empty callback is replaced by one that
    // leaves the clock standing at its start.
    elapsed_ = elapsedSeconds ? std::move(elapsedSeconds) : ElapsedSeconds([] { return 0.0; });
}

void WallClock::unpin() {
    elapsed_ = nullptr;
}

std::tm WallClock::pinnedLocalTime() const {
    // Part seconds are dropped: a start of 23:59:50 with 15.7 elapsed gives 00:00:05 on the next
    // day.
    std::time_t calendarSeconds = pinnedStart_ + wholeSecondsOf(elapsed_());
    std::tm local{};
    gmtime_r(&calendarSeconds, &local);
    local.tm_isdst = -1; // a pinned clock knows nothing of daylight saving
    return local;
}

std::optional<std::tm> WallClock::parseIso(const std::string& text) {
    // The length is tested first because the separator and digit checks index the text without
    // bounds checks.
    if (text.size() != 19 || !separatorsAreInPlace(text)) {
        return std::nullopt;
    }
    int year = digitsAt(text, 0, 4);
    int month = digitsAt(text, 5, 2);
    int day = digitsAt(text, 8, 2);
    int hour = digitsAt(text, 11, 2);
    int minute = digitsAt(text, 14, 2);
    int second = digitsAt(text, 17, 2);
    // A field with a non-digit comes back as -1, which these lower bounds refuse as well.
    if (year < 1 || month < 1 || month > 12 || hour < 0 || hour > 23 || minute < 0 || minute > 59 ||
        second < 0 || second > 59) {
        return std::nullopt;
    }
    // Checked only once the month is known to be valid; 29 February passes in 2000 but not in
    // 1900.
    if (day < 1 || day > daysInMonth(year, month)) {
        return std::nullopt;
    }
    std::tm parsed{};
    parsed.tm_year = year - 1900;
    parsed.tm_mon = month - 1;
    parsed.tm_mday = day;
    parsed.tm_hour = hour;
    parsed.tm_min = minute;
    parsed.tm_sec = second;
    std::time_t calendarSeconds = timegm(&parsed); // fills in the weekday and the day of the year
    gmtime_r(&calendarSeconds, &parsed);
    parsed.tm_isdst = -1;
    return parsed;
}

std::string WallClock::formatIso(const std::tm& local) {
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", local.tm_year + 1900, local.tm_mon + 1,
                  local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    return text;
}

} // namespace engine
