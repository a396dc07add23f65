/*
 * Checks that the start screen moves while it waits and that the play button's pulse does not
 * change where it can be tapped. Motion is measured by counting changed pixels between two
 * screenshots taken a moment apart. The touch box is probed with taps just inside and just outside
 * the button's edge, at chosen moments of the pulse.
 */
#include "GameFixture.h"
#include "LevelSelectorScene.h"
#include "MainScene.h"
#include "NodeSearch.h"
#include "Shot.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"

#include <gtest/gtest.h>
#include <string>

using engine::Point;

namespace {

class StartScreenMotionTest : public GameFixture {
protected:
    static constexpr int MenuTag = 1;

    engine::MenuItem* playItem() const {
        engine::Node* menu = running<MainScene>()->childWithTag(MenuTag);
        // The play button is taken to be the menu's first child, so adding an item ahead of it
        // would change what is measured.
        return menu ? dynamic_cast<engine::MenuItem*>(menu->getChildren().front().get()) : nullptr;
    }
    std::unique_ptr<Shot> shoot(const std::string& name) {
        std::string path = driver->dataDir() + "/" + name + ".png";
        EXPECT_TRUE(driver->screenshot(path));
        return std::make_unique<Shot>(path);
    }
    // Pixels that differ between the two shots inside the box (design points, one point a pixel).
    static int changedPixels(const Shot& a, const Shot& b, int left, int bottom, int width, int height) {
        int changed = 0;
        for (int x = left; x < left + width; ++x) {
            for (int y = bottom; y < bottom + height; ++y) {
                Rgb p = a.at(x, y);
                Rgb q = b.at(x, y);
                // A pixel counts once when its three channel differences add up to more than 30:
                // 12 + 10 + 9 counts, 10 + 10 + 10 does not. This keeps slight shading noise out
                // of the total.
                changed += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 30;
            }
        }
        return changed;
    }
};

} // namespace

TEST_F(StartScreenMotionTest, TheMascotAndThePlayButtonMoveWhileTheScreenWaits) {
    launch();
    driver->wait(1);
    auto first = shoot("first");
    driver->wait(0.8);
    auto later = shoot("later");
    // The mascot stands at the left, its feet near (250, 114); the play button sits at (670, 290).
    EXPECT_GT(changedPixels(*first, *later, 120, 110, 260, 300), 500) << "mascot";
    // The box reaches 100 points to each side of the button's centre; 500 of its 40000 pixels have
    // to change.
    EXPECT_GT(changedPixels(*first, *later, 570, 190, 200, 200), 500) << "play button";
}

TEST_F(StartScreenMotionTest, ThePlayButtonsTouchBoxKeepsItsSizeWhileItPulses) {
    struct Case {
        double after; // seconds after the start: 0.9 is the pulse's largest, 1.8 back to its rest size
        float fromEdge;
        bool opensTheList;
    };
    // A touch box that grew with the pulse would let the tap 4 points outside open the list at 0.9
    // seconds. The same taps at rest size show that the edge itself is where the test expects it.
    const Case cases[] = {{0.9, -4, true}, {0.9, 4, false}, {1.8, -4, true}, {1.8, 4, false}};
    for (const Case& c : cases) {
        launch();
        driver->wait(c.after);
        engine::MenuItem* play = playItem();
        ASSERT_NE(play, nullptr);
        // The edge is half the content width from the centre: a width of 200 at x 670 puts it at
        // 770, and the taps at 766 and 774.
        Point right{play->getPositionX() + play->getContentSize().width / 2 + c.fromEdge,
                    play->getPositionY()};
        driver->tap(right);
        driver->frames(2);
        EXPECT_EQ(running<LevelSelectorScene>() != nullptr, c.opensTheList)
            << "after " << c.after << " s, " << c.fromEdge << " from the edge";
        stop();
    }
}
