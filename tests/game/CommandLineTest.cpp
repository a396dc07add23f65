/*
 * Tables of argument lists are fed to CommandLine::parse(), and the parsed options or the exact
 * error text are compared. Each row gets a fresh CommandLine and error string, so no option
 * carries over from the row before. A refused list makes parse() return false and puts the message
 * in the error string.
 */
#include "common/CommandLine.h"

#include <gtest/gtest.h>

// "now" hands the seed or the clock back to the time; the last of two options wins, as for every option.
TEST(CommandLine, SeedAndClockTakeANumberATimeOrNow) {
    // A number and "now" exclude each other, so the later option must also undo the earlier one:
    // "--seed now --seed 7" leaves seed 7 with seedNow false, and the reverse order leaves seed
    // empty with seedNow true.
    const struct {
        std::vector<std::string> args;
        std::optional<long> seed;
        bool seedNow;
        bool clockPinned;
        bool clockNow;
    } cases[] = {
        {{}, std::nullopt, false, false, false},
        {{"--seed", "42"}, 42, false, false, false},
        {{"--seed", "now"}, std::nullopt, true, false, false},
        {{"--seed", "now", "--seed", "7"}, 7, false, false, false},
        {{"--seed", "7", "--seed", "now"}, std::nullopt, true, false, false},
        {{"--clock", "2026-12-25T23:59:50"}, std::nullopt, false, true, false},
        {{"--clock", "now"}, std::nullopt, false, false, true},
        {{"--clock", "now", "--clock", "2026-12-25T23:59:50"}, std::nullopt, false, true, false},
    };
    for (const auto& c : cases) {
        CommandLine options;
        std::string error;
        ASSERT_TRUE(options.parse(c.args, error)) << error;
        EXPECT_EQ(options.seed, c.seed);
        EXPECT_EQ(options.seedNow, c.seedNow);
        // Compares only whether a clock was set, not which time it holds.
        EXPECT_EQ(options.clock.has_value(), c.clockPinned);
        EXPECT_EQ(options.clockNow, c.clockNow);
    }
}

// The word is matched with its case, so "Now" is refused like any other text, and "1.5" is not
// rounded to a seed.
TEST(CommandLine, RefusesASeedOrClockThatIsNeitherAValueNorNow) {
    const struct {
        std::vector<std::string> args;
        std::string error;
    } cases[] = {
        {{"--seed", "Now"}, "--seed wants a whole number or now"},
        {{"--seed", "1.5"}, "--seed wants a whole number or now"},
        {{"--clock", "today"}, "--clock wants YYYY-MM-DDTHH:MM:SS or now"},
    };
    for (const auto& c : cases) {
        CommandLine options;
        std::string error;
        EXPECT_FALSE(options.parse(c.args, error));
        EXPECT_EQ(error, c.error);
    }
}

TEST(CommandLine, LanguageIsZhOrEnAndNothingElse) {
    // An empty error marks a row that must parse, so the one field gives both the expected result
    // and the expected message.
    const struct {
        std::vector<std::string> args;
        std::optional<engine::Language::Code> language;
        std::string error;
    } cases[] = {
        {{}, std::nullopt, ""},
        {{"--language", "en"}, engine::Language::Code::English, ""},
        {{"--language", "zh"}, engine::Language::Code::Chinese, ""},
        {{"--language", "en", "--language", "zh"}, engine::Language::Code::Chinese, ""},
        {{"--language", "en_GB"}, std::nullopt, "--language wants zh or en"},
        {{"--language", "fr"}, std::nullopt, "--language wants zh or en"},
        {{"--language"}, std::nullopt, "--language needs a value"},
    };
    for (const auto& c : cases) {
        CommandLine options;
        std::string error;
        EXPECT_EQ(options.parse(c.args, error), c.error.empty()) << error;
        EXPECT_EQ(error, c.error);
        // After a refusal the language is not looked at; the nullopt in those rows only fills the
        // field.
        if (c.error.empty()) {
            EXPECT_EQ(options.language, c.language);
        }
    }
}
