/*
 * Feeds single script lines to ScriptLine::parse and checks what comes back, without running any
 * command. The table cases compare the kind of the line and then its command name or its exact
 * error text. The two tests after them look at what an accepted line carries: its numbers, its
 * repeat count and command, and its unparsed rest.
 */
#include "ScriptLine.h"

#include <gtest/gtest.h>

namespace {

using Kind = ScriptLine::Kind;

// What the runner gets from each line before it runs anything: the error events a script earns, and the
// arguments of the commands it accepts.
struct LineCase {
    const char* line;
    Kind kind;
    // Compared only for the kinds Command and Error; the cases of kind Nothing and Repeat leave it
    // empty.
    const char* commandOrError;
};

class ScriptLineTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(ScriptLineTest, ReadsTheLineAsTheRunnerRunsIt) {
    const LineCase& c = GetParam();
    ScriptLine line = ScriptLine::parse(c.line);
    // Stops the case on a wrong kind, so that neither error() nor command() is asked of a line of
    // another kind.
    ASSERT_EQ(line.kind(), c.kind) << c.line;
    if (c.kind == Kind::Error) {
        EXPECT_EQ(line.error(), c.commandOrError) << c.line;
    } else if (c.kind == Kind::Command) {
        EXPECT_EQ(line.command(), c.commandOrError) << c.line;
    }
}

// Several cases sit in pairs around a rule: type-time takes ten pairs of numbers but not three,
// and swipe takes a fraction where frames refuses 2.5. In "repeat 2 # nothing" the comment does
// not count as the command to repeat.
INSTANTIATE_TEST_SUITE_P(
    Lines, ScriptLineTest,
    ::testing::Values(
        LineCase{"", Kind::Nothing, ""}, LineCase{"   # only a comment", Kind::Nothing, ""},
        LineCase{"tap 10 20 # and a comment\r", Kind::Command, "tap"},
        LineCase{"swipe 1 2 3 4 0.5", Kind::Command, "swipe"},
        LineCase{"frames 2.5", Kind::Error, "cannot run: frames (check its arguments)"},
        LineCase{"wait -1", Kind::Error, "cannot run: wait (check its arguments)"},
        LineCase{"wait 1e9", Kind::Error, "cannot run: wait (check its arguments)"},
        LineCase{"tap 1 nan", Kind::Error, "cannot run: tap (check its arguments)"},
        LineCase{"type-time 0 0 1 1 2 2 3 3 4 4 5 5 6 6 7 7 8 8 9 9", Kind::Command, "type-time"},
        LineCase{"type-time 0 0 1 1 2 2", Kind::Error, "cannot run: type-time (check its arguments)"},
        LineCase{"key home", Kind::Error, "cannot run: key (check its arguments)"},
        LineCase{"dance", Kind::Error, "cannot run: dance"},
        LineCase{"restart now", Kind::Error, "cannot run: restart (check its arguments)"},
        LineCase{"host shareSuccess two", Kind::Error, "host shareSuccess wants a whole number"},
        LineCase{"host openDoor 1", Kind::Error, "unknown host call: openDoor"},
        LineCase{"host setIsHidden 1", Kind::Command, "host"},
        LineCase{"host addMoreVersion a|b", Kind::Command, "host"},
        LineCase{"repeat 3 tap 1 2", Kind::Repeat, ""},
        LineCase{"repeat 100001 tap 1 2", Kind::Error, "repeat wants a count from 0 to 100000 and a command"},
        LineCase{"repeat 2 # nothing", Kind::Error, "repeat wants a count from 0 to 100000 and a command"}));

// Numbers are indexed from 0 after the command, so number(1) of the swipe is 2.5 and number(4) is
// 0.25. For a host line the count starts after the call's name, which makes -40 number(0). The
// repeated command keeps its trailing comment, since it is handed on as text.
TEST(ScriptLine, CommandsCarryTheirCheckedArguments) {
    ScriptLine swipe = ScriptLine::parse("swipe 1 2.5 -3 4 0.25");
    EXPECT_EQ(swipe.number(1), 2.5);
    EXPECT_EQ(swipe.number(4), 0.25);
    EXPECT_EQ(ScriptLine::parse("host domoUpdateScore -40").number(0), -40);
    ScriptLine repeat = ScriptLine::parse("  repeat 4 tap 1 2 # four taps");
    EXPECT_EQ(repeat.times(), 4);
    EXPECT_EQ(repeat.repeated(), "tap 1 2 # four taps");
}

// Here a hash belongs to the text instead of opening a comment, yet the carriage return at the end
// is still dropped. With nothing after the call's name the rest is an empty string.
TEST(ScriptLine, OtherGamesTakeTheRestOfTheLineWithItsHashes) {
    ScriptLine line = ScriptLine::parse("host addMoreVersion 游戏#2|http://example.cn/#top\r");
    ASSERT_EQ(line.kind(), Kind::Command);
    EXPECT_EQ(line.rest(), "游戏#2|http://example.cn/#top");
    EXPECT_EQ(ScriptLine::parse("host addMoreVersion").rest(), "");
}

} // namespace
