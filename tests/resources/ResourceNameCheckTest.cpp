/*
 * Runs short pieces of C++ source through the scanner and the name check against one small made-up
 * catalog. Most cases are rows of a table that call checkSource directly, with the class's own
 * sheets given by hand. The last test writes a real folder and calls checkTree, which has to work
 * those sheets out itself.
 */
#include "ResourceNameCheck.h"

#include <fstream>
#include <gtest/gtest.h>

namespace {

// The four shared sheets are here along with shutdown and drive, which a class must load for
// itself. That difference is what the hero_01.png and car_%d.png rows depend on.
ResourceCatalog sampleCatalog() {
    ResourceCatalog catalog;
    catalog.addSheet("UIResoure2", {"pause-1.png", "bg.png"});
    catalog.addSheet("level_image", {"lock-level.png"});
    catalog.addSheet("level_scene", {"dots-1.png"});
    catalog.addSheet("aboutscene", {"information.png"});
    catalog.addSheet("shutdown", {"hero_01.png", "hero_02.png"});
    catalog.addSheet("drive", {"car_1.png", "car_2.png"});
    // A sheet's texture and frame list are also plain files, so "UIResoure2.png" is accepted as a
    // file although it is no frame. The blank in "common_ failure.mp3" and the capitals in
    // "bridge_walk.WAV" are deliberate: rows below expect other spellings to be refused.
    for (const char* file : {"UIResoure2.png", "UIResoure2.plist", "shutdown.png", "shutdown.plist",
                             "drive.png", "drive.plist", "main_title.png", "common_click.mp3",
                             "common_ failure.mp3", "bridge_walk.WAV", "labyrinthMap.tmx"}) {
        catalog.addFile(file);
    }
    return catalog;
}

// The source is scanned as it stands and need not compile.
struct NameCase {
    const char* source;
    std::vector<std::string> ownSheets;
    const char* problem; // a part of the one problem expected, or "" when the names are all right
};

class ResourceNameCases : public testing::TestWithParam<NameCase> {};

TEST_P(ResourceNameCases, ReportsOnlyNamesTheBuildDidNotMake) {
    ResourceCatalog catalog = sampleCatalog();
    ResourceNameCheck check(catalog);
    auto problems = check.checkSource("Classes/X.cpp", SourceLiteralScanner::scan(GetParam().source),
                                      GetParam().ownSheets);
    if (std::string(GetParam().problem).empty()) {
        EXPECT_EQ(problems, std::vector<std::string>{});
    } else {
        // ASSERT stops the test here, because the next line reads problems[0].
        ASSERT_EQ(problems.size(), 1u) << GetParam().source;
        EXPECT_NE(problems[0].find(GetParam().problem), std::string::npos) << problems[0];
    }
}

// Several rows come in pairs that differ in one thing. hero_01.png passes with shutdown loaded and
// fails without it; car_%d.png fits car_1.png in drive, while bus_%d.png fits nothing there.
INSTANTIATE_TEST_SUITE_P(
    Names, ResourceNameCases,
    testing::Values(
        NameCase{"f(\"pause-1.png\");", {}, ""}, NameCase{"f(\"hero_01.png\");", {"shutdown"}, ""},
        NameCase{"f(\"hero_01.png\");", {}, "(it is a frame of shutdown, which this class does not load)"},
        NameCase{"f(\"pause-3.png\");", {"shutdown"}, "\"pause-3.png\" is not among the frames of"},
        NameCase{"f(\"main_title.png\"); f(\"UIResoure2.png\");", {}, ""},
        NameCase{"f(\"common_ failure.mp3\"); g(\"bridge_walk.WAV\");", {}, ""},
        NameCase{"f(\"common_failure.mp3\");", {}, "\"common_failure.mp3\" is not among the files"},
        NameCase{"f(\"bridge_walk.wav\");", {}, "\"bridge_walk.wav\""},
        NameCase{"f(\"car_%d.png\");", {"drive"}, ""},
        NameCase{"f(\"bus_%d.png\");", {"drive"}, "fits \"bus_%d.png\""},
        NameCase{"f(name + \"-cover.png\");", {}, "ends with \"-cover.png\""},
        NameCase{"f(std::string(name) + \".plist\");", {}, ""},
        NameCase{"initWithTextureName(\"nothing\");", {}, "no sheet nothing.plist was built"},
        NameCase{"initWithTextureName(\"drive\");", {"drive"}, ""},
        NameCase{"save(\"share.png\"); log(\"saved\");", {}, ""},
        NameCase{"f(\"labyrinthMap.tmx\");", {}, ""}, NameCase{"f(\"maze.tmx\");", {}, "\"maze.tmx\""}));

TEST(ResourceNameCheck, NamesTheFileAndLineOfEachProblem) {
    ResourceCatalog catalog = sampleCatalog();
    auto problems = ResourceNameCheck(catalog).checkSource(
        "Classes/levels/Y.cpp", SourceLiteralScanner::scan("f(\"bg.png\");\n\n  g(\"gone.png\");\n"), {});
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].rfind("Classes/levels/Y.cpp:3: \"gone.png\"", 0), 0u) << problems[0];
}

// Level.h passes since Level.cpp loads shutdown. Other.cpp names a frame of the same sheet but
// shares no stem with Level, so it gives the one problem.
TEST(ResourceNameCheck, AHeaderUsesTheSheetItsSourceLoads) {
    auto root = std::filesystem::path(testing::TempDir()) / "name-check-tree";
    // Files left by an interrupted run would be scanned as well and could add problems.
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "levels");
    // The stream is a temporary, closed at the end of the statement, so the text is on disk before
    // checkTree reads it.
    std::ofstream(root / "levels/Level.cpp")
        << "bool Level::init() { return initWithTextureName(\"shutdown\"); }\n";
    std::ofstream(root / "levels/Level.h") << "inline const char* hero = \"hero_02.png\";\n";
    std::ofstream(root / "Other.cpp") << "auto* s = make(\"hero_01.png\");\n";
    ResourceCatalog catalog = sampleCatalog();
    // Paths are shown from the parent folder, which is why the expected text begins with
    // name-check-tree/.
    auto problems = ResourceNameCheck(catalog).checkTree(root, root.parent_path());
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].rfind("name-check-tree/Other.cpp:1: \"hero_01.png\"", 0), 0u) << problems[0];
    std::filesystem::remove_all(root);
}

} // namespace
