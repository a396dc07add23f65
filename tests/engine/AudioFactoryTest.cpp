/*
 * Checks which kind of audio openAudio hands back: silent on request, the mixer when a device
 * opens, silent again when none does. SDL reads the driver name while audio starts, so
 * DriverChoice has to be set before openAudio.
 */
#include "engine/audio/AudioFactory.h"

#include "AudioTestFiles.h"
#include "engine/audio/MixerAudio.h"
#include "engine/audio/SilentAudio.h"

#include <SDL.h>
#include <cstdlib>
#include <gtest/gtest.h>

using namespace engine;

namespace {

// Puts SDL_AUDIODRIVER back the way the other audio tests expect it.
struct DriverChoice {
    explicit DriverChoice(const char* name) { setenv("SDL_AUDIODRIVER", name, 1); }
    ~DriverChoice() { setenv("SDL_AUDIODRIVER", "dummy", 1); }
};

TEST(AudioFactory, SilentWhenNoSoundIsWanted) {
    LogCapture log;
    auto audio = openAudio(false, "");
    EXPECT_NE(dynamic_cast<SilentAudio*>(audio.get()), nullptr);
    EXPECT_EQ(log.lines.size(), 1u);
}

TEST(AudioFactory, MixerWhenADeviceOpens) {
    DriverChoice dummy("dummy");
    LogCapture log;
    auto audio = openAudio(true, "");
    EXPECT_NE(dynamic_cast<MixerAudio*>(audio.get()), nullptr);
    EXPECT_TRUE(log.lines.empty());
}

TEST(AudioFactory, FallsBackToSilenceWithOneLogLine) {
    // With audio already running, the bad driver name would not be read and the fallback could not
    // happen.
    if (SDL_WasInit(SDL_INIT_AUDIO) != 0) {
        GTEST_SKIP() << "audio already open in this process";
    }
    DriverChoice none("no-such-driver");
    AudioTestFiles files;
    files.writeWav("a.wav", 0.05);
    LogCapture log;
    auto audio = openAudio(true, files.dir());
    EXPECT_NE(dynamic_cast<SilentAudio*>(audio.get()), nullptr);
    EXPECT_EQ(log.lines.size(), 1u);
    // Even the silent player hands out a non-zero id for an effect.
    EXPECT_GT(audio->playEffect("a.wav", false), 0u);
}

} // namespace
