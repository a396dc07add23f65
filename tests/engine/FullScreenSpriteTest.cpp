/*
 * Draws one four-coloured background at three texture sizes, each scaled to cover the same 1340 by
 * 640 surface, and reads the colours back from the renderer. The fixture prepares the director and
 * the surface first; the test then adds the sprite to the scene, draws one frame and probes points
 * in every quarter. Only texture size and scale differ between the cases, so one table of expected
 * colours serves them all.
 */
#include "RenderFixtures.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Scene.h"

using namespace engine;
using namespace rendertest;

namespace {

// A picture as large as the screen is drawn by the software renderer as faithfully as a small one.
struct FullScreenCase {
    const char* name;
    int textureWidth;
    int textureHeight;
    // Texture size times scale must come to 1340 by 640: 2680 x 0.5 and 1280 x 0.5, or 134 x 10
    // and 64 x 10.
    float scale;
};

class FullScreenSpriteTest : public RenderFixture, public ::testing::WithParamInterface<FullScreenCase> {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        Director::get()->setSurfaceSize(Width, Height);
        startDrawing(Width, Height);
    }

    static constexpr int Width = 1340;
    static constexpr int Height = 640;
};

TEST_P(FullScreenSpriteTest, EveryQuarterOfABackgroundLandsWhereItBelongs) {
    const FullScreenCase& c = GetParam();
    Sprite* background = Sprite::fromSpriteFrame(
        SpriteFrame::createWholeTexture(quadrantTexture(c.textureWidth, c.textureHeight), "background"));
    background->setScale(c.scale);
    // The quarters meet here, at (670, 320), so a point such as (600, 350) lies in the red one and
    // (740, 290) in the white one.
    background->setPosition(Width / 2.0f, Height / 2.0f);
    scene_->addChild(background);
    Director::get()->drawScene();
    Picture picture(*renderer_);
    struct Probe {
        Point at;
        Color4 expected;
    };
    // Points in both triangles of every quarter, near the corners and near the middle.
    const Probe probes[] = {{{20, 620}, Red},    {{600, 350}, Red},    {{1320, 620}, Green},
                            {{740, 350}, Green}, {{20, 20}, Blue},     {{600, 290}, Blue},
                            {{1320, 20}, White}, {{740, 290}, White},  {{1200, 100}, White},
                            {{900, 200}, White}, {{1000, 500}, Green}, {{300, 100}, Blue}};
    for (const Probe& probe : probes) {
        Color4 seen = picture.atPoint(probe.at.x, probe.at.y);
        EXPECT_TRUE(near(seen, probe.expected))
            << "at (" << probe.at.x << ", " << probe.at.y << "): saw " << describe(seen);
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, FullScreenSpriteTest,
                         ::testing::Values(FullScreenCase{"ScreenSized", 1340, 640, 1},
                                           FullScreenCase{"TwiceTheScreenHalved", 2680, 1280, 0.5f},
                                           FullScreenCase{"SmallStretched", 134, 64, 10}),
                         [](const ::testing::TestParamInfo<FullScreenCase>& info) {
                             // The name becomes part of the test's name, so it must be unique and
                             // hold only letters, digits and underscores.
                             return std::string(info.param.name);
                         });

} // namespace
