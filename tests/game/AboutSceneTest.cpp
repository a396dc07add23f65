/*
 * Each test launches the game, taps through to the about screen and plays touches at fixed screen
 * points through the driver. The picture's scroll is then read back as the y of its top edge,
 * which grows as the picture moves up: it starts at 540 and comes to rest at the picture's height.
 * The remaining tests count played sounds, leave the screen, and switch the language across
 * restarts. Where a test launches again, it calls stop() first.
 */
#include "AboutScene.h"

#include "GameFixture.h"
#include "MainScene.h"
#include "NodeSearch.h"
#include "engine/base/Language.h"
#include "engine/platform/SettingsStore.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>

using engine::Point;

namespace {

class AboutSceneTest : public GameFixture {
protected:
    static constexpr Point Information{1175, 50};
    static constexpr float ScreenTop = 640;

    // Launches the game and taps the information button at the given point. The result is null if
    // that did not lead to the about screen, so callers assert on it before they use top() or
    // about().
    AboutScene* open() {
        launch();
        driver->tap(Information);
        return running<AboutScene>();
    }
    // Looks the scene up afresh on each call, so it stays right after the language switch has
    // rebuilt the screen and a pointer kept from open() would be stale.
    AboutScene* about() const { return running<AboutScene>(); }
    // Where the picture's top edge stands.
    float top() const { return about()->getInfoSprite()->getPositionY(); }
    // The picture's bottom lies at top() minus this height, so a top() equal to it means that the
    // bottom is at y = 0.
    float pictureHeight() const { return about()->getInfoSprite()->getContentSize().height; }
    int effects(const std::string& file) const {
        auto played = effectsPlayed();
        return static_cast<int>(std::count(played.begin(), played.end(), file));
    }
    // One stroke: press, one move of dy (positive: the finger goes up), release.
    void stroke(float dy) {
        driver->press({600, 300});
        driver->move({600, 300 + dy});
        driver->release({600, 300 + dy});
    }
};

} // namespace

TEST_F(AboutSceneTest, LeftAloneThePictureScrollsUntilItsBottomRestsOnTheScreenBottom) {
    ASSERT_NE(open(), nullptr);
    EXPECT_FLOAT_EQ(top(), 540);
    // The picture holds still for at least the first 0.7 seconds. By 15.9 seconds in all, the
    // scroll must have ended.
    driver->wait(0.7);
    EXPECT_FLOAT_EQ(top(), 540);
    driver->wait(15.2);
    EXPECT_FLOAT_EQ(top(), pictureHeight());
    driver->wait(5);
    EXPECT_FLOAT_EQ(top(), pictureHeight());
    EXPECT_EQ(effects("touchmove.mp3"), 0);
}

TEST_F(AboutSceneTest, DraggingDownAtTheStartDoesNothingAndDraggingUpMovesItUp) {
    ASSERT_NE(open(), nullptr);
    // The top edge at 540 is already below the screen top at 640, so a downward step is refused.
    // The upward one is taken whole: 540 + 120 = 660.
    stroke(-50);
    EXPECT_FLOAT_EQ(top(), 540);
    stroke(120);
    EXPECT_FLOAT_EQ(top(), 660);
}

TEST_F(AboutSceneTest, ADragStopsTheAutomaticScrollForGood) {
    ASSERT_NE(open(), nullptr);
    driver->wait(3);
    driver->press({600, 300});
    // Read after the press and before the move, so that the difference of 10 below is the drag's
    // alone and not the scroll's.
    float before = top();
    EXPECT_GT(before, 540);
    driver->move({600, 310});
    driver->release({600, 310});
    float after = top();
    EXPECT_FLOAT_EQ(after, before + 10);
    // Longer than the whole automatic scroll takes, so a scroll that resumed would show.
    driver->wait(20);
    EXPECT_FLOAT_EQ(top(), after);
}

