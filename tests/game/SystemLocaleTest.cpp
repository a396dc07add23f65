/*
 * Checks which locale variable wins by handing SystemLocale::from a lookup over a small map in
 * place of the process environment, so the test machine's own settings play no part.
 */
#include "common/SystemLocale.h"

#include <gtest/gtest.h>
#include <map>

TEST(SystemLocale, TheFirstOfLcAllLcMessagesAndLangThatSaysSomethingSpeaks) {
    using Variables = std::map<std::string, std::string>;
    const struct {
        Variables set;
        std::string expected;
    } cases[] = {
        {{}, ""},
        {{{"LANG", "en_US.UTF-8"}}, "en_US.UTF-8"},
        {{{"LANG", "zh_CN.UTF-8"}, {"LC_MESSAGES", "en_GB"}}, "en_GB"},
        {{{"LANG", "en_US"}, {"LC_MESSAGES", "zh_CN"}, {"LC_ALL", "de_DE"}}, "de_DE"},
        {{{"LANG", "en_US"}, {"LC_ALL", ""}}, "en_US"},
        {{{"LC_CTYPE", "en_US"}}, ""},
    };
    for (const auto& c : cases) {
        // Null stands for an unset variable; the pointers stay good because the map in cases
        // outlives the call.
        auto lookup = [&](const char* name) -> const char* {
            auto found = c.set.find(name);
            return found == c.set.end() ? nullptr : found->second.c_str();
        };
        EXPECT_EQ(SystemLocale::from(lookup), c.expected);
    }
}
