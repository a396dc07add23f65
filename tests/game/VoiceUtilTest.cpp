/*
 * Checks how the mute and skip flags in GameConfig change what VoiceUtil passes to the audio
 * engine, and that id 0 stands for no effect. Where a flag is used, it is set after launch and
 * cleared again before the last expectation, which shows that sound comes back.
 */
#include "VoiceUtil.h"

#include "GameConfig.h"
#include "GameFixture.h"
#include "engine/audio/AudioEngine.h"

#include <gtest/gtest.h>

namespace {
class VoiceUtilTest : public GameFixture {};
} // namespace

TEST_F(VoiceUtilTest, MutedEffectsPlayNothingAndMusicStartsPaused) {
    launch(0);
    GameConfig::shareConfig()->setIsMute4Effect(true);
    EXPECT_EQ(VoiceUtil::playEffect("common_click.mp3", false), 0u);
    VoiceUtil::playBackgroundMusic("entireBG.mp3", true);
    EXPECT_FALSE(audio().isMusicPlaying());
    // The file is already current while paused, so resuming is enough to start it.
    EXPECT_EQ(audio().currentMusic(), "entireBG.mp3");
    GameConfig::shareConfig()->setIsMute4Effect(false);
    VoiceUtil::resumeBackgroundMusic();
    EXPECT_TRUE(audio().isMusicPlaying());
}

TEST_F(VoiceUtilTest, AfterASkipEffectsAreSilentButMusicIsNot) {
    launch(0);
    GameConfig::shareConfig()->setIsPass(true);
    EXPECT_EQ(VoiceUtil::playEffect("common_click.mp3", false), 0u);
    VoiceUtil::playBackgroundMusic("entireBG.mp3", true);
    EXPECT_TRUE(audio().isMusicPlaying());
    GameConfig::shareConfig()->setIsPass(false);
    EXPECT_GT(VoiceUtil::playEffect("common_click.mp3", false), 0u);
}

TEST_F(VoiceUtilTest, ZeroIdsAreNeverTouched) {
    launch(0);
    unsigned id = VoiceUtil::playEffect("common_click.mp3", true);
    ASSERT_GT(id, 0u);
    // Zero is what a silenced playEffect returns, so it must not reach the live effect.
    VoiceUtil::pauseEffect(0);
    VoiceUtil::stopEffect(0);
    EXPECT_TRUE(audio().isEffectLive(id));
    EXPECT_FALSE(audio().isEffectPaused(id));
}
