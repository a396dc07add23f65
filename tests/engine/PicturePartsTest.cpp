// A sheet every screen draws from is copied in parts: its large frames apart, freed with the screen that
// draws them, and its small ones together. Drawn from parts, every kind of drawing gives the very pixels
// the whole picture gives, and a part drawn again later needs no second read of the file.
#include "PlatformLogRecorder.h"
#include "PlatformScratchDir.h"
#include "RandomPixels.h"
#include "RenderFixtures.h"
#include "engine/app/HeadlessDriver.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/render/CopiesAhead.h"
#include "engine/render/FrameCache.h"
#include "engine/render/PictureMemory.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextureCache.h"
#include "engine/render/TextureParts.h"

#include <SDL2/SDL_image.h>
#include <cmath>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using engine::Color4;
using engine::PixelRect;
using engine::Texture;
using engine::TextureParts;
using engine::Vertex;

// -- How a sheet is cut --------------------------------------------------------------------------------

struct PlanCase {
    std::string name;
    int width, height;
    std::vector<PixelRect> frames;
    std::vector<Texture::Part> expected;
};

class PartsPlan : public ::testing::TestWithParam<PlanCase> {};

TEST_P(PartsPlan, CutsTheSheetAsExpected) {
    const PlanCase& c = GetParam();
    std::vector<Texture::Part> parts = TextureParts::ofFrames(c.width, c.height, c.frames);
    ASSERT_EQ(parts.size(), c.expected.size());
    for (std::size_t i = 0; i < parts.size(); ++i) {
        EXPECT_EQ(parts[i].area, c.expected[i].area) << "part " << i;
        EXPECT_EQ(parts[i].apart, c.expected[i].apart) << "part " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Sheets, PartsPlan,
    ::testing::Values(
        // Two backgrounds stacked on the left, 2 px apart, buttons on the right: each frame its part, a
        // texel wider on every side, the backgrounds apart.
        PlanCase{"BackgroundsLeftButtonsRight",
                 100,
                 64,
                 {{0, 0, 40, 31}, {0, 33, 40, 31}, {42, 0, 20, 20}, {64, 0, 30, 12}, {42, 22, 10, 40}},
                 {{{0, 0, 41, 32}, true},
                  {{0, 32, 41, 32}, true},
                  {{41, 0, 22, 21}, false},
                  {{63, 0, 32, 13}, false},
                  {{41, 21, 12, 42}, false}}},
        // Frames that touch leave no texel to spare; the others still get theirs.
        PlanCase{"OnlyTouchingFramesStayTheirSize",
                 100,
                 100,
                 {{0, 0, 50, 50}, {50, 0, 10, 10}, {70, 70, 10, 10}},
                 {{{0, 0, 50, 50}, true}, {{50, 0, 10, 10}, false}, {{69, 69, 12, 12}, false}}},
        PlanCase{"OverlappingFramesShareOnePart",
                 100,
                 100,
                 {{0, 0, 20, 20}, {60, 60, 10, 10}, {10, 10, 20, 20}},
                 {{{59, 59, 12, 12}, false}, {{0, 0, 31, 31}, false}}},
        PlanCase{"OneFrameMeansOneWholeCopy", 100, 100, {{0, 0, 20, 20}}, {}},
        // A rotated frame's area or a damaged sheet may reach past the picture; only the inside counts.
        PlanCase{"FramesPastTheEdgeAreCutToThePicture",
                 64,
                 64,
                 {{-10, 0, 40, 64}, {40, 0, 30, 10}, {200, 200, 5, 5}},
                 {{{0, 0, 31, 64}, true}, {{39, 0, 25, 11}, false}}}),
    [](const auto& info) { return info.param.name; });

// -- Drawing from parts --------------------------------------------------------------------------------

constexpr int SheetWidth = 96;
constexpr int SheetHeight = 64;
const PixelRect Background{0, 0, 40, 30};
const PixelRect Button{42, 2, 24, 20};
const PixelRect Badge{70, 2, 16, 16};
const std::vector<PixelRect> Frames{Background, {0, 32, 40, 30}, Button, Badge};
constexpr Color4 Plain{255, 255, 255, 255};

// Random pixels, the background's and the badge's opaque.
std::vector<std::uint8_t> sheetPixels() {
    std::vector<std::uint8_t> rgba = rendertest::randomPixels(SheetWidth, SheetHeight, 7, false);
    for (PixelRect opaque : {Background, Badge}) {
        for (int y = opaque.y; y < opaque.bottom(); ++y) {
            for (int x = opaque.x; x < opaque.right(); ++x) {
                rgba[(static_cast<std::size_t>(y) * SheetWidth + x) * 4 + 3] = 255;
            }
        }
    }
    return rgba;
}

struct Placement {
    float x, y;        // centre, in pixels
    float scale = 1;   // of the frame's size
    float degrees = 0; // turned about the centre
    Color4 color = Plain;
    bool mirrored = false;
    bool cornersTinted = false; // each corner its own colour: SDL's triangles
};

// Two triangles showing a frame of the sheet.
std::vector<Vertex> frameQuad(PixelRect frame, const Placement& p) {
    float radians = p.degrees * 3.14159265f / 180;
    float c = std::cos(radians), s = std::sin(radians);
    float w = frame.w * p.scale, h = frame.h * p.scale;
    float u0 = static_cast<float>(frame.x) / SheetWidth, u1 = static_cast<float>(frame.right()) / SheetWidth;
    float v0 = static_cast<float>(frame.y) / SheetHeight,
          v1 = static_cast<float>(frame.bottom()) / SheetHeight;
    if (p.mirrored) {
        std::swap(u0, u1);
    }
    auto corner = [&](float dx, float dy, float u, float v, Color4 color) {
        if (p.degrees == 0) {
            return Vertex{p.x + dx, p.y + dy, color, u, v};
        }
        return Vertex{p.x + dx * c - dy * s, p.y + dx * s + dy * c, color, u, v};
    };
    Color4 second = p.cornersTinted ? Color4{200, 120, 255, 230} : p.color;
    Vertex a = corner(-w / 2, -h / 2, u0, v0, p.color), b = corner(w / 2, -h / 2, u1, v0, second),
           d = corner(-w / 2, h / 2, u0, v1, second), e = corner(w / 2, h / 2, u1, v1, p.color);
    return {a, b, e, a, e, d};
}

struct DrawCase {
    std::string name;
    PixelRect frame;
    Placement placement;
};

class DrawnFromParts : public ::testing::TestWithParam<DrawCase> {
protected:
    std::vector<std::uint8_t> drawWith(Texture* texture) {
        auto renderer = engine::SdlRenderer::createOffscreen(120, 90);
        renderer->setPixelsPerPoint(1);
        renderer->setClearColor({20, 40, 60, 255});
        std::vector<Vertex> vertices = frameQuad(GetParam().frame, GetParam().placement);
        renderer->beginFrame();
        renderer->drawTriangles(texture, vertices.data(), static_cast<int>(vertices.size()));
        renderer->endFrame();
        return renderer->readPixels();
    }
    void TearDown() override { engine::AutoreleasePool::shared().drain(); }
};

TEST_P(DrawnFromParts, GivesThePixelsOfTheWholePictureAndCopiesOnlyTheFramesPart) {
    engine::RefPtr<Texture> whole(Texture::createFromPixels(SheetWidth, SheetHeight, sheetPixels()));
    engine::RefPtr<Texture> parted(Texture::createFromPixels(SheetWidth, SheetHeight, sheetPixels()));
    parted->setParts(TextureParts::ofFrames(SheetWidth, SheetHeight, Frames));
    ASSERT_EQ(parted->parts().size(), 4u);
    std::vector<std::uint8_t> expected = drawWith(whole.get());
    engine::PictureMemory::resetPeak();
    std::size_t held = engine::PictureMemory::bytes();
    EXPECT_EQ(drawWith(parted.get()), expected);
    // The part's copy only, never the whole picture's.
    PixelRect part = parted->partArea(parted->partHolding(GetParam().frame));
    EXPECT_LT(part.area(), SheetWidth * SheetHeight / 2);
    EXPECT_LE(engine::PictureMemory::peak() - held, static_cast<std::size_t>(part.area()) * 4);
}

INSTANTIATE_TEST_SUITE_P(
    Drawings, DrawnFromParts,
    ::testing::Values(DrawCase{"OpaqueBackgroundCopied", Background, {30.5f, 20, 1}},
                      DrawCase{"BackgroundScaledBySdl", Background, {60, 45, 2.3f}},
                      DrawCase{"ButtonBlended", Button, {50, 40}},
                      DrawCase{"ButtonTintedAndFaded", Button, {50.25f, 40, 1, 0, {230, 90, 40, 160}}},
                      DrawCase{"ButtonStretched", Button, {60, 45, 1.7f}},
                      DrawCase{"ButtonShrunk", Button, {60, 45, 0.6f}},
                      DrawCase{"ButtonMirrored", Button, {50, 40, 1, 0, Plain, true}},
                      DrawCase{"ButtonTurned", Button, {60, 45, 1.3f, 33}},
                      DrawCase{"ButtonTurnedAQuarter", Button, {60, 45, 1, 90}},
                      DrawCase{
                          "ButtonWithCornersTintedApart", Button, {60, 45, 1.2f, 12, Plain, false, true}}),
    [](const auto& info) { return info.param.name; });

// Texels across two parts (a sprite with a hand-made texture rectangle): drawn right from a whole copy,
// which costs the picture's full size, and said once.
TEST(DrawnAcrossParts, AreDrawnFromAWholeCopyAndToldOnce) {
    engine::RefPtr<Texture> whole(Texture::createFromPixels(SheetWidth, SheetHeight, sheetPixels()));
    engine::RefPtr<Texture> parted(Texture::createFromPixels(SheetWidth, SheetHeight, sheetPixels()));
    parted->setParts(TextureParts::ofFrames(SheetWidth, SheetHeight, Frames));
    const PixelRect across{30, 10, 30, 20}; // the background's right edge and the button's left
    auto draw = [&](Texture* texture) {
        auto renderer = engine::SdlRenderer::createOffscreen(120, 90);
        renderer->setPixelsPerPoint(1);
        for (int frame = 0; frame < 2; ++frame) {
            std::vector<Vertex> vertices = frameQuad(across, {50.0f + frame, 40});
            renderer->beginFrame();
            renderer->drawTriangles(texture, vertices.data(), static_cast<int>(vertices.size()));
            renderer->endFrame();
        }
        return renderer->readPixels();
    };
    std::vector<std::uint8_t> expected = draw(whole.get());
    platformtest::PlatformLogRecorder log;
    EXPECT_EQ(draw(parted.get()), expected);
    ASSERT_EQ(log.problems().size(), 1u);
    EXPECT_NE(log.problems()[0].find("copied whole"), std::string::npos) << log.problems()[0];
    engine::AutoreleasePool::shared().drain();
}

// -- Parts of a picture read from a file across screens ------------------------------------------------

void writeSheet(const std::string& path) {
    std::vector<std::uint8_t> rgba = sheetPixels();
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(rgba.data(), SheetWidth, SheetHeight, 32,
                                                              SheetWidth * 4, SDL_PIXELFORMAT_RGBA32);
    ASSERT_EQ(IMG_SavePNG(surface, path.c_str()), 0);
    SDL_FreeSurface(surface);
}

// A screen of sprites from frames of the sheet.
class FramesScene : public engine::Scene {
public:
    FramesScene(Texture* sheet, std::vector<PixelRect> frames) : sheet_(sheet), frames_(std::move(frames)) {}
    void onEnter() override {
        engine::Scene::onEnter();
        float x = 30;
        for (const PixelRect& f : frames_) {
            auto* frame = engine::SpriteFrame::create(
                sheet_, engine::Rect(f.x, f.y, f.w, f.h), false, engine::Point(),
                engine::Size(static_cast<float>(f.w), static_cast<float>(f.h)), "frame");
            engine::Sprite* sprite = engine::Sprite::fromSpriteFrame(frame);
            sprite->setPosition(x, 40);
            addChild(sprite);
            x += 45;
        }
    }

private:
    Texture* sheet_;
    std::vector<PixelRect> frames_;
};

class PartsAcrossScreens : public ::testing::Test {
protected:
    void SetUp() override {
        writeSheet(dir.path() + "/sheet.png");
        engine::HeadlessDriver::Options options;
        options.resourceDir = dir.path();
        options.draw = true;
        options.surfaceWidth = 120;
        options.surfaceHeight = 80;
        driver = std::make_unique<engine::HeadlessDriver>(options);
        engine::Director::get()->setDesignResolution(120, 80);
        sheet = engine::TextureCache::shared().get("sheet.png");
        ASSERT_TRUE(sheet);
        sheet->setShownEverywhere(true);
        sheet->setParts(TextureParts::ofFrames(SheetWidth, SheetHeight, Frames));
    }
    void TearDown() override {
        engine::Director::get()->reset(false);
        engine::TextureCache::shared().clear();
        driver.reset();
        engine::Director::get()->setDesignResolution(1340, 640);
    }
    void show(std::vector<PixelRect> frames) {
        auto* scene = new FramesScene(sheet, std::move(frames));
        scene->autorelease();
        engine::Director::get()->switchTo(scene);
        driver->frames(2);
    }
    std::vector<std::uint8_t> screen() { return driver->renderer().readPixels(); }

    platformtest::PlatformScratchDir dir;
    std::unique_ptr<engine::HeadlessDriver> driver;
    Texture* sheet = nullptr;
};

// The first sprite of a screen whose first frame is the (opaque) badge shows its texels as the sheet has
// them.
void expectFirstFrameIsTheBadge(const std::vector<std::uint8_t>& screen) {
    rendertest::Picture shown(120, 80, screen);
    std::vector<std::uint8_t> rgba = sheetPixels();
    for (auto [x, y] : {std::pair{0, 0}, {15, 0}, {7, 9}, {15, 15}}) {
        const std::uint8_t* p = &rgba[(static_cast<std::size_t>(Badge.y + y) * SheetWidth + Badge.x + x) * 4];
        EXPECT_EQ(rendertest::describe(shown.atPixel(22 + x, 32 + y)),
                  rendertest::describe(Color4{p[0], p[1], p[2], 255}))
            << "badge texel " << x << "," << y;
    }
}

TEST_F(PartsAcrossScreens, ABackgroundGoesWithItsScreenAndAFrameDrawnLateNeedsNoFile) {
    std::size_t before = engine::PictureMemory::bytes();
    show({Background, Button});
    std::vector<std::uint8_t> first = screen();
    std::size_t both = engine::PictureMemory::bytes() - before;
    PixelRect backgroundPart = sheet->partArea(sheet->partHolding(Background));
    PixelRect buttonPart = sheet->partArea(sheet->partHolding(Button));
    std::size_t backgroundBytes = static_cast<std::size_t>(backgroundPart.area()) * 4;
    std::size_t buttonBytes = static_cast<std::size_t>(buttonPart.area()) * 4;
    EXPECT_GE(both, backgroundBytes + buttonBytes);

    // A screen of buttons only: the background's copy goes, the button's stays.
    show({Button});
    std::size_t buttonsOnly = engine::PictureMemory::bytes() - before;
    EXPECT_EQ(buttonsOnly + backgroundBytes, both);

    // With the file gone, the background comes back from what the picture kept of it.
    std::filesystem::remove(dir.path() + "/sheet.png");
    show({Background, Button});
    EXPECT_EQ(screen(), first);
    EXPECT_EQ(engine::PictureMemory::bytes() - before, both);

    // And so does a frame no screen drew before, its pixels as the sheet has them.
    show({Badge});
    expectFirstFrameIsTheBadge(screen());
}

// A dialog's frames asked for ahead: their copies are made one a frame between the frames of the screen
// before, each counted once, and the screen that shows them draws those copies, with the sheet's pixels.
TEST_F(PartsAcrossScreens, FramesAskedForAheadAreCopiedOneAFrameAndDrawnFromThoseCopies) {
    rendertest::writeText(
        dir.path() + "/sheet.plist",
        rendertest::sheetPlist({{"badge", "{{70,2},{16,16}}", "{0,0}", false, "{16,16}"},
                                {"background", "{{0,0},{40,30}}", "{0,0}", false, "{40,30}"}},
                               "sheet.png"));
    ASSERT_TRUE(engine::FrameCache::shared().addSheet("sheet.plist"));
    // The sheet drawn once already, as the common sheet is by every screen.
    show({Button});
    auto bytesOf = [&](PixelRect frame) {
        return static_cast<std::size_t>(sheet->partArea(sheet->partHolding(frame)).area()) * 4;
    };
    std::size_t before = engine::PictureMemory::bytes();
    engine::CopiesAhead::ask("badge");
    engine::CopiesAhead::ask("background");
    driver->frames(1);
    EXPECT_EQ(engine::PictureMemory::bytes() - before, bytesOf(Badge));
    driver->frames(1);
    EXPECT_EQ(engine::PictureMemory::bytes() - before, bytesOf(Badge) + bytesOf(Background));
    driver->frames(1);
    std::size_t prepared = engine::PictureMemory::bytes() - before;
    EXPECT_EQ(prepared, bytesOf(Badge) + bytesOf(Background));

    // The file gone: what the screen shows comes from the copies made ahead, and none is made again.
    std::filesystem::remove(dir.path() + "/sheet.png");
    show({Badge, Background});
    EXPECT_EQ(engine::PictureMemory::bytes() - before, prepared);
    expectFirstFrameIsTheBadge(screen());
}

// Asked for by a screen that is left before its copies are made: the next screen makes none of them.
TEST_F(PartsAcrossScreens, FramesAskedForAheadAreForgottenWhenTheScreenIsLeft) {
    rendertest::writeText(
        dir.path() + "/sheet.plist",
        rendertest::sheetPlist({{"badge", "{{70,2},{16,16}}", "{0,0}", false, "{16,16}"}}, "sheet.png"));
    ASSERT_TRUE(engine::FrameCache::shared().addSheet("sheet.plist"));
    show({});
    std::size_t before = engine::PictureMemory::bytes();
    engine::CopiesAhead::ask("badge");
    show({});
    driver->frames(3);
    EXPECT_EQ(engine::PictureMemory::bytes(), before);
}

} // namespace
