// Pictures read from files: what stays in memory once they are drawn, what a scene change keeps for the
// entering scene and what it frees, and a picture decoded ahead of its use.
#include "PlatformScratchDir.h"
#include "RenderFixtures.h"
#include "engine/app/HeadlessDriver.h"
#include "engine/render/PictureMemory.h"
#include "engine/render/Sprite.h"

#include <SDL2/SDL_image.h>
#include <filesystem>
#include <gtest/gtest.h>

namespace {

using namespace rendertest;

constexpr int Side = 64;
constexpr std::size_t CopyBytes = Side * Side * 4;

// Opaque quadrants on the left half, a transparent right half.
std::vector<std::uint8_t> halfClear() {
    return paint(Side, Side, [](int x, int y) { return x < Side / 2 ? quadrants(x, y, Side, Side) : Clear; });
}

void writePng(const std::string& path, std::vector<std::uint8_t> rgba) {
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(rgba.data(), Side, Side, 32, Side * 4, SDL_PIXELFORMAT_RGBA32);
    ASSERT_EQ(IMG_SavePNG(surface, path.c_str()), 0);
    SDL_FreeSurface(surface);
}

// A scene that, as a level does, makes its sprite on entering and drops it, and unused pictures, on leaving.
class PictureScene : public engine::Scene {
public:
    explicit PictureScene(std::string file) : file_(std::move(file)) {}
    void onEnter() override {
        engine::Scene::onEnter();
        if (!file_.empty()) {
            engine::Sprite* sprite = engine::Sprite::fromImage(file_);
            sprite->setPosition(Side / 2.0f, Side / 2.0f);
            addChild(sprite);
        }
    }
    void onExit() override {
        removeAllChildren();
        engine::TextureCache::shared().removeUnused();
        engine::Scene::onExit();
    }

private:
    std::string file_;
};

class PictureLifetimeTest : public ::testing::Test {
protected:
    void SetUp() override {
        writePng(dir.path() + "/picture.png", halfClear());
        engine::HeadlessDriver::Options options;
        options.resourceDir = dir.path();
        options.draw = true;
        options.surfaceWidth = Side;
        options.surfaceHeight = Side;
        driver = std::make_unique<engine::HeadlessDriver>(options);
        engine::Director::get()->setDesignResolution(Side, Side);
    }
    void TearDown() override {
        engine::Director::get()->reset(false);
        engine::TextureCache::shared().clear();
        driver.reset();
    }
    void show(const std::string& file) {
        auto* scene = new PictureScene(file);
        scene->autorelease();
        engine::Director::get()->switchTo(scene);
        driver->frames(1);
    }
    Picture screen() { return Picture(Side, Side, driver->renderer().readPixels()); }

    platformtest::PlatformScratchDir dir;
    std::unique_ptr<engine::HeadlessDriver> driver;
};

TEST_F(PictureLifetimeTest, ADrawnPictureKeepsOnlyTheRenderersCopyAndItsOpacity) {
    std::size_t before = engine::PictureMemory::bytes();
    show("picture.png");
    engine::Texture* texture = engine::TextureCache::shared().get("picture.png");
    ASSERT_NE(texture, nullptr);
    // The copy and a mask of one bit per pixel, not the pixels a second time.
    std::size_t held = engine::PictureMemory::bytes() - before;
    EXPECT_GE(held, CopyBytes);
    EXPECT_LT(held, CopyBytes + CopyBytes / 8);
    EXPECT_TRUE(texture->isRegionOpaque(0, 0, Side / 2, Side));
    EXPECT_FALSE(texture->isRegionOpaque(Side / 2 - 1, 0, 2, 1));
    // Asked again, the pixels are read from the file.
    EXPECT_EQ(texture->pixels(), halfClear());
    expectProbes(screen(), {{{8, 56}, Red}, {{8, 8}, Blue}, {{48, 32}, Black}}, "drawn");
}

TEST_F(PictureLifetimeTest, APictureTheLeavingSceneDropsIsTheOneTheEnteringSceneShows) {
    show("picture.png");
    // Gone from disk: only the picture already in memory can be shown.
    std::filesystem::remove(dir.path() + "/picture.png");
    show("picture.png");
    expectProbes(screen(), {{{8, 56}, Red}, {{24, 8}, Blue}}, "played again");
}

TEST_F(PictureLifetimeTest, ASceneChangeFreesTheCopiesOfPicturesTheNewSceneDoesNotShow) {
    std::size_t before = engine::PictureMemory::bytes();
    show("picture.png");
    // Kept alive elsewhere (as a sheet's frames keep theirs), the picture loses its copy all the same.
    engine::RefPtr<engine::Texture> kept(engine::TextureCache::shared().get("picture.png"));
    show("");
    EXPECT_LT(engine::PictureMemory::bytes() - before, CopyBytes / 8);
    show("picture.png");
    expectProbes(screen(), {{{8, 56}, Red}, {{56, 56}, Black}}, "shown again");
}

TEST_F(PictureLifetimeTest, APictureDecodedAheadGivesTheFilesPixels) {
    engine::TextureCache::shared().prefetch("picture.png");
    engine::Texture* texture = engine::TextureCache::shared().get("picture.png");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->pixels(), halfClear());
    EXPECT_TRUE(texture->isRegionOpaque(0, 0, Side / 2, Side));
}

} // namespace
