/*
 * Tests the scanner with a table of small sources, whose literals must match a list exactly, and
 * with one longer source whose lines, callees and joins are checked one literal at a time. Whole
 * vectors are compared in the table, so an extra literal fails a case just as a missing one does.
 */
#include "SourceLiteralScanner.h"

#include <gtest/gtest.h>

namespace {

struct ScanCase {
    const char* source;
    std::vector<std::string> texts;
};

class SourceLiteralScannerCases : public testing::TestWithParam<ScanCase> {};

TEST_P(SourceLiteralScannerCases, FindsExactlyTheLiteralsOfTheCode) {
    std::vector<std::string> texts;
    for (const SourceLiteral& literal : SourceLiteralScanner::scan(GetParam().source)) {
        texts.push_back(literal.text);
    }
    EXPECT_EQ(texts, GetParam().texts);
}

// The sources hold quotes and apostrophes that could mislead the scan. If the apostrophe in 1'000
// opened a character literal, skipping would run on to the one before x and f.png would be lost.
INSTANTIATE_TEST_SUITE_P(Sources, SourceLiteralScannerCases,
                         testing::Values(ScanCase{"f(\"a.png\"); // g(\"b.png\")", {"a.png"}},
                                         ScanCase{"/* \"c.png\" */ f(\"d.png\");", {"d.png"}},
                                         ScanCase{"f('\"'); g(\"e.png\");", {"e.png"}},
                                         ScanCase{"int n = 1'000; f(\"f.png\"); char c = 'x';", {"f.png"}},
                                         ScanCase{"f(\"say \\\"hi\\\"\");", {"say \"hi\""}},
                                         ScanCase{"f(R\"(raw \"g.png\")\");", {"raw \"g.png\""}},
                                         ScanCase{"f(u8\"h.png\", L\"i.png\");", {"h.png", "i.png"}},
                                         ScanCase{"const char* s = \"// not a comment\";",
                                                  {"// not a comment"}}));

TEST(SourceLiteralScanner, GivesLinesCallsAndJoins) {
    auto literals =
        SourceLiteralScanner::scan("a();\n/* one\n two */ GameScene::initWithTextureName( \"shutdown\" );\n"
                                   "load(std::string(name) + \".plist\", \"x.png\");\n");
    ASSERT_EQ(literals.size(), 3u);
    EXPECT_EQ(literals[0].line, 3);
    EXPECT_EQ(literals[0].callee, "initWithTextureName");
    EXPECT_FALSE(literals[0].joinedOn);
    EXPECT_EQ(literals[1].line, 4);
    EXPECT_TRUE(literals[1].joinedOn);
    // A comma, not '(', stands before "x.png", so it has no callee.
    EXPECT_EQ(literals[2].callee, "");
    EXPECT_FALSE(literals[2].joinedOn);
}

} // namespace
