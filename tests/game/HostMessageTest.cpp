/*
 * Compares the JSON text built for the host with exact strings, first for plain values and then
 * for links that hold quotes, backslashes, line breaks, non-ASCII characters or a broken byte.
 */
#include "JniUtil.h"

#include <gtest/gtest.h>

TEST(HostMessage, KeepsTheFormatByteForByteWhenNothingNeedsEscaping) {
    EXPECT_EQ(JniUtil::buildMessage("gameRaiders", "3", ""),
              "{\"group\":\"gameRaiders\", \"func\":\"3\", \"attr\":{}}");
    EXPECT_EQ(JniUtil::buildMessage("about", "forward", JniUtil::urlAttribute("http://a.cn/x")),
              "{\"group\":\"about\", \"func\":\"forward\", \"attr\":{\"url\":\"http://a.cn/x\"}}");
    EXPECT_EQ(
        JniUtil::buildMessage("share", "weixin_circle", JniUtil::shareAttribute(0)),
        "{\"group\":\"share\", \"func\":\"weixin_circle\", \"attr\":{\"isHelp\":true, \"levelTag\":0}}");
}

TEST(HostMessage, EscapesEveryValueSoNoUrlCanChangeTheStructure) {
    struct Case {
        std::string url;
        std::string escaped;
    };
    // Valid UTF-8 passes through unchanged, while the lone byte ff, which is not valid UTF-8,
    // becomes the escape of the replacement character U+FFFD.
    const Case cases[] = {
        {"a\"}, \"evil\":\"1", "a\\\"}, \\\"evil\\\":\\\"1"},
        {"back\\slash", "back\\\\slash"},
        {"line\nbreak", "line\\nbreak"},
        {"中文", "中文"},
        {"😀", "😀"},
        {"bad\xff", "bad\\ufffd"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(JniUtil::urlAttribute(c.url), "\"url\":\"" + c.escaped + "\"") << c.url;
    }
}
