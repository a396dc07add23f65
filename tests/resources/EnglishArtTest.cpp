/*
 * Checks both directions between the pictures and their English twins by reading the words out of
 * the SVG files. Each picture folder is listed without its subfolders, and its en/ folder is
 * listed separately, so a twin is not mistaken for an original. A twin is matched by having the
 * same file name. The character test that everything rests on is checked first against fixed
 * samples.
 */
#include "engine/base/Utf8.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <tinyxml2.h>
#include <vector>

// The art's lettering, per language: a picture with Chinese words in it has an English twin in the en/ folder
// beside it, lettered in Latin only, and no twin stands in for a picture that does not exist.
namespace {

namespace fs = std::filesystem;
const fs::path sourceDir = WOBBLIX_SOURCE_DIR;

// Walks the siblings in a loop and the children by recursion, so words come out in document order.
// GetText gives the text an element starts with: a text element holding A and then a tspan holding
// B adds A, then B. A null element, as for a node without children, adds nothing.
void collectLettering(const tinyxml2::XMLElement* element, std::vector<std::string>& words) {
    for (; element; element = element->NextSiblingElement()) {
        std::string name = element->Name();
        if ((name == "text" || name == "tspan") && element->GetText()) {
            words.emplace_back(element->GetText());
        }
        collectLettering(element->FirstChildElement(), words);
    }
}

// The words an SVG draws; fails the test on a file that does not parse.
std::vector<std::string> letteringOf(const fs::path& svg) {
    tinyxml2::XMLDocument document;
    std::vector<std::string> words;
    if (document.LoadFile(svg.c_str()) != tinyxml2::XML_SUCCESS) {
        ADD_FAILURE() << svg << ": " << document.ErrorStr();
        return words;
    }
    collectLettering(document.RootElement(), words);
    return words;
}

// A file that does not parse has no words here and counts as not Chinese, but letteringOf has
// already failed the test for it.
bool speaksChinese(const fs::path& svg) {
    std::vector<std::string> words = letteringOf(svg);
    return std::any_of(words.begin(), words.end(), engine::Utf8::hasChinese);
}

// Every folder of pictures: each sheet's frames, and the single images.
std::vector<fs::path> pictureFolders() {
    std::vector<fs::path> folders = {sourceDir / "resources/images"};
    for (const auto& entry : fs::directory_iterator(sourceDir / "resources/art")) {
        if (entry.is_directory()) {
            folders.push_back(entry.path());
        }
    }
    std::sort(folders.begin(), folders.end());
    return folders;
}

// The error code turns a missing folder into an empty list, which matters because a folder whose
// pictures have no lettering need not have an en/ folder.
std::vector<fs::path> svgsIn(const fs::path& folder) {
    std::vector<fs::path> files;
    std::error_code code;
    for (const auto& entry : fs::directory_iterator(folder, code)) {
        if (entry.is_regular_file() && entry.path().extension() == ".svg") {
            files.push_back(entry.path());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

TEST(EnglishArt, TheFinderTellsChineseLetteringFromLatin) {
    struct Case {
        const char* text;
        bool chinese;
    };
    // One Chinese character among Latin ones is enough, and full-width brackets count even around
    // a Latin word. ASCII punctuation and empty text do not.
    const Case cases[] = {{"前方危险", true}, {"QQ空间", true},           {"点我!", true},
                          {"（Noto）", true}, {"NO DANGER AHEAD", false}, {"Win 100 ?!", false},
                          {"", false}};
    for (const Case& c : cases) {
        EXPECT_EQ(engine::Utf8::hasChinese(c.text), c.chinese) << c.text;
    }
}

TEST(EnglishArt, EveryPictureWithChineseWordsHasAnEnglishTwin) {
    int lettered = 0;
    for (const fs::path& folder : pictureFolders()) {
        for (const fs::path& svg : svgsIn(folder)) {
            if (!speaksChinese(svg)) {
                continue;
            }
            ++lettered;
            // Only the twin's existence is checked here; its lettering is read in the next test.
            EXPECT_TRUE(fs::is_regular_file(folder / "en" / svg.filename()))
                << fs::relative(svg, sourceDir) << " has Chinese words and no English twin in en/";
        }
    }
    EXPECT_GT(lettered, 0) << "no lettered picture found: the finder is broken";
}

TEST(EnglishArt, EveryEnglishTwinIsLatinAndStandsInForAPicture) {
    int twins = 0;
    for (const fs::path& folder : pictureFolders()) {
        for (const fs::path& svg : svgsIn(folder / "en")) {
            ++twins;
            EXPECT_TRUE(fs::is_regular_file(folder / svg.filename()))
                << fs::relative(svg, sourceDir) << " stands in for no picture";
            // Each piece of text is tested separately, so the failure can quote the words that are
            // still Chinese.
            for (const std::string& words : letteringOf(svg)) {
                EXPECT_FALSE(engine::Utf8::hasChinese(words))
                    << fs::relative(svg, sourceDir) << " still reads " << words;
            }
        }
    }
    EXPECT_GT(twins, 0);
}

} // namespace