TEST_F(AboutSceneTest, LimitsAreTestedBeforeEachStepSoAFastStrokeMayOvershootOnce) {
    ASSERT_NE(open(), nullptr);
    float h = pictureHeight();
    // Up: steps are taken while the top edge is below h, and the last one is not cut short.
    float expected = 540;
    // With a picture 1200 high the top goes 540, 1040, 1540: the step from 1040 is allowed because
    // 1040 is below 1200, and it is taken in full although it passes the limit.
    while (expected < h) {
        stroke(500);
        expected += 500;
        ASSERT_FLOAT_EQ(top(), expected);
    }
    // Now the top edge is at or above the limit, so the same stroke must change nothing.
    stroke(500);
    EXPECT_FLOAT_EQ(top(), expected);
    // Down: steps are taken while the top edge is above the screen top.
    while (expected > ScreenTop) {
        // From 1540 the top goes to 840 and then 140, because 840 is still above 640. At 140 the
        // next downward stroke is refused.
        stroke(-700);
        expected -= 700;
        ASSERT_FLOAT_EQ(top(), expected);
    }
    stroke(-700);
    EXPECT_FLOAT_EQ(top(), expected);
}

TEST_F(AboutSceneTest, AfterTheFirstDragEveryTouchEndsWithTheSwipeSound) {
    ASSERT_NE(open(), nullptr);
    // A tap before any drag is silent. Once a stroke has moved the picture, even a tap without a
    // move plays the sound.
    driver->tap({600, 300});
    EXPECT_EQ(effects("touchmove.mp3"), 0);
    stroke(30);
    EXPECT_EQ(effects("touchmove.mp3"), 1);
    driver->tap({600, 300});
    EXPECT_EQ(effects("touchmove.mp3"), 2);
}

TEST_F(AboutSceneTest, TheBackButtonAndTheBackKeyReturnToTheStartScreenWithAClick) {
    for (bool useKey : {false, true}) {
        ASSERT_NE(open(), nullptr);
        if (useKey) {
            driver->backKey();
        } else {
            driver->tap({70, 50});
        }
        driver->frames(1);
        EXPECT_NE(running<MainScene>(), nullptr) << useKey;
        // Both passes expect 2 and not 2 then 4, so the played effects must start from nothing
        // with each launch.
        EXPECT_EQ(effects("common_click.mp3"), 2) << useKey; // the information button's and the back's
        stop();
    }
}

// The switch names the language it turns to; the choice holds on the rebuilt screen and at the next start.
TEST_F(AboutSceneTest, TheLanguageSwitchTurnsTheGameAndIsKeptForTheNextStart) {
    constexpr Point Switch{1245, 590};
    // Finds the switch by its text, in either language, and searches the current scene at each
    // call, because the tap replaces the labels. With no such label it gives "(none)", which shows
    // up plainly in a failed comparison.
    auto switchText = [this] {
        engine::Label* label = findFirst<engine::Label>(about(), [](engine::Label* shown) {
            return shown->getString() == "English" || shown->getString() == "中文";
        });
        return label ? label->getString() : std::string("(none)");
    };
    ASSERT_NE(open(), nullptr);
    EXPECT_EQ(switchText(), "English");
    driver->tap(Switch);
    ASSERT_NE(about(), nullptr);
    EXPECT_TRUE(engine::Language::isEnglish());
    EXPECT_EQ(switchText(), "中文");
    EXPECT_EQ(engine::Director::get()->settings().getString("key_language", ""), "en");

    stop();
    ASSERT_NE(open(), nullptr);
    EXPECT_TRUE(engine::Language::isEnglish()) << "the choice outlives the process";
    driver->tap(Switch);
    EXPECT_FALSE(engine::Language::isEnglish());
    EXPECT_EQ(switchText(), "English");
}

TEST_F(AboutSceneTest, ALanguageAskedForAtLaunchWinsOverTheChoiceWithoutReplacingIt) {
    ASSERT_NE(open(), nullptr);
    driver->tap({1245, 590});
    stop();
    // Has to be set before launch(), which starts the game in that language. The stored key must
    // still read "en" afterwards: the request holds for this run only.
    language = engine::Language::Code::Chinese;
    launch();
    EXPECT_FALSE(engine::Language::isEnglish());
    EXPECT_EQ(engine::Director::get()->settings().getString("key_language", ""), "en");
}
