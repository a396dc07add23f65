// Pictures read from files: what stays in memory once they are drawn, what a scene change keeps for the
// entering scene and what it frees, and a picture decoded ahead of its use.
#include "AudioTestFiles.h"
#include "PlatformScratchDir.h"
#include "RenderFixtures.h"
#include "engine/app/HeadlessDriver.h"
#include "engine/render/PictureMemory.h"
#include "engine/render/Sprite.h"

#include <SDL2/SDL_image.h>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <thread>

namespace {

using namespace rendertest;

constexpr int Side = 64;
constexpr std::size_t CopyBytes = Side * Side * 4;

// Opaque quadrants on the left half, a transparent right half.
std::vector<std::uint8_t> halfClear() {
    return paint(Side, Side, [](int x, int y) { return x < Side / 2 ? quadrants(x, y, Side, Side) : Clear; });
}

// No two neighbours alike in places, runs of two and of many in others, some pixels half clear: every way a
// row can be packed.
std::vector<std::uint8_t> mixed() {
    return paint(Side, Side, [](int x, int y) {
        if (y % 4 == 0) {
            return Color4{static_cast<std::uint8_t>(x * 4), static_cast<std::uint8_t>(y * 4),
                          static_cast<std::uint8_t>(x ^ y), static_cast<std::uint8_t>(128 + x)};
        }
        if (y % 4 == 1) {
            return (x / 2) % 2 ? Red : Color4{10, 20, 30, 40};
        }
        return x < y ? Blue : Clear;
    });
}

// Hardly two pixels alike, none wholly clear (whose colour a lossless WebP need not keep): a WebP of them is
// long enough to be decoded in several strips.
std::vector<std::uint8_t> noisy() {
    return paint(Side, Side, [](int x, int y) {
        std::uint32_t h =
            (static_cast<std::uint32_t>(x) * 73856093u) ^ (static_cast<std::uint32_t>(y) * 19349663u);
        h *= 0x5bd1e995u;
        h ^= h >> 15;
        return Color4{static_cast<std::uint8_t>(h), static_cast<std::uint8_t>(h >> 8),
                      static_cast<std::uint8_t>(h >> 16),
                      static_cast<std::uint8_t>(x < 8 ? 255 : (h >> 24) | 1)};
    });
}

// The RGBA pixels as the words 0xAARRGGBB that SDL's software surfaces keep.
std::vector<std::uint32_t> argbWords(const std::vector<std::uint8_t>& rgba) {
    std::vector<std::uint32_t> words(rgba.size() / 4);
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::uint8_t* p = &rgba[i * 4];
        words[i] =
            (std::uint32_t{p[3]} << 24) | (std::uint32_t{p[0]} << 16) | (std::uint32_t{p[1]} << 8) | p[2];
    }
    return words;
}

// Rows written with room to spare after each, as a renderer's copy may have them; the spare is dropped.
std::vector<std::uint8_t> written(const engine::Texture& texture, engine::PixelOrder order) {
    constexpr int Spare = 12;
    int pitch = Side * 4 + Spare;
    std::vector<std::uint8_t> target(static_cast<std::size_t>(pitch) * Side, 0xAB);
    texture.writePixels(target.data(), pitch, order);
    std::vector<std::uint8_t> rows;
    for (int y = 0; y < Side; ++y) {
        rows.insert(rows.end(), target.begin() + y * pitch, target.begin() + y * pitch + Side * 4);
    }
    return rows;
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
        // Tests after these in the same process lay out for the game's own design size.
        engine::Director::get()->setDesignResolution(1340, 640);
    }
    void show(const std::string& file) {
        auto* scene = new PictureScene(file);
        scene->autorelease();
        engine::Director::get()->switchTo(scene);
        driver->frames(1);
    }
    Picture screen() { return Picture(Side, Side, driver->renderer().readPixels()); }
    // The mixed picture shown once the ordinary way, then forgotten and asked for ahead: the screen it gave
    // then, and the picture memory held before the ahead decoding.
    std::pair<Picture, std::size_t> shownOnceThenAskedForAhead() {
        writePng(dir.path() + "/mixed.png", mixed());
        show("mixed.png");
        Picture onUse = screen();
        show("");
        engine::TextureCache::shared().clear();
        std::size_t before = engine::PictureMemory::bytes();
        engine::TextureCache::shared().prefetch("mixed.png");
        return {onUse, before};
    }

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
    // Not while the new scene enters: as its next frame starts.
    EXPECT_GE(engine::PictureMemory::bytes() - before, CopyBytes);
    driver->frames(1);
    EXPECT_LT(engine::PictureMemory::bytes() - before, CopyBytes / 8);
    show("picture.png");
    expectProbes(screen(), {{{8, 56}, Red}, {{56, 56}, Black}}, "shown again");
}

