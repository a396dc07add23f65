#include "AboutScene.h"
#include "GameFixture.h"
#include "GameScrollView.h"
#include "HostCalls.h"
#include "LevelControler.h"
#include "LevelSelectorScene.h"
#include "NodeSearch.h"
#include "Shot.h"
#include "engine/render/Label.h"
#include "engine/ui/MenuItem.h"

#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

using engine::Director;
using engine::Point;

namespace {

// From the narrowest layout the game allows (4:3, 853 points across) to a wide phone (21:9, 1493): no
// picture, caption or button of a screen may be cut by its left or right edge.
struct Surface {
    const char* name;
    int width;
    int height;
};

void PrintTo(const Surface& surface, std::ostream* out) {
    *out << surface.name;
}

bool shown(engine::Node* node) {
    for (; node; node = node->getParent()) {
        if (!node->isVisible()) {
            return false;
        }
    }
    return true;
}

// Left and right of the node's drawn rectangle on screen, following anchor, scale and turn.
std::pair<float, float> acrossOnScreen(engine::Node* node) {
    engine::Size size = node->getContentSize();
    float left = 1e9f, right = -1e9f;
    for (Point corner :
         {Point(0, 0), Point(size.width, 0), Point(0, size.height), Point(size.width, size.height)}) {
        float x = node->toWorld(corner).x;
        left = std::min(left, x);
        right = std::max(right, x);
    }
    return {left, right};
}

class NarrowScreenTest : public GameFixture, public ::testing::WithParamInterface<Surface> {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        surfaceWidth = GetParam().width;
        surfaceHeight = GetParam().height;
    }
    float width() const { return Director::get()->visibleSize().width; }

    // Every sprite, caption and button lies wholly on the screen or wholly off it (the pages of the level
    // list not shown), never across an edge. Pictures as wide as the screen are backgrounds.
    void expectNothingCut(const std::string& screen) {
        driver->frames(2);
        std::vector<std::string> cut;
        for (engine::Node* node : findAll<engine::Node>(runningLayer())) {
            bool content = dynamic_cast<engine::Sprite*>(node) || dynamic_cast<engine::Label*>(node) ||
                           dynamic_cast<engine::MenuItem*>(node);
            bool background = dynamic_cast<engine::Sprite*>(node) && node->getContentSize().width >= width();
            if (!content || !shown(node) || background) {
                continue;
            }
            auto [left, right] = acrossOnScreen(node);
            bool across = (left < 0 && right > 0) || (left < width() && right > width());
            if (across) {
                auto* sprite = dynamic_cast<engine::Sprite*>(node);
                auto* label = dynamic_cast<engine::Label*>(node);
                cut.push_back(sprite ? sprite->frameName() : label ? label->getString() : "a button");
            }
        }
        EXPECT_TRUE(cut.empty()) << screen << ": cut by an edge: " << ::testing::PrintToString(cut);
    }

    // Pixels of colour within a few steps of wanted in the two outermost columns on each side, between
    // the design heights low and high.
    int edgePixelsOf(Rgb wanted, float low, float high) {
        std::string path = driver->dataDir() + "/edges.png";
        EXPECT_TRUE(driver->screenshot(path));
        Shot shot(path);
        float scale = shot.height() / 640.0f;
        int count = 0;
        for (int x : {0, 1, shot.width() - 2, shot.width() - 1}) {
            for (int y = static_cast<int>(low * scale); y < static_cast<int>(high * scale); ++y) {
                Rgb p = shot.at(x, y);
                count += std::abs(p.r - wanted.r) <= 6 && std::abs(p.g - wanted.g) <= 6 &&
                         std::abs(p.b - wanted.b) <= 6;
            }
        }
        return count;
    }
};

} // namespace

TEST_P(NarrowScreenTest, NothingOnTheMenuScreensIsCutByAnEdge) {
    launch();
    expectNothingCut("start");
    Director::get()->switchTo(LevelSelectorScene::scene());
    expectNothingCut("level list");
    running<LevelSelectorScene>()->getScrollView()->setCurPage(3);
    expectNothingCut("level list, fourth page");
    running<LevelSelectorScene>()->getScrollView()->setCurPage(6);
    expectNothingCut("level list, coming soon");
    Director::get()->switchTo(AboutScene::scene());
    expectNothingCut("information");
    stop();

    launch(25);
    expectNothingCut("all passed");
    driver->tap({70, 50});
    driver->wait(1);
    expectNothingCut("all passed, share panel open");
    stop();

    launch();
    HostCalls::addMoreVersion("另一个游戏|http://g.cn/1");
    Director::get()->switchTo(LevelControler::shareControler()->getSceneByTag(25));
    expectNothingCut("all passed, another game");
}

TEST_P(NarrowScreenTest, NothingOverALevelIsCutByAnEdge) {
    launch(0);
    expectNothingCut("panel");
    driver->backKey();
    expectNothingCut("pause menu");
    driver->backKey();
    level()->gameOver(nullptr, "再来一次");
    expectNothingCut("game over");
    level()->gameWin(nullptr, "恭喜过关，好像很厉害的样子!");
    driver->wait(1.2); // its figure slides in from beyond the left edge
    expectNothingCut("won");
}

// Pictures drawn into a background: level 1's potted plant and the all-passed screen's headline words
// and mascot stand inside the middle 853 points, so no edge cuts them.
TEST_P(NarrowScreenTest, NoPictureInABackgroundIsCutByAnEdge) {
    const Rgb potOrange{0xf3, 0x9c, 0x3d}, leafGreen{0x7c, 0xc3, 0x5a}, darkLeaf{0x4f, 0x9a, 0x3c};
    launch(1);
    driver->frames(2);
    // Between the top of the leaves and the floor under the pot, in design heights.
    for (Rgb colour : {potOrange, leafGreen, darkLeaf}) {
        EXPECT_EQ(edgePixelsOf(colour, 640 - 530, 640 - 300), 0) << "level 1's plant";
    }
    stop();

    launch(25);
    driver->frames(2);
    const Rgb wordsYellow{0xff, 0xcf, 0x4a}, mascotOrange{0xf7, 0xa2, 0x3b};
    EXPECT_EQ(edgePixelsOf(wordsYellow, 640 - 280, 640 - 190), 0) << "the headline words";
    EXPECT_EQ(edgePixelsOf(mascotOrange, 640 - 520, 640 - 320), 0) << "the mascot";
}

INSTANTIATE_TEST_SUITE_P(Shapes, NarrowScreenTest,
                         ::testing::Values(Surface{"4:3", 1024, 768}, Surface{"5:3", 1280, 768},
                                           Surface{"16:9", 1366, 768}, Surface{"21:9", 2520, 1080}),
                         [](const ::testing::TestParamInfo<Surface>& info) {
                             std::string name = info.param.name;
                             std::replace(name.begin(), name.end(), ':', '_');
                             return "ratio_" + name;
                         });
