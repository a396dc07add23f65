/*
 * Launches the levels in the table one by one and fails wherever something the player must touch
 * overlaps a button of the panel. Each test picks a surface size and walks the whole table, while
 * the fixture's helper handles one level: it launches it, gathers the panel's buttons, gathers the
 * visible objects by frame name and by menu item, compares every pair of boxes and stops the game.
 * The surface size lives in fixture fields, so a test that wants another size sets them before its
 * first launch.
 */
#include "GameFixture.h"
#include "NodeSearch.h"
#include "PanelLayer.h"
#include "engine/ui/MenuItem.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using engine::Rect;

namespace {

// What each level asks the player to touch, drag or rub, by frame name ('*' for actors that change
// frames). The level's own menu items (bubbles, keys, the sun of level 20) count besides.
struct Touchables {
    int level;
    std::vector<std::string> names;
};

// Both tests cover just the levels listed here. Level 20 has no names, so its check rests on its
// menu items alone.
const Touchables Levels[] = {
    {1, {"button.png"}},
    {2, {"button_01.png", "button_03.png"}},
    {3, {"hero-car.png", "tanks-no-hero.png"}},
    {4, {"click_me_*", "button.png"}},
    {5, {"hero_fly_*"}},
    {6, {"botton.png", "rope.png"}},
    {7, {"car.png", "mine.png"}},
    {8, {"no.png", "no danger.png", "rise*"}},
    {9, {"tap.png", "people.png"}},
    {10, {"hero.png", "bad.png", "love03.png"}},
    {11, {"car_0.png"}},
    {12, {"cloud.png", "ghost_*", "man_hand_*"}},
    {13, {"sign_7.png"}},
    {14, {"Boating_Master_*", "Boating_Boating.png", "Boating_Win.png"}},
    {15, {"sun.png"}},
    {16, {"pass.png", "help.png", "enter.png", "button_*"}},
    {17, {"bomb-0.png"}},
    {18, {"up.png", "down.png", "left.png", "right.png"}},
    {19, {"gun.png", "bulletMenu.png"}},
    {20, {}},
    {21, {"Master_Normal.png"}},
    {22, {"exhaust-*", "stone.png"}},
    {23,
     {"FingerGuess_shear.png", "FingerGuess_stone.png", "FingerGuess_cloth.png", "FingerGuess_ensure.png",
      "FingerGuess_BIG_*"}},
    {24, {"ladder.png", "Master_*"}},
};

// A node whose own flag is visible still counts as hidden when any ancestor is hidden, so the walk
// goes up to the root.
bool shownOnScreen(engine::Node* node) {
    for (engine::Node* at = node; at; at = at->getParent()) {
        if (!at->isVisible()) {
            return false;
        }
    }
    return true;
}

// The panel counts as inside itself. Without this test the panel's buttons would be gathered as
// objects and found to meet themselves.
bool insidePanel(engine::Node* node, engine::Node* panel) {
    for (engine::Node* at = node; at; at = at->getParent()) {
        if (at == panel) {
            return true;
        }
    }
    return false;
}

// A panel button swallows every touch that begins on it, so a touch meant for an object that reaches
// under one is taken by the button: neither where the object answers nor where it is drawn may meet one.
class PanelClearanceTest : public GameFixture {
protected:
    // `surface` only labels the failures; it does not set the size, so it has to be kept in step
    // with the fixture's fields by hand.
    void expectClearOfThePanel(const Touchables& touchables, const std::string& surface) {
        launch(touchables.level);
        PanelLayer* panel = level()->getPanelLayer();
        std::vector<engine::MenuItem*> buttons = findAll<engine::MenuItem>(panel);
        // With an empty list the comparison below would pass without checking anything, so the
        // exact count is required first.
        ASSERT_EQ(buttons.size(), 4u);
        std::vector<engine::Node*> objects;
        for (const std::string& name : touchables.names) {
            auto shown = findAll<engine::Node>(level(), [&](engine::Node* node) {
                return shownOnScreen(node) && matches(shownBy(node), name) && !insidePanel(node, panel);
            });
            // A name that finds nothing is a failure, otherwise a renamed frame would silently
            // drop out of the check. The remaining names are still tried.
            EXPECT_FALSE(shown.empty()) << "level " << touchables.level << " shows no " << name;
            objects.insert(objects.end(), shown.begin(), shown.end());
        }
        // An item already found by name may be added a second time, which only repeats its
        // comparison.
        for (engine::MenuItem* item : findAll<engine::MenuItem>(level(), [&](engine::MenuItem* item) {
                 return shownOnScreen(item) && !insidePanel(item, panel);
             })) {
            objects.push_back(item);
        }
        for (engine::Node* object : objects) {
            for (engine::MenuItem* button : buttons) {
                Rect reach = worldBox(button);
                EXPECT_FALSE(worldBox(object).intersects(reach) || screenBox(object).intersects(reach))
                    << surface << ", level " << touchables.level << ": " << shownBy(object) << " at ("
                    << object->getPosition().x << ", " << object->getPosition().y
                    << ") meets the panel button at (" << button->getPosition().x << ", "
                    << button->getPosition().y << ")";
            }
        }
        stop();
    }
};

} // namespace

TEST_F(PanelClearanceTest, NoTouchableObjectMeetsAPanelButton) {
    for (const Touchables& touchables : Levels) {
        expectClearOfThePanel(touchables, "1340 x 640");
    }
}

TEST_F(PanelClearanceTest, NorOnTheWidestPhones) {
    surfaceWidth = 2560;
    surfaceHeight = 1080;
    for (const Touchables& touchables : Levels) {
        expectClearOfThePanel(touchables, "2560 x 1080");
    }
}
