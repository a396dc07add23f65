/*
 * Runs the sheet packer as a separate program on small SVG files and judges it by its exit code,
 * its messages and the files it leaves. The fixture gives a test an empty folder; frame() writes a
 * picture there and pack() builds the command line and runs it. The results are read back through
 * AtlasReader, through libpng or as raw bytes, after the exit code has been checked, since a
 * failed run may have written nothing.
 */
#include "AtlasReader.h"
#include "ToolRunner.h"

#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <png.h>
#include <sstream>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;

std::string svg(int width, int height, const std::string& body) {
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(width) + "\" height=\"" +
           std::to_string(height) + "\">" + body + "</svg>\n";
}

// Binary mode keeps the bytes exact for comparison. A file that cannot be opened gives an empty
// string, not an error.
std::string bytesOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

class SheetPackTest : public testing::Test {
protected:
    void SetUp() override {
        dir = fs::path(testing::TempDir()) /
              ("sheetpack-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        // A run that was killed never reached TearDown, so its files are cleared first. Only art
        // is made here: the packer has to create out itself.
        fs::remove_all(dir);
        fs::create_directories(dir / "art");
    }
    void TearDown() override { fs::remove_all(dir); }

    // The file name without folder and extension names the frame: "item-0" is listed in the sheet
    // as "item-0.png".
    fs::path frame(const std::string& name, int width, int height, const std::string& body = "") {
        fs::path file = dir / "art" / (name + ".svg");
        std::ofstream(file) << svg(width, height, body);
        return file;
    }

    // The preview is put beside out, not in it, so that out holds the sheet's own files alone when
    // a test counts them.
    ToolResult pack(const std::vector<fs::path>& frames, const std::string& sheet = "sheet") {
        std::vector<std::string> arguments = {SHEETPACK_PROGRAM,
                                              "--name",
                                              sheet,
                                              "--out",
                                              (dir / "out").string(),
                                              "--preview",
                                              (dir / "preview.png").string()};
        for (const fs::path& file : frames) {
            arguments.push_back(file.string());
        }
        return ToolRunner::run(arguments);
    }

    fs::path dir;
};

TEST_F(SheetPackTest, FramesKeepTheirSvgSizeAndStayTwoPixelsApart) {
    std::vector<fs::path> files;
    std::map<std::string, std::pair<int, int>> sizes;
    for (int i = 0; i < 14; ++i) {
        // Spreads the sizes over 20 to 169 by 10 to 129 without random numbers: item 5 is 20 + 185
        // % 150 = 55 wide and 10 + 265 % 120 = 35 high.
        int width = 20 + (i * 37) % 150;
        int height = 10 + (i * 53) % 120;
        std::string name = "item-" + std::to_string(i);
        files.push_back(frame(name, width, height, "<rect width=\"100%\" height=\"100%\" fill=\"#3a7\"/>"));
        sizes[name + ".png"] = {width, height};
    }
    ToolResult result = pack(files);
    ASSERT_EQ(result.exitCode, 0) << result.messages;
    std::string error;
    std::optional<AtlasSheet> sheet = AtlasReader::read(dir / "out/sheet.plist", error);
    ASSERT_TRUE(sheet) << error;
    EXPECT_EQ(sheet->textureFile, "sheet.png");
    ASSERT_EQ(sheet->frames.size(), files.size());
    for (size_t i = 0; i < sheet->frames.size(); ++i) {
        const AtlasFrame& a = sheet->frames[i];
        EXPECT_EQ(std::pair(a.width, a.height), sizes[a.name]) << a.name;
        EXPECT_TRUE(a.x >= 0 && a.y >= 0 && a.x + a.width <= sheet->width && a.y + a.height <= sheet->height);
        for (size_t j = i + 1; j < sheet->frames.size(); ++j) {
            const AtlasFrame& b = sheet->frames[j];
            // A gap of two pixels on one axis, on either side, is enough. With a at x 0 and 20
            // wide, b passes from x 22 on, whatever its y.
            bool apart = a.x + a.width + 2 <= b.x || b.x + b.width + 2 <= a.x || a.y + a.height + 2 <= b.y ||
                         b.y + b.height + 2 <= a.y;
            EXPECT_TRUE(apart) << a.name << " and " << b.name << " touch or overlap";
        }
    }
    EXPECT_TRUE(fs::file_size(dir / "preview.png") > 0);
}

TEST_F(SheetPackTest, HalfTransparentColourComesOutStraight) {
    fs::path file =
        frame("glass", 8, 8, "<rect width=\"8\" height=\"8\" fill=\"#ff8000\" fill-opacity=\"0.5\"/>");
    ASSERT_EQ(pack({file}).exitCode, 0);
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&image, (dir / "out/sheet.png").c_str()));
    // The format must be chosen before PNG_IMAGE_SIZE, which works out the buffer from it: four
    // bytes a pixel here.
    image.format = PNG_FORMAT_RGBA;
    std::vector<unsigned char> pixels(PNG_IMAGE_SIZE(image));
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr));
    // The first four bytes are the top left pixel, so the only frame has to start in the sheet's
    // corner. Colour left multiplied by its alpha would read about 128, 64, 0 here.
    EXPECT_NEAR(pixels[0], 255, 1);
    EXPECT_NEAR(pixels[1], 128, 2);
    EXPECT_NEAR(pixels[2], 0, 1);
    EXPECT_NEAR(pixels[3], 128, 1);
}

