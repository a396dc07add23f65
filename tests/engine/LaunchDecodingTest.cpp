// Pictures decoded ahead: the first scene's, decoded whole at launch before the director has its resources,
// and those of the screens that may come next, several at once.
#include "PlatformLogRecorder.h"
#include "PlatformScratchDir.h"
#include "RenderFixtures.h"
#include "engine/app/HeadlessDriver.h"
#include "engine/platform/ResourcePaths.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

using namespace rendertest;

constexpr int Side = 32;

// Columns 0 to 15 get the colour and columns 16 to 31 stay clear, so a comparison covers both
// painted and transparent pixels.
std::vector<std::uint8_t> filled(Color4 color) {
    return paint(Side, Side, [color](int x, int) { return x < Side / 2 ? color : Clear; });
}

// The surface borrows the vector's memory instead of copying it, with rows of 32 * 4 = 128 bytes,
// so the vector has to live until the surface is freed. A failed assertion leaves only this
// helper, not the test that called it.
void writePicture(const std::string& path, std::vector<std::uint8_t> rgba) {
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(rgba.data(), Side, Side, 32, Side * 4, SDL_PIXELFORMAT_RGBA32);
    ASSERT_EQ(IMG_SavePNG(surface, path.c_str()), 0);
    SDL_FreeSurface(surface);
}

class LaunchDecodingTest : public ::testing::Test {
protected:
    // Two folders hold a file of the same name in different colours, so the pixels show which one
    // was read. The cache is shared between tests and has to start empty.
    void SetUp() override {
        std::filesystem::create_directories(other());
        writePicture(dir.path() + "/first.png", filled(Red));
        writePicture(other() + "/first.png", filled(Blue));
        engine::TextureCache::shared().clear();
    }
    // The cache lets go of its textures while the driver still exists, and only then is the driver
    // destroyed.
    void TearDown() override {
        engine::TextureCache::shared().clear();
        driver.reset();
    }
    // The director gets its resources only once the driver is made, as a host's services are.
    void openDirector() {
        engine::HeadlessDriver::Options options;
        options.resourceDir = dir.path();
        driver = std::make_unique<engine::HeadlessDriver>(options);
    }
    std::string other() const { return dir.path() + "/other"; }

    platformtest::PlatformScratchDir dir;
    std::unique_ptr<engine::HeadlessDriver> driver;
};

TEST_F(LaunchDecodingTest, APictureDecodedAtLaunchIsTheFileReadAsAnyOtherWouldBe) {
    // The decoding comes before openDirector(), so the folder has to be passed in: there is no
    // director yet to supply it.
    engine::TextureCache::shared().decodeForLaunch("first.png", engine::ResourcePaths(dir.path()));
    openDirector();
    engine::Texture* texture = engine::TextureCache::shared().get("first.png");
    ASSERT_NE(texture, nullptr);
    EXPECT_TRUE(texture->isFromFile());
    EXPECT_EQ(texture->path(), dir.path() + "/first.png");
    EXPECT_EQ(texture->size(), engine::Size(Side, Side));
    EXPECT_EQ(texture->pixels(), filled(Red));
    // The second request has to return the same pointer, not merely a texture with equal pixels.
    EXPECT_EQ(engine::TextureCache::shared().get("first.png"), texture) << "loaded once";
}

TEST_F(LaunchDecodingTest, APictureDecodedFromAnotherFolderIsNotTakenForTheDirectorsOwn) {
    // The name matches what the director will ask for, but the full path does not. Matching on
    // "first.png" alone would hand out the blue picture from the other folder instead of the red
    // one.
    engine::TextureCache::shared().decodeForLaunch("first.png", engine::ResourcePaths(other()));
    openDirector();
    engine::Texture* texture = engine::TextureCache::shared().get("first.png");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->path(), dir.path() + "/first.png");
    EXPECT_EQ(texture->pixels(), filled(Red));
}

TEST_F(LaunchDecodingTest, ABrokenPictureDecodedAtLaunchIsReadTheOrdinaryWayAndSaysWhyOnce) {
    // A PNG signature takes 8 bytes and the header chunk 25, so the first 33 bytes give the size.
    // Cutting at 60 keeps these and loses most of the image data.
    std::filesystem::resize_file(dir.path() + "/first.png", 60);
    platformtest::PlatformLogRecorder log;
    engine::TextureCache::shared().decodeForLaunch("first.png", engine::ResourcePaths(dir.path()));
    engine::TextureCache::shared().decodeForLaunch("missing.png", engine::ResourcePaths(dir.path()));
    openDirector();
    engine::Texture* broken = engine::TextureCache::shared().get("first.png");
    ASSERT_NE(broken, nullptr) << "its header still gives the size";
    // The size survives, so the texture has 32 * 32 * 4 = 4096 bytes, all zero.
    EXPECT_EQ(broken->pixels(), std::vector<std::uint8_t>(Side * Side * 4, 0)) << "transparent";
    EXPECT_EQ(engine::TextureCache::shared().get("missing.png"), nullptr);
    int aboutBroken = 0;
    int aboutMissing = 0;
    for (const std::string& line : log.problems()) {
        // Each line that names the file adds one. A count of 1 at the end means that the early
        // decoding and the later get() did not both report the same fault.
        aboutBroken += line.find("first.png") != std::string::npos;
        aboutMissing += line.find("missing.png") != std::string::npos;
    }
    EXPECT_EQ(aboutBroken, 1);
    EXPECT_EQ(aboutMissing, 1);
}

TEST_F(LaunchDecodingTest, SeveralPicturesWaitAheadAndTheOldestGoesPastTheMost) {
    openDirector();
    std::vector<engine::RefPtr<engine::Texture>> ahead;
    // The bound is inclusive, so one picture more than MostAhead is asked for and exactly one has
    // to give way.
    for (std::size_t i = 0; i <= engine::TextureCache::MostAhead; ++i) {
        std::string file = "ahead" + std::to_string(i) + ".png";
        writePicture(dir.path() + "/" + file, filled(i % 2 ? Green : Yellow));
        engine::TextureCache::shared().prefetch(file);
        ASSERT_NE(engine::TextureCache::shared().ahead(), nullptr);
        // Holding a reference to each texture keeps the dropped one alive, so its address cannot
        // be reused by a newer picture and mislead isAhead() below.
        ahead.emplace_back(engine::TextureCache::shared().ahead());
        EXPECT_EQ(ahead.back()->path(), dir.path() + "/" + file) << "the newest is the one asked for last";
    }
    EXPECT_FALSE(engine::TextureCache::shared().isAhead(ahead.front().get()));
    for (std::size_t i = 1; i < ahead.size(); ++i) {
        EXPECT_TRUE(engine::TextureCache::shared().isAhead(ahead[i].get())) << i;
    }
    // Asked for, each is the one decoded ahead, with the file's pixels.
    engine::Texture* second = engine::TextureCache::shared().get("ahead1.png");
    EXPECT_EQ(second, ahead[1].get());
    EXPECT_EQ(second->pixels(), filled(Green));
    // Handing a picture out takes it off the waiting list, while the next one goes on waiting.
    EXPECT_FALSE(engine::TextureCache::shared().isAhead(second));
    EXPECT_TRUE(engine::TextureCache::shared().isAhead(ahead[2].get()));
}

} // namespace
