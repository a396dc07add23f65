/*
 * Creates labels for names of growing length and checks which of three outcomes each gets:
 * unchanged at size 34, shrunk to a size from 22 up to below 34, or cut at size 22. In every case
 * the label must not be wider than the limit.
 */
#include "FittedLabel.h"

#include "GameFixture.h"

#include <gtest/gtest.h>

namespace {
using FittedLabelTest = GameFixture;
enum class Fit { Whole, Shrunk, Cut };
// Takes three bytes in UTF-8; the lengths below count bytes, not characters.
const std::string Ellipsis = "…";
} // namespace

// A name fits its width: whole at its size, else smaller down to the floor, else cut with an ellipsis.
TEST_F(FittedLabelTest, ANameShrinksToItsWidthThenIsCut) {
    launch();
    const struct {
        std::string text;
        float width;
        Fit fit;
    } cases[] = {
        {"短名", 300, Fit::Whole},
        {"名字稍微有一点长的游戏", 300, Fit::Shrunk},
        {"Mixed 名字 with spaces", 300, Fit::Shrunk},
        {"一个名字非常非常长的其他好玩的游戏啊", 300, Fit::Cut},
        {"A very long name of another game, in Latin letters", 200, Fit::Cut},
    };
    for (const auto& c : cases) {
        engine::Label* label = FittedLabel::create(c.text, "fzktjt.ttf", 34, 22, c.width);
        const std::string& shown = label->getString();
        EXPECT_LE(label->getContentSize().width, c.width) << c.text;
        switch (c.fit) {
        case Fit::Whole:
            EXPECT_EQ(label->fontSize(), 34) << c.text;
            EXPECT_EQ(shown, c.text);
            break;
        case Fit::Shrunk:
            EXPECT_LT(label->fontSize(), 34) << c.text;
            EXPECT_GE(label->fontSize(), 22) << c.text;
            EXPECT_EQ(shown, c.text);
            break;
        case Fit::Cut:
            EXPECT_EQ(label->fontSize(), 22) << c.text;
            ASSERT_GT(shown.size(), Ellipsis.size()) << c.text;
            std::string kept = shown.substr(0, shown.size() - Ellipsis.size());
            EXPECT_EQ(shown.substr(kept.size()), Ellipsis) << c.text;
            // rfind() from position 0 can match only at the very start, so this tests for a
            // prefix.
            EXPECT_EQ(c.text.rfind(kept, 0), 0u) << shown << " is no beginning of " << c.text;
            // No more of the name would have fitted.
            std::string longer = c.text.substr(0, kept.size() + 3) + Ellipsis;
            // Three more bytes are one Chinese character or, in the Latin case, three letters.
            // With them the label must exceed the limit, give or take one point, or the name was
            // cut too early.
            EXPECT_GT(engine::Label::create(longer, "fzktjt.ttf", 22)->getContentSize().width, c.width - 1)
                << c.text;
            break;
        }
    }
}
