#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace {

// The faces the set-up installs. The packer renders lettering through fontconfig, which answers any other
// name with whatever look-alike happens to be installed, so the same source would draw other letters on
// another machine.
const std::set<std::string> installedFaces = {"Noto Sans CJK SC", "DejaVu Sans"};

std::set<std::string> facesNamedIn(const std::filesystem::path& svg) {
    std::ifstream in(svg);
    std::stringstream text;
    text << in.rdbuf();
    std::string source = text.str();
    static const std::regex family(R"(font-family\s*[:=]\s*["']?([^"';]+))");
    std::set<std::string> faces;
    for (std::sregex_iterator it(source.begin(), source.end(), family), end; it != end; ++it) {
        faces.insert((*it)[1].str());
    }
    return faces;
}

} // namespace

TEST(ArtLettering, EverySvgLettersInAFaceTheSetUpInstalls) {
    int svgs = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(WOBBLIX_SOURCE_DIR "/resources")) {
        if (entry.path().extension() != ".svg") {
            continue;
        }
        ++svgs;
        for (const std::string& face : facesNamedIn(entry.path())) {
            EXPECT_TRUE(installedFaces.count(face)) << entry.path() << " letters in \"" << face << "\"";
        }
    }
    EXPECT_GT(svgs, 100);
}
