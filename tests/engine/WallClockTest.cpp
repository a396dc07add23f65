/*
 * Checks the parsing of date and time text and a clock that can be pinned to a chosen moment. A
 * pinned clock adds the seconds reported by a callback to its start, so the tests move time by
 * changing one captured variable; unpinned, it reads the machine's clock. Where the result could
 * depend on the time zone, a TimeZone object sets it for the length of the test.
 */
#include "engine/platform/WallClock.h"

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <gtest/gtest.h>
#include <string>

using engine::WallClock;

namespace {

// Year and month are as written in a date, but weekday counts from Sunday as 0 and yearDay from 0
// on 1 January, as in std::tm.
struct Fields {
    int year, month, day, hour, minute, second, weekday, yearDay;
};

// std::tm counts years from 1900 and months from 0, so February 2024 is held as 124 and 1.
Fields fieldsOf(const std::tm& t) {
    return {t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec, t.tm_wday, t.tm_yday};
}

void expectFields(const std::tm& t, Fields want) {
    Fields got = fieldsOf(t);
    EXPECT_EQ(got.year, want.year);
    EXPECT_EQ(got.month, want.month);
    EXPECT_EQ(got.day, want.day);
    EXPECT_EQ(got.hour, want.hour);
    EXPECT_EQ(got.minute, want.minute);
    EXPECT_EQ(got.second, want.second);
    EXPECT_EQ(got.weekday, want.weekday);
    EXPECT_EQ(got.yearDay, want.yearDay);
}

// Runs the test body in a given time zone and puts the machine's back afterwards.
class TimeZone {
public:
    explicit TimeZone(const char* zone) {
        // The old value is copied before setenv, which may invalidate the pointer getenv returned.
        // hadOld_ tells a variable that was absent from one that was set to an empty text.
        if (const char* old = std::getenv("TZ")) {
            old_ = old;
            hadOld_ = true;
        }
        ::setenv("TZ", zone, 1);
        ::tzset();
    }
    ~TimeZone() {
        hadOld_ ? ::setenv("TZ", old_.c_str(), 1) : ::unsetenv("TZ");
        ::tzset();
    }

private:
    std::string old_;
    bool hadOld_ = false;
};

// Bad text fails the test but still returns a zeroed time, because reading an empty optional would
// be undefined.
std::tm parsed(const char* text) {
    std::optional<std::tm> t = WallClock::parseIso(text);
    EXPECT_TRUE(t.has_value()) << text;
    return t.value_or(std::tm{});
}

} // namespace

