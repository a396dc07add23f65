#include "engine/scene/NodeWriter.h"

#include <gtest/gtest.h>

using engine::NodeWriter;

// Event and dump lines are read by JSON parsers: whatever bytes a name or a script line holds, the quoted
// text is valid UTF-8 JSON.
TEST(NodeWriterQuote, EscapesWhatJsonNeedsAndReplacesBytesThatAreNotUtf8) {
    const struct {
        std::string text;
        std::string quoted;
    } cases[] = {
        {"plain", "\"plain\""},
        {"恭喜过关", "\"恭喜过关\""},
        {"a\"b\\c\nd\te\x01", "\"a\\\"b\\\\c\\nd\\te\\u0001\""},
        {"delete\x7f", "\"delete\\u007f\""},
        {"stray \xff byte", "\"stray \\ufffd byte\""},
        {"cut \xE6\x81", "\"cut \\ufffd\\ufffd\""},
        {"overlong \xC0\xAF", "\"overlong \\ufffd\\ufffd\""},
        {"surrogate \xED\xA0\x80", "\"surrogate \\ufffd\\ufffd\\ufffd\""},
        {"emoji \xF0\x9F\x98\x80", "\"emoji \xF0\x9F\x98\x80\""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NodeWriter::quote(c.text), c.quoted) << c.text;
    }
}
