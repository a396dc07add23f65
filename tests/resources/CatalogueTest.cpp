/*
 * Holds the English catalogue to the Chinese text in the game's sources. ShownTextFinder picks the
 * string literals a player can see out of each source file, and each one is then looked up in the
 * catalogue read from po/en.po. The finder has a test of its own on a small sample, because a
 * finder that missed text would let gaps in the catalogue through. A last test compares the
 * shipped catalogue with its source.
 */
#include "ShownTextFinder.h"
#include "engine/base/TextCatalogue.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// Gives an empty string for a file that cannot be opened.
std::string fileText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A missing folder throws here and so fails the calling test.
std::vector<fs::path> gameSources() {
    std::vector<fs::path> sources;
    for (const char* folder : {"Classes", "app/common"}) {
        for (const auto& entry : fs::recursive_directory_iterator(fs::path(WOBBLIX_SOURCE_DIR) / folder)) {
            if (entry.path().extension() == ".cpp" || entry.path().extension() == ".h") {
                sources.push_back(entry.path());
            }
        }
    }
    return sources;
}

} // namespace

TEST(ShownTextFinder, FindsTheChineseAPlayerSeesAndNotTheLogsOrComments) {
    const char* source = "// \"注释\"\n"
                         "gameWin(nullptr, \"好厉害哦！\\n电脑关了！\");\n"
                         "engine::Log::info(\"装载\");\n"
                         "Log::debug(Log::format(\"第%d关\", 3));\n"
                         "f(\"pause-1.png\");\n"
                         "g(\"Game Over\"); h(\"全角！\");\n";
    std::vector<ShownTextFinder::Found> found = ShownTextFinder::find(source);
    ASSERT_EQ(found.size(), 2u);
    // The sample holds a backslash and an n, while the expected text holds a real line break: the
    // finder decodes escapes, so its text can match a catalogue key.
    EXPECT_EQ(found[0].text, "好厉害哦！\n电脑关了！");
    EXPECT_EQ(found[0].line, 2);
    EXPECT_EQ(found[1].text, "全角！");
    EXPECT_EQ(found[1].line, 6);
}

TEST(EnglishCatalogue, HasAnEntryForEveryChineseTextTheGameCanShow) {
    engine::TextCatalogue catalogue;
    std::string problem;
    ASSERT_TRUE(catalogue.read(fileText(fs::path(WOBBLIX_SOURCE_DIR) / "po/en.po"), problem)) << problem;
    int texts = 0;
    for (const fs::path& source : gameSources()) {
        for (const ShownTextFinder::Found& found : ShownTextFinder::find(fileText(source))) {
            ++texts;
            const std::string* english = catalogue.find(found.text);
            // Not fatal, so one run lists all the missing entries; that is why the pointer is
            // tested again before it is read.
            EXPECT_TRUE(english) << "no English for \"" << found.text << "\" at "
                                 << fs::relative(source, WOBBLIX_SOURCE_DIR).string() << ":" << found.line;
            if (english) {
                EXPECT_FALSE(ShownTextFinder::hasChinese(*english)) << *english;
            }
        }
    }
    EXPECT_GT(texts, 100) << "the sources were not found";
}

TEST(EnglishCatalogue, IsAmongTheBuiltResources) {
    // Compared byte for byte, so a copy left over from an older po/en.po fails.
    EXPECT_EQ(fileText(fs::path(WOBBLIX_RESOURCE_DIR) / "en.po"),
              fileText(fs::path(WOBBLIX_SOURCE_DIR) / "po/en.po"));
}