TEST(WallClock, ParsesValidTimesWithWeekdayAndDayOfYear) {
    struct Case {
        const char* text;
        Fields want;
    };
    // The last number is the day of the year from 0: 29 February is 31 + 28 = 59, and 31 December
    // of a common year is 364.
    const Case cases[] = {
        {"2024-02-29T23:59:59", {2024, 2, 29, 23, 59, 59, 4, 59}}, // leap day, a Thursday
        {"2000-02-29T00:00:00", {2000, 2, 29, 0, 0, 0, 2, 59}},    // divisible by 400: leap
        {"1970-01-01T00:00:00", {1970, 1, 1, 0, 0, 0, 4, 0}},
        {"2023-12-31T12:30:05", {2023, 12, 31, 12, 30, 5, 0, 364}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        expectFields(parsed(c.text), c.want);
    }
}

TEST(WallClock, RejectsMalformedAndOutOfRangeTimes) {
    // Dates that do not exist must be refused, not rolled over as mktime would do, turning 30
    // February into 1 March. 1900 divides by 100 but not by 400, so it has no leap day. The
    // entries with a leading space or plus keep the right length, so a length check alone would
    // let them through.
    const char* bad[] = {"",
                         "2024-02-30T00:00:00",
                         "2023-02-29T00:00:00",
                         "1900-02-29T00:00:00",
                         "2024-04-31T00:00:00",
                         "2024-13-01T00:00:00",
                         "2024-00-10T00:00:00",
                         "2024-01-00T00:00:00",
                         "2024-01-01T24:00:00",
                         "2024-01-01T23:60:00",
                         "2024-01-01T23:59:60",
                         "0000-01-01T00:00:00",
                         "2024-01-01 12:00:00",
                         "2024-01-01t12:00:00",
                         "2024-1-01T12:00:00",
                         "2024-01-01T12:00",
                         "2024-01-01T12:00:00Z",
                         "2024-01-01T12:00:00.5",
                         " 2024-01-01T12:00:0",
                         "+024-01-01T12:00:00",
                         "2024-01-01T12:0a:00",
                         "2024/01/01T12:00:00"};
    for (const char* text : bad) {
        EXPECT_FALSE(WallClock::parseIso(text).has_value()) << text;
    }
}

TEST(WallClock, PinnedClockAdvancesWithTheRunsTimeAcrossMidnightAndNewYear) {
    // now() turns the pinned local time into seconds since 1970, so the expected numbers hold only
    // in a known zone.
    TimeZone utc("UTC0");
    double elapsed = 0;
    WallClock clock;
    clock.pin(parsed("2024-12-31T23:59:30"), [&] { return elapsed; });

    expectFields(clock.localTime(), {2024, 12, 31, 23, 59, 30, 2, 365});
    EXPECT_EQ(clock.now(), 1735689570); // 2024-12-31T23:59:30Z

    // 23:59:30 plus 45 whole seconds is 00:00:15 on the next day, and now() grows by the same 45.
    // The day of the year goes from 365, the last of a leap year, to 0.
    elapsed = 45.9; // whole seconds only, as a clock shows them
    expectFields(clock.localTime(), {2025, 1, 1, 0, 0, 15, 3, 0});
    EXPECT_EQ(clock.now(), 1735689615);
}

TEST(WallClock, PinnedLocalTimeIgnoresTheMachinesDaylightSavingJump) {
    // In this zone 02:00 on 2024-03-10 does not exist on a real clock; a pinned run must not depend on that.
    TimeZone newYork("EST5EDT,M3.2.0,M11.1.0");
    double elapsed = 0;
    WallClock clock;
    clock.pin(parsed("2024-03-10T01:59:00"), [&] { return elapsed; });
    // 01:59:00 plus 120 seconds must read 02:01:00. Going through the zone's rules would skip the
    // missing hour and show 03:01:00.
    elapsed = 120;
    expectFields(clock.localTime(), {2024, 3, 10, 2, 1, 0, 0, 69});
}

TEST(WallClock, PinnedClockNeverRunsBackwardsOnNonsenseElapsed) {
    TimeZone utc("UTC0");
    double elapsed = 0;
    WallClock clock;
    clock.pin(parsed("2024-06-01T08:00:00"), [&] { return elapsed; });
    // NaN fails every ordered comparison, so a plain test for "less than zero" would not catch it.
    // All three values must leave the clock at its start.
    for (double nonsense : {-5.0, -HUGE_VAL, std::nan("")}) {
        elapsed = nonsense;
        expectFields(clock.localTime(), {2024, 6, 1, 8, 0, 0, 6, 152});
    }
}

TEST(WallClock, UnpinnedReadsTheRealClock) {
    WallClock clock;
    // The readings are bracketed by two real ones, since the second may change between calls and
    // an exact comparison would then fail.
    std::time_t before = std::time(nullptr);
    std::time_t seenNow = clock.now();
    std::tm seen = clock.localTime();
    std::time_t after = std::time(nullptr);
    EXPECT_GE(seenNow, before);
    EXPECT_LE(seenNow, after);
    // Lets mktime work out for itself whether daylight saving applies.
    seen.tm_isdst = -1;
    std::time_t seenLocal = std::mktime(&seen);
    EXPECT_GE(seenLocal, before);
    EXPECT_LE(seenLocal, after);

    // The pin lies far in the past, so a clock still pinned would fail the last check.
    clock.pin(parsed("2001-01-01T00:00:00"), [] { return 0.0; });
    clock.unpin();
    EXPECT_GE(clock.now(), after);
}
