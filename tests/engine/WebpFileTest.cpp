// A WebP sheet read for packing: its rows come in strips from the top, together exactly the picture, and the
// rows already lent are no longer held, so that the decode never keeps a second whole picture beside
// libwebp's own.
#include "PlatformScratchDir.h"
#include "RenderFixtures.h"
#include "render/PngFile.h"

#include <filesystem>
#include <gtest/gtest.h>
#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace {

using namespace rendertest;

constexpr int Width = 256;
constexpr int Height = 512;

// Pixels no encoder can pack much, so that the file is long enough to be fed in many steps; none wholly
// clear, whose colour the encoder need not keep.
Color4 noise(int x, int y) {
    std::uint32_t h = static_cast<std::uint32_t>(x) * 73856093u ^ static_cast<std::uint32_t>(y) * 19349663u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return {static_cast<std::uint8_t>(h), static_cast<std::uint8_t>(h >> 8),
            static_cast<std::uint8_t>(h >> 16), static_cast<std::uint8_t>(y % 3 == 0 ? 255 : (h >> 24) | 1)};
}

class WebpFileTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(writeWebp(path_, Width, Height, noise)); }

    platformtest::PlatformScratchDir scratch_;
    std::string path_ = scratch_.file("sheet.png");
};

TEST_F(WebpFileTest, StripsFromTheTopDownMakeThePictureExactly) {
    std::vector<std::uint8_t> joined;
    int strips = 0;
    std::string error;
    bool read = engine::PngFile::readRows(path_, error, [&](const engine::RgbaRows& rows) {
        ++strips;
        EXPECT_EQ(rows.width, Width);
        EXPECT_EQ(rows.pictureHeight, Height);
        EXPECT_EQ(rows.top, static_cast<int>(joined.size() / (Width * 4)));
        for (int y = 0; y < rows.height; ++y) {
            const std::uint8_t* row = rows.pixels + static_cast<std::ptrdiff_t>(rows.pitch) * y;
            joined.insert(joined.end(), row, row + Width * 4);
        }
    });
    ASSERT_TRUE(read) << error;
    EXPECT_GT(strips, 4);
    EXPECT_TRUE(joined == paint(Width, Height, noise));
    std::optional<engine::RgbaImage> whole = engine::PngFile::read(path_, error);
    ASSERT_TRUE(whole) << error;
    EXPECT_TRUE(whole->pixels == joined);
}

#if defined(__linux__)

// Resident pages among the whole pages of [from, to); a page no longer mapped is not resident.
std::size_t residentPages(const std::uint8_t* from, const std::uint8_t* to) {
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    std::size_t resident = 0;
    for (auto at = (reinterpret_cast<std::uintptr_t>(from) + page - 1) / page * page;
         at + page <= reinterpret_cast<std::uintptr_t>(to); at += page) {
        unsigned char flag = 0;
        resident += mincore(reinterpret_cast<void*>(at), page, &flag) == 0 && (flag & 1);
    }
    return resident;
}

TEST_F(WebpFileTest, RowsAlreadyLentAreNoLongerResident) {
    std::size_t residentAbove = 0;
    int rowsAbove = 0;
    std::string error;
    bool read = engine::PngFile::readRows(path_, error, [&](const engine::RgbaRows& rows) {
        const std::uint8_t* first = rows.pixels - static_cast<std::ptrdiff_t>(rows.pitch) * rows.top;
        residentAbove += residentPages(first, rows.pixels);
        rowsAbove = rows.top;
    });
    ASSERT_TRUE(read) << error;
    ASSERT_GT(rowsAbove, Height / 2);
    EXPECT_EQ(residentAbove, 0u);
}

#endif

TEST_F(WebpFileTest, AFileCutShortIsRefusedWhereverItBreaksOff) {
    std::uintmax_t length = std::filesystem::file_size(path_);
    for (std::uintmax_t kept : {length / 10, length / 2, length - 1}) {
        std::filesystem::resize_file(path_, kept);
        std::string error;
        int rowsLent = 0;
        EXPECT_FALSE(engine::PngFile::readRows(
            path_, error, [&](const engine::RgbaRows& rows) { rowsLent += rows.height; }));
        EXPECT_EQ(error, "its WebP data is damaged or cut short") << kept << " bytes";
        EXPECT_LT(rowsLent, Height);
        EXPECT_FALSE(engine::PngFile::read(path_, error)) << kept << " bytes";
    }
}

} // namespace
