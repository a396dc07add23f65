#include "GameFixture.h"
#include "NodeSearch.h"
#include "engine/render/SdlRenderer.h"
#include "engine/ui/MenuItem.h"

#include <algorithm>
#include <gtest/gtest.h>

using engine::Director;
using engine::Point;

namespace {

// A resized window: the running scene keeps its layout, scaled to fit and centred; the next scene lays
// out for the new size. Either way every button stays inside the window and a click on it lands on it.
class WindowResizeTest : public GameFixture {
protected:
    // Each visible button's corners, in surface pixels, lie inside the surface, and the pixel under the
    // button's centre leads a touch back to that centre.
    void expectButtonsInsideTheWindow(const std::string& context) {
        Director* director = Director::get();
        engine::View view = director->view();
        for (engine::MenuItem* item : findAll<engine::MenuItem>(director->currentScene())) {
            if (!item->isVisible()) {
                continue;
            }
            engine::Size size = item->getContentSize();
            for (Point corner : {Point(0, 0), Point(size.width, size.height)}) {
                Point world = item->toWorld(corner);
                float x = view.left + world.x * view.scale;
                float y = view.bottom + world.y * view.scale;
                EXPECT_GE(x, -0.5f) << context << ": " << item->className();
                EXPECT_LE(x, director->surfaceWidth() + 0.5f) << context;
                EXPECT_GE(y, -0.5f) << context;
                EXPECT_LE(y, director->surfaceHeight() + 0.5f) << context;
            }
            Point centre = item->toWorld(Point(size.width / 2, size.height / 2));
            Point pixel(view.left + centre.x * view.scale,
                        director->surfaceHeight() - (view.bottom + centre.y * view.scale));
            Point back = director->pixelsToDesign(pixel.x, pixel.y);
            EXPECT_NEAR(back.x, centre.x, 0.01) << context;
            EXPECT_NEAR(back.y, centre.y, 0.01) << context;
        }
    }
    engine::Color4 pixel(int x, int y) {
        engine::SdlRenderer& target = driver->renderer();
        Director::get()->setRenderer(&target);
        Director::get()->drawScene();
        Director::get()->setRenderer(nullptr);
        std::vector<std::uint8_t> rgba = target.readPixels();
        std::size_t at = (static_cast<std::size_t>(y) * target.width() + x) * 4;
        return {rgba[at], rgba[at + 1], rgba[at + 2], rgba[at + 3]};
    }
    static bool isBar(engine::Color4 c) { return c.r == 0 && c.g == 0 && c.b == 0; }
};

} // namespace

TEST_F(WindowResizeTest, TheRunningLevelKeepsItsLayoutScaledToFitAndTheNextLaysOutAnew) {
    const struct {
        int width;
        int height;
        float scale;
        float left;
        float bottom;
    } cases[] = {
        {900, 640, 900.0f / 1340, 0, 105}, // narrower: bars above and below
        {2000, 640, 1, 330, 0},            // wider: bars left and right
        {1340, 1000, 1, 0, 180},           // taller
        {670, 320, 0.5f, 0, 0},            // the same shape, smaller
        {500, 640, 500.0f / 1340, 0, 201}, // narrower than any layout the game makes
    };
    for (const auto& c : cases) {
        std::string context = std::to_string(c.width) + "x" + std::to_string(c.height);
        launch(1);
        GameScene* running = level();
        ASSERT_NE(running, nullptr);
        driver->resize(c.width, c.height);
        driver->frames(1);
        Director* director = Director::get();
        EXPECT_EQ(director->visibleSize(), engine::Size(1340, 640)) << context;
        EXPECT_NEAR(director->view().scale, c.scale, 0.001) << context;
        EXPECT_NEAR(director->view().left, c.left, 0.5) << context;
        EXPECT_NEAR(director->view().bottom, c.bottom, 0.5) << context;
        expectButtonsInsideTheWindow(context + ", running level");
        // The bars are bare; the scene shows between them.
        EXPECT_EQ(isBar(pixel(c.width / 2, 1)), c.bottom > 0) << context;
        EXPECT_EQ(isBar(pixel(1, c.height / 2)), c.left > 0) << context;
        EXPECT_FALSE(isBar(pixel(c.width / 2, c.height / 2))) << context;

        running->restart();
        driver->frames(2);
        // As wide as the window's shape, but never narrower than 4:3.
        float fitted = std::max(c.width * 640.0f / c.height, 640.0f * 4 / 3);
        EXPECT_NEAR(director->currentScene()->getContentSize().width, fitted, 0.01) << context;
        EXPECT_NEAR(director->view().scale, std::min(c.height / 640.0f, c.width / fitted), 0.001) << context;
        EXPECT_EQ(director->view().left, 0) << context;
        expectButtonsInsideTheWindow(context + ", next scene");
        stop();
    }
}
