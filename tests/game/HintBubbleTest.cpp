/*
 * Checks where the message bubble lies and how large it is on levels 1 to 24. For each entry of
 * the table the level is launched and brought to show a message, and the screen box of the bubble
 * is compared with the centres of the things its hints name and of the panel's buttons; this runs
 * on two surface sizes. A last test measures the hint texts against the bubble in both directions,
 * too small and too large.
 */
#include "GameConfig.h"
#include "GameFixture.h"
#include "NodeSearch.h"
#include "PanelLayer.h"
#include "Utils.h"
#include "engine/base/RefPtr.h"
#include "engine/render/Label.h"
#include "engine/ui/MenuItem.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using engine::Point;
using engine::Rect;

namespace {

// What each level's hints (and level 1's greeting) point the player at: frame names, label texts, or
// frame-name prefixes ending in '*' for actors that change frames. The panel's own buttons are checked on
// every level besides.
struct NamedThings {
    int level;
    // An empty list, as for level 11, leaves just the panel's buttons to check.
    std::vector<std::string> names;
};

const NamedThings Levels[] = {
    {1, {"word_01.png", "word_02.png", "word_03.png", "button.png", "computer.png"}},
    {2, {"button_01.png", "button_03.png", "100"}},
    {3, {"tanks-no-hero.png", "hero-car.png"}},
    {4, {"button.png", "click_me_01.png"}},
    {5, {"hero_fly_*"}},
    {6, {"botton.png", "apple.png", "hero-01.png"}},
    {7, {"car.png", "mine.png"}},
    {8, {"no.png", "cliff.png"}},
    {9, {"tap.png", "people.png"}},
    {10, {"hero.png", "bad.png", "love03.png"}},
    {11, {}},
    {12, {"cloud.png", "ghost_*"}},
    {13, {"dog_*", "man_*"}},
    {14, {"Boating_Win.png", "Boating_Boating.png"}},
    {15, {"sun.png", "moon.png"}},
    {16, {"title.png", "input_box.png", "pass.png", "enter.png", "button_*"}},
    {17, {"bubbleNormal.png", "bomb-0.png"}},
    {18, {"man_*", "up.png", "down.png", "left.png", "right.png"}},
    {19, {"gun.png", "hero-*"}},
    {20, {"sun.png", "hour_hand.png", "word_01.png", "word_02.png", "1", "5", "9", "4", "8", "ok", "-"}},
    {21, {"man_Work_*", "knife.png"}},
    {22, {"stone.png", "stop.png"}},
    {23,
     {"FingerGuess_shear.png", "FingerGuess_stone.png", "FingerGuess_cloth.png", "FingerGuess_ensure.png"}},
    {24, {"ladder.png", "Master_*"}},
};

constexpr Point HintButton{315, 590};

class HintBubbleTest : public GameFixture {
protected:
    // The level with a message on screen: the first hint, bought at once, or on level 1 the greeting,
    // which appears as the caption completes.
    engine::Sprite* bubbleOf(int tag) {
        launch(tag);
        // Level 1 is given 3.5 s for its greeting to come by itself; the others need a tap on the
        // hint button, unless a message is already up.
        driver->wait(tag == 1 ? 3.5 : 0.5);
        if (!level()->getPanelLayer()->isShowingMessage()) {
            // The data directory lives across the levels: pay each hint afresh.
            GameConfig::shareConfig()->addScore(20);
            driver->tap(HintButton);
        }
        driver->wait(1.1);
        auto frames = spritesShowing(level()->getPanelLayer(), "tip-2.png");
        // Gives nullptr unless exactly one bubble sprite is found, so a missing or doubled bubble
        // is reported by the caller.
        return frames.size() == 1 ? frames.front() : nullptr;
    }

    // The parameter hides the fixture's level(), hence this->level() for the running scene.
    void expectNothingNamedHidden(const NamedThings& level, const std::string& surface) {
        engine::Sprite* bubble = bubbleOf(level.level);
        if (!bubble) {
            // Records the failure and closes the game instead of asserting, so the loop over the
            // levels goes on with the next one.
            ADD_FAILURE() << "level " << level.level << " shows no message";
            stop();
            return;
        }
        Rect box = screenBox(bubble);
        for (const std::string& name : level.names) {
            // Nodes that share the bubble's parent are left out, because the message's own parts
            // would otherwise count as hidden by it.
            auto shown = findAll<engine::Node>(this->level(), [&](engine::Node* node) {
                return node->isVisible() && matches(shownBy(node), name) &&
                       node->getParent() != bubble->getParent();
            });
            // Without this a name that matches nothing would pass unnoticed, as the loop below
            // would have no node to test.
            EXPECT_FALSE(shown.empty()) << "level " << level.level << " shows no " << name;
            for (engine::Node* node : shown) {
                Point centre = centreOf(node);
                // The centre decides: a bubble may overlap the edge of a thing as long as its
                // middle stays clear.
                EXPECT_FALSE(box.contains(centre))
                    << surface << ", level " << level.level << ": the bubble hides " << name << " at ("
                    << centre.x << ", " << centre.y << ")";
            }
        }
        for (engine::MenuItem* item : findAll<engine::MenuItem>(this->level()->getPanelLayer())) {
            Point centre = centreOf(item);
            EXPECT_FALSE(box.contains(centre))
                << surface << ", level " << level.level << ": the bubble hides a panel button at ("
                << centre.x << ", " << centre.y << ")";
        }
        stop();
    }
};

} // namespace

TEST_F(HintBubbleTest, NoLevelsBubbleHidesWhatItsHintsName) {
    for (const NamedThings& level : Levels) {
        expectNothingNamedHidden(level, "1340 x 640");
    }
}

TEST_F(HintBubbleTest, NorOnTheWidestPhones) {
    surfaceWidth = 2560;
    surfaceHeight = 1080;
    for (const NamedThings& level : Levels) {
        expectNothingNamedHidden(level, "2560 x 1080");
    }
}

TEST_F(HintBubbleTest, TheBubbleHoldsEveryHintWithLittleToSpare) {
    constexpr float Rim = 8;
    constexpr float Spare = 60;
    // The most a message carries: three lines of ten characters.
    engine::RefPtr<engine::Label> largest(
        engine::Label::create("一二三四五六七八九十\n一\n一", "fzktjt.ttf", 32));
    for (const NamedThings& level : Levels) {
        launch(level.level);
        std::vector<std::string> texts = this->level()->getMessages();
        // One message is enough to measure the bubble of a level; the level's other hints are then
        // held against that same box.
        this->level()->getPanelLayer()->showMessage(texts.front().c_str());
        driver->frames(1);
        Rect box = screenBox(spritesShowing(this->level()->getPanelLayer(), "tip-2.png").front());
        for (const std::string& text : texts) {
            engine::RefPtr<engine::Label> label(engine::Label::create(text, "fzktjt.ttf", 32));
            // The rim counts on both sides: a text 300 points wide needs a bubble of at least 316.
            EXPECT_LE(label->getContentSize().width, box.size.width - 2 * Rim) << text;
            EXPECT_LE(label->getContentSize().height, box.size.height - 2 * Rim) << text;
        }
        // The upper bound is the largest possible message plus 60 points, whatever the level's own
        // hints need.
        EXPECT_LE(box.size.width, largest->getContentSize().width + Spare) << "level " << level.level;
        EXPECT_LE(box.size.height, largest->getContentSize().height + Spare) << "level " << level.level;
        stop();
    }
}
