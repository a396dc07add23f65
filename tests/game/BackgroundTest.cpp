/*
 * Sends a running game to the background and back through the application's two callbacks and
 * checks which state survives. Results are read from the Director and from the shared GameConfig,
 * so every test launches a game first.
 */
#include "GameApplication.h"
#include "GameConfig.h"
#include "GameFixture.h"
#include "HostCalls.h"
#include "engine/audio/AudioEngine.h"

#include <gtest/gtest.h>

using engine::Director;

namespace {
class BackgroundTest : public GameFixture {};
} // namespace

TEST_F(BackgroundTest, ComingBackWithSoundOnResumesEverything) {
    launch(0);
    session->application().onBackground();
    EXPECT_FALSE(Director::get()->framesRunning());
    session->application().onForeground();
    EXPECT_TRUE(Director::get()->framesRunning());
    // Running frames and being paused are separate states: leaving stops the frames, while the
    // pause belongs to the menu and must not appear here.
    EXPECT_FALSE(Director::get()->isPaused());
    EXPECT_FALSE(GameConfig::shareConfig()->getIsMute4Effect());
}

TEST_F(BackgroundTest, ThePauseMenuStaysOpenAndSilentAfterComingBack) {
    launch(0);
    level()->showMenu();
    driver->frames(1);
    session->application().onBackground();
    session->application().onForeground();
    // Coming back must not lift the pause that the open menu set.
    EXPECT_TRUE(Director::get()->isPaused());
    EXPECT_TRUE(level()->getMenuIsShow());
    EXPECT_TRUE(GameConfig::shareConfig()->getIsPause());
}

TEST_F(BackgroundTest, OneSoundFlagSetMakesBothSet) {
    launch(0);
    // Only the effects flag is set; the trip to the background and back is what carries it over to
    // the music.
    HostCalls::setIsMute4Effect(1);
    EXPECT_FALSE(GameConfig::shareConfig()->getIsMute4BackgroundMusic());
    session->application().onBackground();
    session->application().onForeground();
    EXPECT_TRUE(GameConfig::shareConfig()->getIsMute4Effect());
    EXPECT_TRUE(GameConfig::shareConfig()->getIsMute4BackgroundMusic());
}

TEST_F(BackgroundTest, LeavingAfterTheStrangerDiedIsNoticed) {
    launch(0);
    session->application().onBackground();
    // The first trip is the counterexample: with the stranger's death not yet set, leaving is not
    // recorded.
    EXPECT_FALSE(GameConfig::shareConfig()->getEnterBackground());
    session->application().onForeground();
    GameConfig::shareConfig()->setStrangerDied(true);
    session->application().onBackground();
    EXPECT_TRUE(GameConfig::shareConfig()->getEnterBackground());
}