TEST_F(PictureLifetimeTest, APictureDecodedAheadIsHeldPackedAndWritesTheFilesPixelsInEitherOrder) {
    writePng(dir.path() + "/mixed.png", mixed());
    std::vector<std::uint8_t> noise = noisy();
    ASSERT_TRUE(writeWebp(dir.path() + "/noisy.png", Side, Side, [&noise](int x, int y) {
        const std::uint8_t* p = &noise[(static_cast<std::size_t>(y) * Side + x) * 4];
        return Color4{p[0], p[1], p[2], p[3]};
    }));
    struct Case {
        const char* file;
        std::vector<std::uint8_t> rgba;
        bool ahead;
    };
    for (const Case& c : {Case{"picture.png", halfClear(), true}, Case{"mixed.png", mixed(), true},
                          Case{"noisy.png", noise, true}, Case{"picture.png", halfClear(), false},
                          Case{"mixed.png", mixed(), false}, Case{"noisy.png", noise, false}}) {
        SCOPED_TRACE(std::string(c.file) + (c.ahead ? " decoded ahead" : " decoded on use"));
        engine::TextureCache::shared().clear();
        std::size_t before = engine::PictureMemory::bytes();
        if (c.ahead) {
            engine::TextureCache::shared().prefetch(c.file);
        }
        engine::RefPtr<engine::Texture> texture(engine::TextureCache::shared().get(c.file));
        ASSERT_TRUE(texture);
        // Waits for the worker: its opacity is known from then on.
        texture->isRegionOpaque(0, 0, 1, 1);
        if (c.ahead && c.rgba == halfClear()) {
            EXPECT_LT(engine::PictureMemory::bytes() - before, CopyBytes / 4);
        }
        std::vector<std::uint8_t> argb(c.rgba.size());
        std::vector<std::uint32_t> words = argbWords(c.rgba);
        std::memcpy(argb.data(), words.data(), argb.size());
        EXPECT_EQ(written(*texture, engine::PixelOrder::ArgbWords), argb);
        EXPECT_EQ(written(*texture, engine::PixelOrder::Rgba), c.rgba);
    }
}

TEST_F(PictureLifetimeTest, ASheetDrawnFromItsAheadDecodingLooksTheSameAndKeepsOnlyItsCopy) {
    auto [onUse, before] = shownOnceThenAskedForAhead();
    show("mixed.png");
    EXPECT_EQ(screen().rgba(), onUse.rgba());
    std::size_t held = engine::PictureMemory::bytes() - before;
    EXPECT_GE(held, CopyBytes);
    EXPECT_LT(held, CopyBytes + CopyBytes / 8);
}

TEST_F(PictureLifetimeTest, ABrokenPictureDecodedAheadDrawsTransparentWithOneLogLine) {
    // The header still gives the size; the image data ends early.
    std::string path = dir.path() + "/picture.png";
    std::filesystem::resize_file(path, 60);
    LogCapture log;
    engine::TextureCache::shared().prefetch("picture.png");
    show("picture.png");
    show("picture.png");
    expectProbes(screen(), {{{8, 56}, Black}, {{24, 8}, Black}}, "broken");
    int lines = 0;
    for (const std::string& line : log.lines) {
        lines += line.find("picture.png") != std::string::npos;
    }
    EXPECT_EQ(lines, 1);
}