TEST_F(SheetPackTest, AnOpaqueImageIsStillWrittenWithAlpha) {
    fs::path file = frame("wall", 30, 20, "<rect width=\"30\" height=\"20\" fill=\"#123456\"/>");
    ToolResult result =
        ToolRunner::run({SHEETPACK_PROGRAM, "--image", (dir / "wall.png").string(), file.string()});
    ASSERT_EQ(result.exitCode, 0) << result.messages;
    std::string bytes = bytesOf(dir / "wall.png");
    // The PNG header has fixed places: width in bytes 16 to 19, height in 20 to 23, high byte
    // first, and the colour type in 25. Sizes under 256 show in the last byte alone.
    ASSERT_GT(bytes.size(), 26u);
    EXPECT_EQ(bytes[25], 6) << "PNG colour type should be RGBA";
    EXPECT_EQ(static_cast<unsigned char>(bytes[19]), 30);
    EXPECT_EQ(static_cast<unsigned char>(bytes[23]), 20);
}

TEST_F(SheetPackTest, AnImageAimedAtAPipeOrALinkFailsAndLeavesItStanding) {
    fs::path file = frame("wall", 30, 20, "<rect width=\"30\" height=\"20\" fill=\"#123456\"/>");
    // Nobody reads from the pipe, so a program that simply opened it for writing would block and
    // the test would hang.
    ASSERT_EQ(::mkfifo((dir / "pipe.png").c_str(), 0600), 0);
    fs::create_symlink(dir / "art/wall.svg", dir / "link.png");
    for (const char* target : {"pipe.png", "link.png"}) {
        SCOPED_TRACE(target);
        ToolResult result =
            ToolRunner::run({SHEETPACK_PROGRAM, "--image", (dir / target).string(), file.string()});
        EXPECT_NE(result.exitCode, 0);
        EXPECT_NE(result.messages.find(target), std::string::npos) << result.messages;
    }
    EXPECT_TRUE(fs::is_fifo(fs::symlink_status(dir / "pipe.png")));
    EXPECT_TRUE(fs::is_symlink(dir / "link.png"));
    EXPECT_EQ(bytesOf(dir / "link.png"), bytesOf(file));
}

TEST_F(SheetPackTest, RefusesTwoFramesWithOneName) {
    // Both files are called button.svg in different folders, which gives them one frame name.
    fs::create_directories(dir / "other");
    fs::path first = frame("button", 10, 10);
    fs::path second = dir / "other/button.svg";
    std::ofstream(second) << svg(12, 12, "");
    ToolResult result = pack({first, second});
    EXPECT_NE(result.exitCode, 0);
    EXPECT_NE(result.messages.find("\"button.png\""), std::string::npos) << result.messages;
    EXPECT_FALSE(fs::exists(dir / "out/sheet.png"));
}

TEST_F(SheetPackTest, RefusesAnSvgWithoutASize) {
    fs::path file = dir / "art/loose.svg";
    std::ofstream(file) << "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 10 10\"/>\n";
    ToolResult result = pack({file});
    EXPECT_NE(result.exitCode, 0);
    EXPECT_NE(result.messages.find("loose.svg"), std::string::npos) << result.messages;
}

TEST_F(SheetPackTest, TheSameSourcesGiveTheSameFilesInAnyOrder) {
    std::vector<fs::path> files = {frame("a", 40, 30, "<circle cx=\"20\" cy=\"15\" r=\"12\" fill=\"red\"/>"),
                                   frame("b", 25, 60), frame("c", 70, 10)};
    ASSERT_EQ(pack(files).exitCode, 0);
    // Kept in memory, because the second pack writes over the same two files.
    std::string png = bytesOf(dir / "out/sheet.png");
    std::string plist = bytesOf(dir / "out/sheet.plist");
    std::reverse(files.begin(), files.end());
    ASSERT_EQ(pack(files).exitCode, 0);
    EXPECT_EQ(bytesOf(dir / "out/sheet.png"), png);
    EXPECT_EQ(bytesOf(dir / "out/sheet.plist"), plist);
    size_t leftovers = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir / "out")) {
        ++leftovers;
    }
    EXPECT_EQ(leftovers, 2u) << "temporary files were left behind";
}

} // namespace
