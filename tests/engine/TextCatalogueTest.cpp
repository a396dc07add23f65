/*
 * Checks how gettext PO text is read into a catalogue of originals and translations. The first
 * test reads one sample and looks up originals that should be found and others that should not,
 * through a helper that turns a missing entry into a printable word. The second reads a good entry
 * and then a damaged text into the same catalogue, to see that the refusal leaves the earlier
 * entry alone.
 */
#include "engine/base/TextCatalogue.h"

#include <gtest/gtest.h>

using engine::TextCatalogue;

namespace {

const char* const Catalogue = R"po(# A translator's note.
msgid ""
msgstr ""
"Content-Type: text/plain; charset=UTF-8\n"

# level 1
msgid "点击电脑电源开关！"
msgstr "Press the power button!"

msgid ""
"木有提示了,\n"
"还不知道？"
msgstr ""
"No more hints,\n"
"still stuck?"

#, fuzzy
msgid "鬼怕光!"
msgstr "Ghosts fear light!"

msgid "未翻译"
msgstr ""

msgctxt "button"
msgid "确定"
msgstr "OK"

msgid "引号\"和\\"
msgstr "quote \" and \\ and\ttab"
)po";

std::string translated(const TextCatalogue& catalogue, const std::string& text) {
    // The pointer is null when there is no translation, so it is tested before it is read;
    // "(none)" is not a translation in the sample, so the two outcomes cannot be confused.
    const std::string* found = catalogue.find(text);
    return found ? *found : "(none)";
}

} // namespace

TEST(TextCatalogue, ReadsTranslationsJoinedAcrossLinesAndSkipsWhatGettextSkips) {
    TextCatalogue catalogue;
    std::string problem;
    ASSERT_TRUE(catalogue.read(Catalogue, problem)) << problem;
    struct Case {
        const char* original;
        const char* expected;
    };
    const Case cases[] = {
        {"点击电脑电源开关！", "Press the power button!"},
        {"木有提示了,\n还不知道？", "No more hints,\nstill stuck?"},
        {"引号\"和\\", "quote \" and \\ and\ttab"},
        {"鬼怕光!", "(none)"}, // fuzzy
        {"未翻译", "(none)"},  // left untranslated
        {"确定", "(none)"},    // only under a context the game never asks for
        {"", "(none)"},        // the header
        {"不在目录里", "(none)"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(translated(catalogue, c.original), c.expected) << c.original;
    }
    EXPECT_EQ(catalogue.size(), 3u);
}

TEST(TextCatalogue, DamagedCatalogueIsRefusedWholeWithTheLineAtFault) {
    struct Case {
        const char* text;
        const char* line;
    };
    const Case cases[] = {
        {"msgid \"a\"\nmsgstr \"b\n", "line 2"},
        {"msgid \"a\"\nmsgsrt \"b\"\n", "line 2"},
        {"\"stray\"\n", "line 1"},
        {"msgid \"a\"\nmsgstr \"b\\q\"\n", "line 2"},
    };
    for (const Case& c : cases) {
        TextCatalogue catalogue;
        std::string good = "msgid \"x\"\nmsgstr \"y\"\n";
        std::string problem;
        ASSERT_TRUE(catalogue.read(good, problem));
        EXPECT_FALSE(catalogue.read(c.text, problem)) << c.text;
        EXPECT_NE(problem.find(c.line), std::string::npos) << problem;
        EXPECT_EQ(catalogue.size(), 1u) << "a refused catalogue keeps what was read before";
    }
}
