/*
 * Feeds hand-made sheets to SheetCheck and compares the full list of problems, so wording and
 * order both count. A separate test covers AtlasReader, since the check for repeated names depends
 * on the reader passing repeats on.
 */
#include "SheetCheck.h"

#include <fstream>
#include <gtest/gtest.h>

namespace {

// The claimed size is fixed at 100 x 50, so the rows vary just the frames and the real texture.
AtlasSheet sheetOf(std::vector<AtlasFrame> frames) {
    AtlasSheet sheet;
    sheet.name = "demo";
    sheet.textureFile = "demo.png";
    sheet.width = 100;
    sheet.height = 50;
    sheet.frames = std::move(frames);
    return sheet;
}

struct SheetCase {
    std::vector<AtlasFrame> frames;
    std::optional<PixelSize> texture;
    std::vector<std::string> problems;
};

class SheetCheckCases : public testing::TestWithParam<SheetCase> {};

TEST_P(SheetCheckCases, FindsWhatWouldBreakLoading) {
    EXPECT_EQ(SheetCheck::problemsOf(sheetOf(GetParam().frames), GetParam().texture), GetParam().problems);
}

// In the first row b.png lies within a.png and nothing is reported: overlap is not part of this
// check. The flat.png row stays within the borders but has no width, which is refused too. The
// last row shows that a missing texture gives one problem and no more.
INSTANTIATE_TEST_SUITE_P(
    Sheets, SheetCheckCases,
    testing::Values(
        SheetCase{{{"a.png", 0, 0, 100, 50}, {"b.png", 10, 10, 5, 5}}, PixelSize{100, 50}, {}},
        SheetCase{{{"a.png", 0, 0, 10, 10}, {"a.png", 20, 0, 10, 10}},
                  PixelSize{100, 50},
                  {"demo.plist: two frames named \"a.png\""}},
        SheetCase{{{"wide.png", 95, 0, 10, 10}},
                  PixelSize{100, 50},
                  {"demo.plist: frame \"wide.png\" {{95,0},{10,10}} is not inside demo.png (100 x 50)"}},
        SheetCase{{{"flat.png", 0, 0, 0, 10}},
                  PixelSize{100, 50},
                  {"demo.plist: frame \"flat.png\" {{0,0},{0,10}} is not inside demo.png (100 x 50)"}},
        SheetCase{{}, PixelSize{100, 60}, {"demo.plist: says 100 x 50 but demo.png is 100 x 60"}},
        SheetCase{{{"a.png", 0, 0, 1, 1}},
                  std::nullopt,
                  {"demo.plist: texture \"demo.png\" is missing, empty or not a PNG"}}));

// A reader that stored frames by name would drop one of the two, and SheetCheck could then never
// see the repeat.
TEST(AtlasReader, KeepsARepeatedFrameNameSoItCanBeFound) {
    auto file = std::filesystem::path(testing::TempDir()) / "repeated.plist";
    std::ofstream(file) << "<plist version=\"1.0\"><dict><key>frames</key><dict>"
                           "<key>x.png</key><dict><key>frame</key><string>{{1,2},{3,4}}</string></dict>"
                           "<key>x.png</key><dict><key>frame</key><string>{{5,6},{7,8}}</string></dict>"
                           "</dict><key>metadata</key><dict><key>size</key><string>{64,32}</string>"
                           "<key>textureFileName</key><string>repeated.png</string></dict></dict></plist>\n";
    std::string error;
    std::optional<AtlasSheet> sheet = AtlasReader::read(file, error);
    // The optional is dereferenced below, so the test has to stop here if reading failed.
    ASSERT_TRUE(sheet) << error;
    ASSERT_EQ(sheet->frames.size(), 2u);
    // The second entry must hold the second rectangle, {{5,6},{7,8}}, which shows that file order
    // is kept and neither entry overwrote the other.
    EXPECT_EQ(sheet->frames[1].x, 5);
    EXPECT_EQ(sheet->frames[1].height, 8);
    EXPECT_EQ(sheet->textureFile, "repeated.png");
    EXPECT_EQ(sheet->width, 64);
    std::filesystem::remove(file);
}

} // namespace
