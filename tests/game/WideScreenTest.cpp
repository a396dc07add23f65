/*
 * Renders screens at very wide surface sizes and reads pixels back to find uncovered strips at the
 * left and right edges. The fixture takes the size from the test parameter before the test body
 * launches the game. An edge check advances a few frames, draws once more into the driver's
 * renderer and counts near-black pixels in the outer columns, while the dialog test compares two
 * screenshots.
 */
#include "AboutScene.h"
#include "GameFixture.h"
#include "LevelSelectorScene.h"
#include "Shot.h"
#include "engine/render/SdlRenderer.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>

using engine::Director;

namespace {

// The widest phones show up to 1600 points across: every screen's background must reach both edges.
struct Surface {
    int width;
    int height;
};

// GoogleTest finds this by argument-dependent lookup and uses it to show the size in failure
// messages.
void PrintTo(const Surface& surface, std::ostream* out) {
    *out << surface.width << " x " << surface.height;
}

class WideScreenTest : public GameFixture, public ::testing::WithParamInterface<Surface> {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        surfaceWidth = GetParam().width;
        surfaceHeight = GetParam().height;
    }

    std::unique_ptr<Shot> shoot(const std::string& name) {
        std::string path = driver->dataDir() + "/" + name + ".png";
        EXPECT_TRUE(driver->screenshot(path));
        return std::make_unique<Shot>(path);
    }

    // Pixels of the two outermost columns on each side that nothing was drawn on (left black), read
    // straight from the off-screen renderer: no file is written for the two dozen screens.
    int barePixelsAtTheEdges() {
        engine::SdlRenderer& target = driver->renderer();
        // The renderer is swapped for this one draw and then put back, so later frames go where
        // they went before.
        engine::Renderer* previous = Director::get()->renderer();
        Director::get()->setRenderer(&target);
        Director::get()->drawScene();
        Director::get()->setRenderer(previous);
        std::vector<std::uint8_t> rgba = target.readPixels();
        int width = target.width();
        int bare = 0;
        for (int x : {0, 1, width - 2, width - 1}) {
            for (int y = 0; y < target.height(); ++y) {
                // Four bytes per pixel, row after row: at width 2400, column 2399 of row 1 starts
                // at (2400 + 2399) * 4 = 19196.
                const std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
                // The comparison adds 1 when red, green and blue are all at most 4; alpha plays no
                // part.
                bare += p[0] <= 4 && p[1] <= 4 && p[2] <= 4;
            }
        }
        return bare;
    }

    void expectEdgesCovered(const std::string& screen) {
        driver->frames(6);
        EXPECT_EQ(barePixelsAtTheEdges(), 0) << screen;
    }
};

TEST_P(WideScreenTest, TheMenuScreensReachBothEdges) {
    launch();
    expectEdgesCovered("start");
    Director::get()->switchTo(LevelSelectorScene::scene());
    expectEdgesCovered("level-select");
    Director::get()->switchTo(AboutScene::scene());
    expectEdgesCovered("information");
    stop();
    launch(25);
    expectEdgesCovered("all-passed");
}

TEST_P(WideScreenTest, EveryLevelReachesBothEdges) {
    for (int tag = 1; tag <= 24; ++tag) {
        launch(tag);
        expectEdgesCovered("level" + std::to_string(tag));
        stop();
    }
}

TEST_P(WideScreenTest, TheDialogShadeDarkensTheWholeWidth) {
    launch(4);
    driver->wait(0.5);
    auto plain = shoot("plain");
    level()->showMenu();
    driver->frames(2);
    auto paused = shoot("paused");
    // The left edge, a column 400 pixels left of the middle and the right edge: 0, 800 and 2399 on
    // a surface 2400 wide.
    for (int x : {0, plain->width() / 2 - 400, plain->width() - 1}) {
        EXPECT_LT(paused->at(x, 100).brightness(), plain->at(x, 100).brightness() / 2) << "column " << x;
    }
}

INSTANTIATE_TEST_SUITE_P(Phones, WideScreenTest, ::testing::Values(Surface{2400, 1080}, Surface{2560, 1080}),
                         [](const ::testing::TestParamInfo<Surface>& info) {
                             // Gives names such as 2400x1080, since GoogleTest takes only letters,
                             // digits and underscores here.
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

} // namespace
