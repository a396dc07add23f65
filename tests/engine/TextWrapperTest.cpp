/*
 * Pins down how text is broken into lines of a given width, by comparing the lines returned with
 * expected ones or by checking one property over a range of widths. The wrapper is handed a
 * function that measures text; the one used here counts characters, so widths in these tests are
 * plain character counts and need no font.
 */
#include "engine/render/TextWrapper.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Every character one unit wide, whatever its script.
float characters(const std::string& text) {
    float count = 0;
    for (unsigned char c : text) {
        // UTF-8 continuation bytes have the form 10xxxxxx, so only a byte that starts a character
        // adds one: the three bytes of "一" count as 1.
        count += (c & 0xC0) != 0x80;
    }
    return count;
}

TEST(TextWrapper, BreaksLikeATypesetter) {
    struct Case {
        const char* text;
        float width;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"一二三四五六", 3, {"一二三", "四五六"}},
        {"一二三四五，六七", 5, {"一二三四", "五，六七"}},
        {"你好。再见！", 2, {"你", "好。", "再", "见！"}},
        {"他说：“走吧”。", 4, {"他说：", "“走", "吧”。"}},
        {"hello world", 7, {"hello", "world"}},
        {"hello world", 11, {"hello world"}},
        {"a supercalifragilistic word", 6, {"a", "supercalifragilistic", "word"}},
        {"我爱Wobblix游戏", 6, {"我爱", "Wobblix", "游戏"}},
        {"第一行\n第二行", 10, {"第一行", "第二行"}},
        {"上\n\n下", 10, {"上", "", "下"}},
        {"", 10, {""}},
        {"《书名》很好", 4, {"《书名》", "很好"}},
        // A short clause after a mark keeps to one line: a two-character word is not parted.
        {"怎么被炸掉了,卧槽！！！", 8, {"怎么被炸掉了,", "卧槽！！！"}},
        {"好的，谢谢你！", 4, {"好的，", "谢谢你！"}},
        {"你好，再见", 3, {"你好，", "再见"}},
        // Longer clauses, and clauses the line cannot hold, still part anywhere.
        {"怎么办，一二三四五六", 5, {"怎么办，一", "二三四五六"}},
        {"好，卧槽！！！", 4, {"好，卧", "槽！！！"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TextWrapper::wrap(c.text, c.width, characters), c.lines) << c.text << " in " << c.width;
    }
}

TEST(TextWrapper, NoLineStartsWithClosingPunctuationAtAnyWidth) {
    const std::string text = "今天，我们去公园。天气很好！你来吗？好的、谢谢；再见：明天”见）。";
    const std::vector<std::string> closing = {"，", "。", "！", "？", "、", "；", "：", "”", "）"};
    // A character and the mark that follows it need two units, so the widths begin there.
    for (float width = 2; width <= 12; ++width) {
        for (const std::string& line : TextWrapper::wrap(text, width, characters)) {
            for (const std::string& mark : closing) {
                EXPECT_NE(line.rfind(mark, 0), 0u) << "width " << width << ": " << line;
            }
        }
    }
}

TEST(TextWrapper, KeepsEveryCharacterExceptTheSpacesItBreaksAt) {
    std::string joined;
    // The bar after each line shows where the breaks fell; both spaces between "two" and "three"
    // disappear at one break.
    for (const std::string& line : TextWrapper::wrap("one two  three 四五六七", 5, characters)) {
        joined += line + "|";
    }
    EXPECT_EQ(joined, "one|two|three|四五六七|");
}

TEST(TextWrapper, DamagedUtf8IsKeptAsItIs) {
    // The literal is in two pieces because a hex escape takes in all the hex digits that follow
    // it, and c and d are hex digits.
    std::string broken = "ab\xff\xfe"
                         "cd";
    std::vector<std::string> lines = TextWrapper::wrap(broken, 100, characters);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], broken);
}

} // namespace