// The screen before the one showing the picture goes on being drawn while the worker decodes it.
void waitForTheWorker(const engine::Texture& texture) {
    while (!texture.isDecodeFinished()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

TEST_F(PictureLifetimeTest, APictureDecodedAheadGetsItsCopyBetweenFramesAndTheSceneShowingItDrawsThatCopy) {
    auto [onUse, before] = shownOnceThenAskedForAhead();
    waitForTheWorker(*engine::TextureCache::shared().ahead());
    driver->frames(1);
    // Made while the screen before still shows: the copy and the opacity mask, the packed pixels gone.
    std::size_t held = engine::PictureMemory::bytes() - before;
    EXPECT_GE(held, CopyBytes);
    EXPECT_LT(held, CopyBytes + CopyBytes / 8);
    show("mixed.png");
    EXPECT_EQ(screen().rgba(), onUse.rgba());
    EXPECT_EQ(engine::PictureMemory::bytes() - before, held);
    // Left, the picture goes with its copy, a frame later.
    show("");
    driver->frames(1);
    EXPECT_LT(engine::PictureMemory::bytes() - before, CopyBytes / 8);
}

TEST_F(PictureLifetimeTest, ThePicturesOfASceneLeftGoAFrameLaterOrAtOnceWhenANewCopyNeedsTheirRoom) {
    std::size_t before = engine::PictureMemory::bytes();
    show("picture.png");
    show("");
    // The frame entering the new scene does not pay for freeing the copy.
    EXPECT_GE(engine::PictureMemory::bytes() - before, CopyBytes);
    driver->frames(1);
    EXPECT_LT(engine::PictureMemory::bytes() - before, CopyBytes / 8);

    // With the pictures near the budget, a new copy frees the left one before it is made.
    writePng(dir.path() + "/mixed.png", mixed());
    show("picture.png");
    constexpr int BigWidth = 1024;
    std::size_t rowBytes = BigWidth * 4;
    std::size_t now = engine::PictureMemory::bytes();
    int bigHeight = static_cast<int>((engine::PictureMemory::AheadBudget - now - CopyBytes / 2) / rowBytes);
    engine::RefPtr<engine::Texture> big(engine::Texture::createFromPixels(
        BigWidth, bigHeight, std::vector<std::uint8_t>(rowBytes * static_cast<std::size_t>(bigHeight))));
    ASSERT_TRUE(big);
    engine::PictureMemory::resetPeak();
    show("mixed.png");
    EXPECT_LE(engine::PictureMemory::peak(), engine::PictureMemory::AheadBudget);
    expectProbes(screen(), {{{8, 8}, Blue}}, "made in the left one's room");
}

TEST_F(PictureLifetimeTest, APictureDecodedAheadWaitsForItsCopyWhileOtherPicturesFillTheBudget) {
    std::size_t before = engine::PictureMemory::bytes();
    // Leaves room for half the copy.
    constexpr int BigWidth = 1024;
    std::size_t rowBytes = BigWidth * 4;
    int bigHeight = static_cast<int>(
        (engine::PictureMemory::AheadBudget - before - CopyBytes / 2 + rowBytes - 1) / rowBytes);
    engine::RefPtr<engine::Texture> big(engine::Texture::createFromPixels(
        BigWidth, bigHeight, std::vector<std::uint8_t>(rowBytes * static_cast<std::size_t>(bigHeight))));
    ASSERT_TRUE(big);
    std::size_t withBig = engine::PictureMemory::bytes();
    engine::TextureCache::shared().prefetch("picture.png");
    waitForTheWorker(*engine::TextureCache::shared().ahead());
    driver->frames(2);
    EXPECT_LT(engine::PictureMemory::bytes() - withBig, CopyBytes / 4);
    big.reset();
    driver->frames(1);
    EXPECT_GE(engine::PictureMemory::bytes() - before, CopyBytes);
    show("picture.png");
    expectProbes(screen(), {{{8, 56}, Red}, {{24, 8}, Blue}, {{48, 32}, Black}}, "made once there was room");
}

TEST_F(PictureLifetimeTest, APictureDecodedAheadGivesTheFilesPixels) {
    engine::TextureCache::shared().prefetch("picture.png");
    engine::Texture* texture = engine::TextureCache::shared().get("picture.png");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->pixels(), halfClear());
    EXPECT_TRUE(texture->isRegionOpaque(0, 0, Side / 2, Side));
}

// Speckled enough that its lossless data runs to many pieces of the file, some pixels half clear: decoded
// ahead, it comes in many bands of rows, each packed between the frames' turns.
Color4 speckle(int x, int y) {
    std::uint32_t h = static_cast<std::uint32_t>(x) * 2654435761u ^ static_cast<std::uint32_t>(y) * 40503u;
    h ^= h >> 13;
    if (h % 3 == 0) {
        return Clear;
    }
    return Color4{static_cast<std::uint8_t>(h), static_cast<std::uint8_t>(h >> 8),
                  static_cast<std::uint8_t>(h >> 16), static_cast<std::uint8_t>(h % 5 == 0 ? 128 : 255)};
}

// The screen shows the middle of the tall picture, rows from bands well past the first.
TEST_F(PictureLifetimeTest, APictureDecodedAheadInTurnsWithTheFramesIsDrawnAsOneDecodedAtItsFirstDraw) {
    constexpr int High = 1200;
    struct Case {
        const char* file;
        bool webp;
    };
    for (const Case& c : {Case{"ahead-png.png", false}, Case{"ahead-webp.png", true}}) {
        SCOPED_TRACE(c.file);
        std::string path = dir.path() + "/" + c.file;
        ASSERT_TRUE(c.webp ? writeWebp(path, Side, High, speckle)
                           : rendertest::writePng(path, Side, High, speckle));
        show(c.file);
        Picture onUse = screen();
        show("");
        engine::TextureCache::shared().clear();
        engine::TextureCache::shared().prefetch(c.file);
        engine::Texture* ahead = engine::TextureCache::shared().ahead();
        ASSERT_NE(ahead, nullptr);
        // The screen before goes on being drawn, each frame giving the worker its next turn.
        for (int frame = 0; frame < 1000000 && !ahead->isDecodeFinished(); ++frame) {
            driver->frames(1);
        }
        show(c.file);
        EXPECT_EQ(screen().rgba(), onUse.rgba());
        show("");
    }
}

TEST_F(PictureLifetimeTest, ACutShortWebpDecodedAheadDrawsTransparentWithOneLogLine) {
    std::string path = dir.path() + "/picture.png";
    ASSERT_TRUE(writeWebp(path, Side, Side, speckle));
    std::filesystem::resize_file(path, std::filesystem::file_size(path) / 2);
    LogCapture log;
    engine::TextureCache::shared().prefetch("picture.png");
    show("picture.png");
    show("picture.png");
    expectProbes(screen(), {{{8, 56}, Black}, {{24, 8}, Black}, {{40, 40}, Black}}, "cut short");
    int lines = 0;
    for (const std::string& line : log.lines) {
        lines += line.find("picture.png") != std::string::npos;
    }
    EXPECT_EQ(lines, 1);
}

} // namespace
