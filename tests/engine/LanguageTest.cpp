/*
 * Checks the reading of a system locale or tag as a language and the one shared choice of
 * language, which is set, queried and turned back into a tag.
 */
#include "engine/base/Language.h"

#include <gtest/gtest.h>

using engine::Language;

TEST(Language, SystemLocalesAndTagsReadAsEnglishOnlyWhenTheyAreEnglish) {
    struct Case {
        const char* given;
        Language::Code expected;
    };
    // A leading "en" is not enough: "eng" starts with it and still reads as Chinese, while
    // "en_GB.UTF-8" and "en-US" count because a separator follows.
    const Case cases[] = {
        {"en", Language::Code::English},    {"en_GB.UTF-8", Language::Code::English},
        {"en-US", Language::Code::English}, {"EN", Language::Code::English},
        {"zh", Language::Code::Chinese},    {"zh_CN.UTF-8", Language::Code::Chinese},
        {"de_DE", Language::Code::Chinese}, {"eng", Language::Code::Chinese},
        {"C", Language::Code::Chinese},     {"", Language::Code::Chinese},
        {"e", Language::Code::Chinese},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Language::fromTag(c.given), c.expected) << "'" << c.given << "'";
    }
}

TEST(Language, ChineseUntilEnglishIsChosenAndTheTagsRoundTrip) {
    EXPECT_FALSE(Language::isEnglish());
    Language::set(Language::Code::English);
    EXPECT_TRUE(Language::isEnglish());
    EXPECT_EQ(Language::fromTag(Language::tag(Language::current())), Language::Code::English);
    // The choice is shared by the whole process and this test begins by expecting Chinese, so it
    // must end there too.
    Language::set(Language::Code::Chinese);
    EXPECT_STREQ(Language::tag(Language::current()), "zh");
}
