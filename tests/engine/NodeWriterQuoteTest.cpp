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
        {"stray \xff byte", "\"stray \xEF\xBF\xBD byte\""},
        {"cut \xE6\x81", "\"cut \xEF\xBF\xBD\xEF\xBF\xBD\""},
        {"overlong \xC0\xAF", "\"overlong \xEF\xBF\xBD\xEF\xBF\xBD\""},
        {"surrogate \xED\xA0\x80", "\"surrogate \xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\""},
        {"emoji \xF0\x9F\x98\x80", "\"emoji \xF0\x9F\x98\x80\""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NodeWriter::quote(c.text), c.quoted) << c.text;
    }
}
