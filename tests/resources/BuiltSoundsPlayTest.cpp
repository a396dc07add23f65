// One real effect and one real track of the build, Ogg Opus under their .mp3 names, played through the
// real mixer (the dummy driver runs it like a card): each must decode to the length the synthesiser made.
#include "ToolRunner.h"
#include "engine/audio/MixerAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

constexpr double kRate = 44100; // the synthesiser's and the mixer's
// Opus trims its own padding to the sample, but the mixer's resampler from Opus's 48 kHz keeps back its last
// dozen milliseconds of an effect (the 48 kbit/s MP3 came out 16 ms short); a track is timed by its stream.
constexpr double kEffectToleranceSeconds = 0.02;
constexpr double kTrackToleranceSeconds = 0.001;

class BuiltSoundsPlay : public testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        dir = fs::path(testing::TempDir()) / "built-sounds-play";
        fs::create_directories(dir);
        std::string whyNot;
        audio = engine::MixerAudio::open(WOBBLIX_RESOURCE_DIR, whyNot);
        ASSERT_NE(audio, nullptr) << whyNot;
    }
    void TearDown() override {
        audio.reset();
        fs::remove_all(dir);
    }

    // The length of the sound as the synthesiser renders it, before any encoder.
    double renderedSeconds(const std::string& sound) {
        fs::path wav = dir / "rendered.wav";
        fs::path recipe = fs::path(WOBBLIX_SOURCE_DIR) / "resources" / "sound" / (sound + ".recipe");
        ToolResult result = ToolRunner::run({SOUNDSYNTH_PROGRAM, recipe.string(), wav.string()});
        EXPECT_EQ(result.exitCode, 0) << result.messages;
        std::ifstream in(wav, std::ios::binary);
        char header[44] = {};
        in.read(header, sizeof header);
        std::uint32_t dataBytes = 0;
        std::memcpy(&dataBytes, header + 40, 4);
        return dataBytes / 2 / kRate; // 16-bit mono
    }

    fs::path dir;
    std::unique_ptr<engine::MixerAudio> audio;
};

TEST_F(BuiltSoundsPlay, AnEffectDecodesWholeToItsRenderedLength) {
    const std::string effect = "cut_rope_chi.mp3";
    double expected = renderedSeconds(effect);
    ASSERT_GT(expected, 0.5);
    ASSERT_GT(audio->playEffect(effect, false), 0u);
    Mix_Chunk* chunk = nullptr;
    for (int channel = 0; channel < Mix_AllocateChannels(-1) && !chunk; ++channel) {
        chunk = Mix_Playing(channel) ? Mix_GetChunk(channel) : nullptr;
    }
    ASSERT_NE(chunk, nullptr);
    int rate = 0, channels = 0;
    Uint16 format = 0;
    ASSERT_EQ(Mix_QuerySpec(&rate, &format, &channels), 1);
    double seconds = static_cast<double>(chunk->alen) / (SDL_AUDIO_BITSIZE(format) / 8 * channels) / rate;
    EXPECT_NEAR(seconds, expected, kEffectToleranceSeconds);
}

TEST_F(BuiltSoundsPlay, ATrackOpensAsMusicWithItsRenderedLength) {
    const std::string track = "entireBG.mp3";
    double expected = renderedSeconds(track);
    ASSERT_GT(expected, 5.0);
    audio->playMusic(track, true);
    ASSERT_TRUE(audio->isMusicPlaying());
    ASSERT_EQ(Mix_PlayingMusic(), 1);
    EXPECT_EQ(Mix_GetMusicType(nullptr), MUS_OPUS);
    EXPECT_NEAR(Mix_MusicDuration(nullptr), expected, kTrackToleranceSeconds);
}

} // namespace
