/*
 * Draws small scenes off screen and checks the pixels that come back: transforms, blending, draw
 * order, clipping, layout on surfaces of other sizes, batches, screenshots, and the lifetimes of
 * textures and renderers. The fixture starts a 320 by 640 surface with a running scene, so one
 * design point is one pixel until a test changes the size, and bare surface reads as opaque black.
 * Sprites go into that scene, draw() renders it and returns a snapshot, and near() or
 * expectProbes() judges the colours. Tests that point the director at a second renderer hand it
 * back before theirs is destroyed. The last test draws in a hidden window without the fixture.
 */
#include "PlatformLogRecorder.h"
#include "RenderFixtures.h"
#include "engine/render/ColorLayer.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteBatch.h"
#include "engine/scene/NodeWriter.h"
#include "engine/scene/Scene.h"

#include <filesystem>

using namespace engine;
using namespace rendertest;
using platformtest::PlatformLogRecorder;

namespace {

class RenderTest : public RenderFixture {
protected:
    void SetUp() override {
        // The base goes first: it sets the surface size that the scene made by startDrawing is
        // laid out for.
        RenderFixture::SetUp();
        startDrawing();
    }

    // Returns a copy of the frame, so a test can hold one picture while it changes the scene and
    // draws another.
    Picture draw() {
        Director::get()->drawScene();
        return Picture(*renderer_);
    }

    // Four different quarters make a wrong turn or a wrong mirroring visible, which a picture of
    // one colour would hide.
    Sprite* quadrantSprite(Point position) {
        Sprite* sprite =
            Sprite::fromSpriteFrame(SpriteFrame::createWholeTexture(quadrantTexture(20, 20), "q"));
        sprite->setPosition(position);
        scene_->addChild(sprite);
        return sprite;
    }

