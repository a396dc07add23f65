/*
 * Drives the start screen with taps and keys, then reads the outcome from the log of audio calls,
 * the messages sent to the host, the stored settings and the Director. Tests that care about what
 * outlasts a run, or that need a fresh start for each case, pair launch with stop and launch
 * again. The counting helpers turn the logs into totals, so a test can tell a sound or message
 * that happened once from one that was repeated.
 */
#include "MainScene.h"

#include "AboutScene.h"
#include "GameConfig.h"
#include "GameFixture.h"
#include "LevelSelectorScene.h"
#include "NodeSearch.h"
#include "engine/platform/SettingsStore.h"
#include "engine/ui/MenuItem.h"

#include <algorithm>
#include <gtest/gtest.h>

using engine::Director;
using engine::Point;

namespace {

class MainSceneTest : public GameFixture {
protected:
    static constexpr Point Play{670, 290};
    static constexpr Point Information{1175, 50};
    static constexpr Point Feedback{1070, 50};
    static constexpr Point SoundSwitch{1280, 50};

    // Takes the first toggle found in the whole layer, so another toggle placed ahead of it in the
    // tree would be picked instead.
    engine::ToggleItem* soundSwitch() const { return findFirst<engine::ToggleItem>(runningLayer()); }
    int musicPlays() const {
        // Counts the Play calls in the log, because a restart of the same track would leave
        // currentMusic unchanged.
        return static_cast<int>(
            std::count_if(audio().calls().begin(), audio().calls().end(), [](const auto& call) {
                return call.channel == engine::AudioEvent::Channel::Music &&
                       call.op == engine::AudioEvent::Op::Play;
            }));
    }
    int messagesWith(const std::string& func) const {
        return static_cast<int>(
            std::count_if(host->messages().begin(), host->messages().end(), [&](const auto& m) {
                // The closing quote is part of the search, so a longer name with the same
                // beginning is not counted. The match also depends on there being no space after
                // the colon.
                return m.find("\"func\":\"" + func + "\"") != std::string::npos;
            }));
    }
    int clicks() const {
        // Held in a local so that begin and end below belong to the same container.
        auto played = effectsPlayed();
        return static_cast<int>(std::count(played.begin(), played.end(), "common_click.mp3"));
    }
};

} // namespace

TEST_F(MainSceneTest, OpensWithTheMainTrackAndAsksForOfferWallPoints) {
    launch();
    ASSERT_NE(running<MainScene>(), nullptr);
    EXPECT_TRUE(audio().isMusicPlaying());
    EXPECT_EQ(audio().currentMusic(), "entireBG.mp3");
    EXPECT_EQ(messagesWith("checkAdWallScore"), 1);
    EXPECT_EQ(soundSwitch()->getSelectedIndex(), 0);
    EXPECT_EQ(spritesShowing(runningLayer(), "music.png").size(), 1u);
}

TEST_F(MainSceneTest, BuiltWithSoundOffItShowsTheMarkAndStartsTheTrackPaused) {
    launch();
    // The switch is turned off in one run and looked at in the next, so the choice has to survive
    // the stop in between.
    driver->tap(SoundSwitch);
    stop();
    launch();
    ASSERT_NE(running<MainScene>(), nullptr);
    engine::ToggleItem* toggle = soundSwitch();
    EXPECT_EQ(toggle->getSelectedIndex(), 1);
    auto* mark = dynamic_cast<engine::SpriteItem*>(toggle->selectedItem());
    ASSERT_NE(mark, nullptr);
    EXPECT_EQ(mark->normalSprite()->frameName(), "close-music.png");
    // The track is current even with sound off, only paused.
    EXPECT_EQ(audio().currentMusic(), "entireBG.mp3");
    EXPECT_TRUE(audio().isMusicPaused());
}

TEST_F(MainSceneTest, ComingBackFromTheLevelListOrInformationDoesNotRestartTheTrack) {
    launch();
    for (Point button : {Play, Information}) {
        driver->tap(button);
        ASSERT_EQ(running<MainScene>(), nullptr);
        driver->backKey();
        driver->frames(1);
        ASSERT_NE(running<MainScene>(), nullptr);
    }
    // The single play is the one from the launch; two trips away and back have added none.
    EXPECT_EQ(musicPlays(), 1);
    EXPECT_TRUE(audio().isMusicPlaying());
}

TEST_F(MainSceneTest, TheSwitchClicksOnlyWhenSoundComesBackOn) {
    launch();
    driver->tap(SoundSwitch);
    GameConfig* config = GameConfig::shareConfig();
    EXPECT_TRUE(config->getIsMute4Effect());
    EXPECT_TRUE(config->getIsMute4BackgroundMusic());
    // The default is the opposite of the expected value, so a key that was never stored fails the
    // check. The read of key_b_background_music further down uses true for the same reason.
    EXPECT_TRUE(driver->settings().getBool("key_b_effect", false));
    EXPECT_TRUE(audio().isMusicPaused());
    EXPECT_EQ(clicks(), 0);

    // Turning sound on also undoes a pause left behind by a dialog.
    Director::get()->pause();
    config->setIsPause(true);
    driver->tap(SoundSwitch);
    EXPECT_FALSE(config->getIsMute4Effect());
    EXPECT_FALSE(driver->settings().getBool("key_b_background_music", true));
    EXPECT_FALSE(Director::get()->isPaused());
    EXPECT_FALSE(config->getIsPause());
    EXPECT_TRUE(audio().isMusicPlaying());
    // The total covers both taps: none for turning sound off, one for turning it on.
    EXPECT_EQ(clicks(), 1);
}

TEST_F(MainSceneTest, FeedbackSendsOneMessagePerTapAndStays) {
    launch();
    driver->tap(Feedback);
    driver->tap(Feedback);
    EXPECT_EQ(messagesWith("feedback"), 2);
    // Compares the complete message, spacing included, where messagesWith looks at the func field
    // alone.
    EXPECT_NE(std::find(host->messages().begin(), host->messages().end(),
                        "{\"group\":\"about\", \"func\":\"feedback\", \"attr\":{}}"),
              host->messages().end());
    EXPECT_EQ(clicks(), 2);
    driver->frames(1);
    EXPECT_NE(running<MainScene>(), nullptr);
}

TEST_F(MainSceneTest, PlayAndInformationLeadToTheirScreensWithAClick) {
    struct Case {
        Point button;
        std::function<bool(engine::Node*)> isTarget;
    };
    const Case cases[] = {
        {Play, [](engine::Node* n) { return dynamic_cast<LevelSelectorScene*>(n) != nullptr; }},
        {Information, [](engine::Node* n) { return dynamic_cast<AboutScene*>(n) != nullptr; }},
    };
    for (const Case& c : cases) {
        // Each case gets its own game, so one click is the right count for both.
        launch();
        driver->tap(c.button);
        EXPECT_TRUE(c.isTarget(runningLayer()));
        EXPECT_EQ(clicks(), 1);
        stop();
    }
}

TEST_F(MainSceneTest, TheBackKeyQuitsAndTheMenuKeyDoesNothing) {
    launch();
    // The menu key goes first, because the back key ends the game.
    driver->menuKey();
    EXPECT_FALSE(Director::get()->hasEnded());
    EXPECT_NE(running<MainScene>(), nullptr);
    driver->backKey();
    EXPECT_TRUE(Director::get()->hasEnded());
}
