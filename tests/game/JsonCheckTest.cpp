/*
 * Runs JsonCheck::problem over accepted and rejected texts; an empty result means valid JSON and
 * any other text names a problem.
 */
#include "JsonCheck.h"

#include <gtest/gtest.h>

namespace {

// The soak and the fuzzers trust this reader to reject every line a JSON reader would: it must.
TEST(JsonCheck, AcceptsWhatJsonAllowsAndNothingElse) {
    const char* valid[] = {
        R"({"t":0.5,"ev":"host","message":"{\"a\":[1,-2.5e3,true,null]}"})",
        R"( [ {}, [], "\u00e9\n", 0, -0.0, 1E+2 ] )",
        "\"\xE6\x96\xB0\xF0\x9F\x98\x80\"",
    };
    for (const char* text : valid) {
        EXPECT_EQ(JsonCheck::problem(text), "") << text;
    }
    // The byte strings are broken UTF-8: a byte that cannot occur, an overlong slash, an encoded
    // surrogate and a character cut after two of three bytes.
    const char* invalid[] = {
        "",
        R"({"a":1,})",
        R"({"a" 1})",
        R"([1 2])",
        R"({"a":01})",
        R"({"a":.5})",
        R"({"a":"\x"})",
        R"({"a":"\u12"})",
        "{\"a\":\"tab\there\"}",
        "\"\xFF\"",
        "\"\xC0\xAF\"",
        "\"\xED\xA0\x80\"",
        "\"\xE6\x96\"",
        R"({"a":1}{"b":2})",
        R"({"a":tru})",
        R"("open)",
    };
    for (const char* text : invalid) {
        EXPECT_NE(JsonCheck::problem(text), "") << text;
    }
    // These brackets balance, so only a limit on nesting depth can refuse them.
    EXPECT_NE(JsonCheck::problem(std::string(600, '[') + std::string(600, ']')), "");
}

} // namespace