    // The texture has one pixel per point of size, with fractions cut off by the casts.
    Sprite* solidSprite(Color4 color, Size size, Point position, int z = 0) {
        Sprite* sprite = Sprite::fromSpriteFrame(SpriteFrame::createWholeTexture(
            solidTexture(static_cast<int>(size.width), static_cast<int>(size.height), color), "solid"));
        sprite->setPosition(position);
        scene_->addChild(sprite, z);
        return sprite;
    }
};

// Coloured probes sit inside the quarters and black ones just past an edge: unscaled, the half
// width is 10, so (100, 112) is 2 points outside. Mirroring comes before turning. In the last case
// red starts at offset (-5, 5) from the centre, the flip takes it to (5, 5), and a clockwise
// quarter turn, which maps (x, y) to (y, -x), takes it to (5, -5), the probe at (105, 95).
TEST_F(RenderTest, SpriteTransformPutsEachQuarterOfThePictureWhereItBelongs) {
    struct Case {
        const char* label;
        std::function<void(Sprite&)> setUp;
        std::vector<Probe> probes;
    };
    // The sprite is 20 × 20 at (100, 100); its picture has red top-left, green top-right, blue bottom-left,
    // white bottom-right.
    const std::vector<Case> cases = {
        {"centred on its position",
         [](Sprite&) {},
         {{{95, 105}, Red},
          {{105, 105}, Green},
          {{95, 95}, Blue},
          {{105, 95}, White},
          {{100, 112}, Black},
          {{88, 100}, Black}}},
        {"anchor at its bottom-left corner",
         [](Sprite& s) {
             s.setAnchorPoint({0, 0});
         },
         {{{105, 115}, Red}, {{115, 105}, White}, {{95, 95}, Black}}},
        {"scaled twice",
         [](Sprite& s) { s.setScale(2); },
         {{{85, 115}, Red}, {{115, 115}, Green}, {{85, 85}, Blue}, {{115, 85}, White}, {{100, 122}, Black}}},
        {"stretched along x only",
         [](Sprite& s) { s.setScaleX(3); },
         {{{75, 105}, Red}, {{125, 95}, White}, {{100, 112}, Black}}},
        {"turned a quarter clockwise",
         [](Sprite& s) { s.setRotation(90); },
         {{{105, 105}, Red}, {{105, 95}, Green}, {{95, 105}, Blue}, {{95, 95}, White}}},
        {"turned half round",
         [](Sprite& s) { s.setRotation(180); },
         {{{105, 95}, Red}, {{95, 95}, Green}, {{105, 105}, Blue}, {{95, 105}, White}}},
        {"mirrored left to right",
         [](Sprite& s) { s.setFlipX(true); },
         {{{95, 105}, Green}, {{105, 105}, Red}, {{95, 95}, White}, {{105, 95}, Blue}}},
        {"mirrored top to bottom",
         [](Sprite& s) { s.setFlipY(true); },
         {{{95, 105}, Blue}, {{105, 105}, White}, {{95, 95}, Red}, {{105, 95}, Green}}},
        {"mirrored and turned",
         [](Sprite& s) { s.setFlipX(true), s.setRotation(90); },
         {{{105, 105}, Green}, {{105, 95}, Red}, {{95, 105}, White}, {{95, 95}, Blue}}},
    };
    for (const Case& c : cases) {
        // Without this the sprites of earlier cases would stay in the scene and colour the probes
        // that expect black.
        scene_->removeAllChildren();
        Sprite* sprite = quadrantSprite({100, 100});
        c.setUp(*sprite);
        expectProbes(draw(), c.probes, c.label);
    }
}

TEST_F(RenderTest, ChildrenFollowEveryAncestorsTransformButNotItsMirroring) {
    Sprite* parent =
        Sprite::fromSpriteFrame(SpriteFrame::createWholeTexture(solidTexture(4, 4, Yellow), "y"));
    // With the anchor in the corner, the parent's position is also the point that the child's
    // coordinates start from and that the turn goes round.
    parent->setAnchorPoint({0, 0});
    parent->setPosition(100, 100);
    parent->setScale(2);
    parent->setRotation(90);
    // Were this passed on to the child's picture, red would change places with green and blue with
    // white in the probes below.
    parent->setFlipX(true);
    scene_->addChild(parent);
    Sprite* child = Sprite::fromSpriteFrame(SpriteFrame::createWholeTexture(quadrantTexture(20, 20), "q"));
    child->setPosition(10, 0);
    parent->addChild(child);
    // Turned clockwise, the parent's x axis points down: the child's centre lands 2 × 10 points below it,
    // and its 40-point picture has its red quarter top-right.
    expectProbes(
        draw(),
        {{{110, 90}, Red}, {{110, 70}, Green}, {{90, 90}, Blue}, {{90, 70}, White}, {{100, 103}, Black}},
        "child of a turned, doubled, mirrored parent");
}

TEST_F(RenderTest, OpacityAndTintBlendOverWhatIsBelow) {
    struct Case {
        Color3 tint;
        std::uint8_t opacity;
        Color4 background;
        Color4 expected;
    };
    // Each channel is source × opacity plus background × the rest. In the fifth case green at 64
    // over red keeps 255 × (255 - 64) / 255 = 191 of the red and adds 64 of green. The ends are
    // covered too: 255 hides the background and 0 leaves it untouched.
    const Case cases[] = {
        {{255, 255, 255}, 255, Blue, White},
        {{255, 0, 0}, 255, Blue, Red},
        {{255, 255, 255}, 128, Black, {128, 128, 128, 255}},
        {{255, 0, 0}, 128, Blue, {128, 0, 127, 255}},
        {{0, 255, 0}, 64, {255, 0, 0, 255}, {191, 64, 0, 255}},
        {{255, 255, 255}, 0, Green, Green},
    };
    for (const Case& c : cases) {
        scene_->removeAllChildren();
        scene_->addChild(ColorLayer::create(c.background, 320, 640));
        // A white picture shows the tint itself, so the expected colours need no further factor.
        Sprite* sprite = solidSprite(White, {20, 20}, {100, 100});
        sprite->setColor(c.tint);
        sprite->setOpacity(c.opacity);
        Color4 seen = draw().atPoint(100, 100);
        EXPECT_TRUE(near(seen, c.expected))
            << "opacity " << int(c.opacity) << " over " << describe(c.background) << ": saw "
            << describe(seen) << ", wanted " << describe(c.expected);
    }
}

TEST_F(RenderTest, DrawsByZOrderThenByInsertion) {
    solidSprite(Red, {40, 40}, {100, 100}, 1);
    solidSprite(Green, {40, 40}, {100, 100}, 0);
    // Covers x from 90 to 130, which leaves (85, 100) to red and green alone; both of those cover
    // 80 to 120.
    solidSprite(Blue, {40, 40}, {110, 100}, 1);
    Picture picture = draw();
    EXPECT_TRUE(near(picture.atPoint(125, 100), Blue)); // last of z 1, on top
    EXPECT_TRUE(near(picture.atPoint(85, 100), Red));   // z 1 over z 0 though added before it
}

TEST_F(RenderTest, NegativeZChildrenGoUnderTheirParentAndTheRestOver) {
    Sprite* parent = solidSprite(Red, {20, 20}, {100, 100});
    Sprite* under =
        Sprite::fromSpriteFrame(SpriteFrame::createWholeTexture(solidTexture(40, 40, Green), "g"));
    // Counted from the parent's bottom-left corner at (90, 90), this centres the child on (100,
    // 100). It spans 80 to 120 and the parent 90 to 110, so (85, 85) shows the child alone.
    under->setPosition(10, 10);
    parent->addChild(under, -1);
    Picture picture = draw();
    EXPECT_TRUE(near(picture.atPoint(100, 100), Red));
    EXPECT_TRUE(near(picture.atPoint(85, 85), Green));
    // The same child goes from below its parent to above it, so the shared centre changes from red
    // to green.
    parent->reorderChild(under, 1);
    EXPECT_TRUE(near(draw().atPoint(100, 100), Green));
}

TEST_F(RenderTest, InvisibleNodeHidesItsWholeSubtree) {
    Node* group = Node::create();
    scene_->addChild(group);
    Sprite* sprite = Sprite::fromSpriteFrame(SpriteFrame::createWholeTexture(solidTexture(20, 20, Red), "r"));
    sprite->setPosition(100, 100);
    group->addChild(sprite);
    // Only the group's flag changes; the sprite's own stays as it was, so showing the group again
    // brings the sprite back.
    group->setVisible(false);
    EXPECT_TRUE(near(draw().atPoint(100, 100), Black));
    group->setVisible(true);
    EXPECT_TRUE(near(draw().atPoint(100, 100), Red));
}

TEST_F(RenderTest, ColorLayerFillsItsSizeAndItsOpacityIsItsAlpha) {
    ColorLayer* layer = ColorLayer::create({0, 0, 255, 255}, 50, 30);
    // A layer is placed by its bottom-left corner, unlike the sprites above: this one covers x 10
    // to 60 and y 20 to 50. The probes lie 2 points either side of the far edges.
    layer->setPosition(10, 20);
    scene_->addChild(layer);
    Picture opaque = draw();
    EXPECT_TRUE(near(opaque.atPoint(15, 25), Blue));
    EXPECT_TRUE(near(opaque.atPoint(58, 48), Blue));
    EXPECT_TRUE(near(opaque.atPoint(62, 25), Black));
    EXPECT_TRUE(near(opaque.atPoint(15, 52), Black));
    layer->setOpacity(128);
    EXPECT_TRUE(near(draw().atPoint(15, 25), {0, 0, 128, 255}));
    // Without a size the layer takes the director's visible size. It is made just for this
    // comparison and is not added to the scene.
    EXPECT_EQ(ColorLayer::create({1, 2, 3, 4})->getContentSize(), Director::get()->visibleSize());
}

TEST_F(RenderTest, ClipsIntersectAndPoppingRestoresTheOuterOne) {
    struct Case {
        std::vector<Rect> clips;
        Point inside;
        std::vector<Point> outside;
    };
    // Surface pixels, top-left origin.
    const Case cases[] = {
        {{Rect(10, 10, 50, 50)}, {30, 30}, {{5, 30}, {65, 30}, {30, 65}}},
        {{Rect(10, 10, 50, 50), Rect(40, 40, 100, 100)}, {50, 50}, {{30, 30}, {65, 50}}},
        {{Rect(0, 0, 20, 20), Rect(100, 100, 20, 20)}, {-1, -1}, {{10, 10}, {110, 110}}},
    };
    // Two triangles that cover the whole 320 by 640 surface, so whatever stays black was cut off
    // by a clip.
    const Vertex fill[6] = {{0, 0, Red, 0, 0}, {320, 0, Red, 0, 0},   {320, 640, Red, 0, 0},
                            {0, 0, Red, 0, 0}, {320, 640, Red, 0, 0}, {0, 640, Red, 0, 0}};
    for (const Case& c : cases) {
        renderer_->beginFrame();
        // These clips are not popped before endFrame, so the next case counts on a new frame
        // starting without them.
        for (const Rect& clip : c.clips) {
            renderer_->pushClip(clip);
        }
        renderer_->drawTriangles(nullptr, fill, 6);
        renderer_->endFrame();
        Picture picture(*renderer_);
        // A negative inside point marks the case whose clips do not overlap, where no pixel may be
        // red.
        if (c.inside.x >= 0) {
            EXPECT_TRUE(
                near(picture.atPixel(static_cast<int>(c.inside.x), static_cast<int>(c.inside.y)), Red));
        }
        for (Point p : c.outside) {
            EXPECT_TRUE(near(picture.atPixel(static_cast<int>(p.x), static_cast<int>(p.y)), Black))
                << p.x << "," << p.y << " with " << c.clips.size() << " clips";
        }
    }
    renderer_->beginFrame();
    renderer_->pushClip(Rect(0, 0, 100, 100));
    renderer_->pushClip(Rect(0, 0, 10, 10));
    // Drops the 10 by 10 clip and leaves the 100 by 100 one in force: (50, 50) is drawn again and
    // (150, 150) still is not.
    renderer_->popClip();
    renderer_->drawTriangles(nullptr, fill, 6);
    renderer_->endFrame();
    Picture popped(*renderer_);
    EXPECT_TRUE(near(popped.atPixel(50, 50), Red));
    EXPECT_TRUE(near(popped.atPixel(150, 150), Black));
}

TEST_F(RenderTest, ConsecutiveTrianglesOfOneTextureGoOutInOneCall) {
    Texture* a = solidTexture(8, 8, Red);
    Texture* b = solidTexture(8, 8, Green);
    // Triangles shaded from corner to corner take SDL's triangle path (turned pictures of one colour the
    // engine draws itself, upright ones it blits), one after the other across the surface.
    auto callsFor = [&](std::initializer_list<Texture*> textures) {
        // A new clear colour has each frame drawn whole, not only where it changed.
        renderer_->setClearColor(Black);
        renderer_->beginFrame();
        float x = 10;
        for (Texture* texture : textures) {
            Vertex shaded[3] = {{x, 10, White, 0, 0}, {x + 20, 15, Red, 1, 0}, {x + 5, 30, Blue, 0, 1}};
            renderer_->drawTriangles(texture, shaded, 3);
            x += 30;
        }
        renderer_->endFrame();
        // Read after endFrame, when the last run of triangles has to be out as well.
        return renderer_->geometryCalls();
    };
    EXPECT_EQ(callsFor({a, a, a}), 1);
    // A change of texture ends a run, and a texture that returns starts a new one: a a a, then b,
    // then a makes three. Merging the last a with the first ones would draw it before b.
    EXPECT_EQ(callsFor({a, a, a, b, a}), 3);
}

TEST_F(RenderTest, UprightSpritesAreBlittedWithTheirTintOpacityAndMirroring) {
    Sprite* sprite = solidSprite(Red, {20, 20}, {100, 100});
    sprite->setColor({255, 255, 255});
    sprite->setOpacity(128);
    draw();
    // An upright sprite takes the blit path even when half transparent, so no triangles are
    // counted. The counts belong to the frame that draw() has just finished.
    EXPECT_EQ(renderer_->blitCalls(), 1);
    EXPECT_EQ(renderer_->geometryCalls(), 0);
    Picture picture(*renderer_);
    // Red at opacity 128 over the black surface comes out at about half strength.
    Color4 half = picture.atPixel(100, 640 - 100);
    EXPECT_NEAR(half.r, 128, 3);
    EXPECT_NEAR(half.g, 0, 3);
}

TEST_F(RenderTest, DesignPointsScaleWithTheSurfaceHeight) {
    // The design stays 640 high, so the scale is 320 / 640 = 0.5 and the width comes to 670 / 0.5
    // = 1340 points.
    Director::get()->setSurfaceSize(670, 320);
    // A scene built for this surface: 1340 points wide, scaled by the height.
    scene_ = Scene::create();
    Director::get()->switchTo(scene_);
    Director::get()->drawFrame(0);
    EXPECT_EQ(scene_->getContentSize(), Size(1340, 640));
    auto half = SdlRenderer::createOffscreen(670, 320);
    Director::get()->setRenderer(half.get());
    solidSprite(Red, {20, 20}, {100, 100});
    Director::get()->drawScene();
    Picture picture(*half);
    // (100, 100) in points is (50, 270) in pixels; the sprite is 10 pixels wide there.
    EXPECT_TRUE(near(picture.atPixel(50, 270), Red));
    // The sprite spans columns 45 to 55 and rows 265 to 275, so this pixel is just inside a
    // corner, and the next two lie just past the right and bottom edges.
    EXPECT_TRUE(near(picture.atPixel(46, 266), Red));
    EXPECT_TRUE(near(picture.atPixel(57, 270), Black));
    EXPECT_TRUE(near(picture.atPixel(50, 277), Black));
    // The local renderer is destroyed when the test body ends, so the director must not be left
    // pointing at it.
    Director::get()->setRenderer(renderer_.get());
}

TEST_F(RenderTest, ScreenshotHoldsTheFrameAtSurfaceSize) {
    solidSprite(Red, {20, 20}, {100, 100});
    Picture drawn = draw();
    std::string path = resource("shot.png");
    ASSERT_TRUE(renderer_->savePng(path));
    SDL_Surface* loaded = IMG_Load(path.c_str());
    ASSERT_NE(loaded, nullptr);
    // IMG_Load picks a format to suit the file; converting gives the byte order that Picture
    // holds.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    EXPECT_EQ(rgba->w, SurfaceWidth);
    EXPECT_EQ(rgba->h, SurfaceHeight);
    const auto* pixels = static_cast<const std::uint8_t*>(rgba->pixels);
    // PNG loses nothing, so the bytes must match exactly. One straight run works because rows of
    // 320 × 4 bytes need no padding.
    EXPECT_TRUE(std::equal(drawn.rgba().begin(), drawn.rgba().end(), pixels));
    SDL_FreeSurface(rgba);
    int files = 0;
    for (auto& entry : std::filesystem::directory_iterator(scratch_.path())) {
        // Adds 1 for each regular file; the screenshot itself is the one expected.
        files += entry.is_regular_file();
    }
    EXPECT_EQ(files, 1) << "a temporary file was left behind";
    // A path in a folder that does not exist has to be reported as a failure.
    EXPECT_FALSE(renderer_->savePng(resource("no/such/folder/shot.png")));
}

// The window grows under a running scene: the scene keeps its layout, centred, and nothing it draws, not
// even what lies beyond its layout, shows on the bars.
TEST_F(RenderTest, AResizedSurfaceShowsTheRunningSceneCentredBetweenBars) {
    // Fills the whole layout, so red marks exactly where it lands: (640 - 320) / 2 = 160, hence
    // columns 160 to 480.
    solidSprite(Red, {320, 640}, {160, 320});
    // Unclipped, it would cover columns 60 to 160 of the left bar, where two of the probes expect
    // black.
    solidSprite(Green, {100, 100}, {-50, 320}); // wholly left of the layout
    Director::get()->setSurfaceSize(640, 640);
    auto wide = SdlRenderer::createOffscreen(640, 640);
    Director::get()->setRenderer(wide.get());
    Director::get()->drawScene();
    Picture picture(*wide);
    EXPECT_EQ(Director::get()->visibleSize(), Size(320, 640));
    EXPECT_TRUE(near(picture.atPixel(100, 320), Black)) << describe(picture.atPixel(100, 320));
    EXPECT_TRUE(near(picture.atPixel(159, 320), Black)) << describe(picture.atPixel(159, 320));
    EXPECT_TRUE(near(picture.atPixel(161, 320), Red)) << describe(picture.atPixel(161, 320));
    EXPECT_TRUE(near(picture.atPixel(478, 5), Red)) << describe(picture.atPixel(478, 5));
    EXPECT_TRUE(near(picture.atPixel(481, 320), Black)) << describe(picture.atPixel(481, 320));
    // A click on the pixel of the layout's left edge lands there.
    EXPECT_EQ(Director::get()->pixelsToDesign(160, 640), Point(0, 0));
    Director::get()->setRenderer(renderer_.get());
}

// A target shows the layout it is told, not the running scene's (320 points wide): here a narrower one,
// centred between bars, and nothing beyond it shows on them.
TEST_F(RenderTest, ARendererPlacesTheLayoutItIsToldOnItsOwnPixels) {
    solidSprite(Red, {160, 640}, {80, 320});
    solidSprite(Green, {100, 100}, {-50, 320}); // wholly left of the layout
    auto square = SdlRenderer::createOffscreen(640, 640);
    // Places the layout at (640 - 160) / 2 = 240, so it takes columns 240 to 400. The green square
    // would fall on 140 to 240, where 200 and 239 are probed.
    square->setLayout(Size(160, 640));
    square->beginFrame();
    // Visits the scene directly, so the director keeps the fixture's renderer and its own layout
    // throughout.
    scene_->visit(*square, square->designToSurface());
    square->endFrame();
    Picture picture(*square);
    for (int x : {200, 239, 401, 600}) {
        EXPECT_TRUE(near(picture.atPixel(x, 320), Black)) << x << ": " << describe(picture.atPixel(x, 320));
    }
    for (int x : {241, 399}) {
        EXPECT_TRUE(near(picture.atPixel(x, 320), Red)) << x << ": " << describe(picture.atPixel(x, 320));
    }
}

TEST_F(RenderTest, TexturesSurviveTheirRendererAndRenderersSurviveTheirTextures) {
    // Of the running layout's shape, a tenth of its size.
    auto second = SdlRenderer::createOffscreen(32, 64);
    second->setLayout(scene_->getContentSize()); // a target the director does not draw on is told its view
    Sprite* sprite = solidSprite(Red, {20, 20}, {30, 30});
    draw();
    // Draws the same texture on the second renderer while the first is alive, so the later frame
    // shows whether losing the first harms it.
    second->beginFrame();
    scene_->visit(*second, second->designToSurface());
    second->endFrame();
    renderer_.reset(); // its copy of the texture goes with it
    Director::get()->setRenderer(nullptr);
    second->beginFrame();
    scene_->visit(*second, second->designToSurface());
    second->endFrame();
    // (30, 30) in points on a 64-pixel-high surface scaled 64/640.
    EXPECT_TRUE(near(Picture(*second).atPixel(3, 61), Red));
    // Takes the sprite out of the scene, so that the drain below can let go of the last references
    // to it and its texture.
    sprite->removeFromParent();
    AutoreleasePool::shared().drain(); // the texture dies while the second renderer lives
    second.reset();
    renderer_ = SdlRenderer::createOffscreen(SurfaceWidth, SurfaceHeight);
}

TEST_F(RenderTest, SpriteBatchTakesOnlySpritesOfItsTexture) {
    ASSERT_TRUE(writePng(resource("batch.png"), 8, 8, [](int, int) { return Red; }));
    ASSERT_TRUE(writePng(resource("other.png"), 8, 8, [](int, int) { return Green; }));
    SpriteBatch* batch = SpriteBatch::create("batch.png");
    scene_->addChild(batch);
    // Starts after the batch is made, so that only problems from the additions below are counted.
    PlatformLogRecorder log;
    Sprite* own = Sprite::fromImage("batch.png");
    own->setPosition(50, 50);
    batch->addChild(own);
    batch->addChild(Sprite::fromImage("other.png"));
    batch->addChild(Node::create());
    batch->addChild(Sprite::fromFrame("missing.png"));
    EXPECT_EQ(log.problems().size(), 3u); // other texture, not a sprite, missing frame
    // The batch turns away the sprite with the other texture and the plain node. The sprite whose
    // frame is missing is logged but still goes in beside own.
    EXPECT_EQ(batch->getChildrenCount(), 2u);
    EXPECT_EQ(batch->getChildren().front(), own);
    EXPECT_TRUE(near(draw().atPoint(50, 50), Red));
}

TEST_F(RenderTest, DescribesAddTheFrameAndTheText) {
    Sprite* sprite =
        Sprite::fromSpriteFrame(SpriteFrame::createWholeTexture(solidTexture(2, 2, Red), "hero.png"));
    NodeWriter spriteOut;
    sprite->describe(spriteOut);
    EXPECT_NE(spriteOut.json().find("\"frame\":\"hero.png\""), std::string::npos) << spriteOut.json();
    NodeWriter emptyOut;
    // A sprite without a frame still writes the key, with an empty name.
    Sprite::create()->describe(emptyOut);
    EXPECT_NE(emptyOut.json().find("\"frame\":\"\""), std::string::npos) << emptyOut.json();
}

TEST(SdlRendererWindow, DrawsInAWindowToo) {
    // The offscreen video driver gives a real window without a display. Software drawing all the way keeps
    // the GL driver out: it leaks at exit, which LeakSanitizer reports.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    // SDL reads these hints when it sets up video and creates a renderer, so they come before
    // both.
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SDL_Window* window = SDL_CreateWindow("test", 0, 0, 320, 640, SDL_WINDOW_HIDDEN);
    Director::get()->setSurfaceSize(320, 640);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    {
        auto renderer = SdlRenderer::createForWindow(window);
        ASSERT_NE(renderer, nullptr);
        EXPECT_EQ(renderer->width(), 320);
        // No scene holds this sprite, so the RefPtr keeps it alive while it is drawn.
        RefPtr<Sprite> sprite(
            Sprite::fromSpriteFrame(SpriteFrame::createWholeTexture(quadrantTexture(20, 20), "q")));
        sprite->setPosition(100, 100);
        sprite->setRotation(90);
        renderer->beginFrame();
        sprite->visit(*renderer, renderer->designToSurface());
        // Read before the frame is shown: after that a double-buffered window's back buffer is undefined.
        Picture picture(*renderer);
        renderer->endFrame();
        EXPECT_TRUE(near(picture.atPoint(105, 105), Red)) << describe(picture.atPoint(105, 105));
        EXPECT_TRUE(near(picture.atPoint(95, 95), White)) << describe(picture.atPoint(95, 95));
    }
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    // Hints last for the whole process, so they are cleared for whatever runs next.
    SDL_ResetHint(SDL_HINT_RENDER_DRIVER);
    SDL_ResetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    // There is no fixture here to drain the pool at the end.
    AutoreleasePool::shared().drain();
}

} // namespace
