/*
 * Runs the SDL_mixer backend against generated sound files and compares what the engine reports
 * with what the mixer itself counts. The fixture opens the engine on a temporary folder and
 * collects its events; the tests then play, pause, stop and unload sounds through it. Effects are
 * followed by the id that playing returns, with 0 for failure, and music by its file name. A
 * second fixture repeats the music tests for three formats. Sounds end on the mixer's own thread,
 * so tests that wait for an end poll instead of checking once.
 */
#include "engine/audio/MixerAudio.h"

#include "AudioTestFiles.h"
#include "engine/audio/SilentAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <set>

using namespace engine;

namespace {

// Waits for a sound to end on the audio thread; bounded so that a fault fails instead of hanging.
template <class Condition> bool eventually(Condition done) {
    // At most 500 waits of 10 ms, about 5 seconds. The condition is asked once more after the
    // loop, so a sound that ends during the last wait still counts.
    for (int i = 0; i < 500 && !done(); ++i) {
        SDL_Delay(10);
    }
    return done();
}

class MixerAudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The dummy driver discards the sound but runs the mixer thread like a real card.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        files.writeWav("tone.wav", 1.0);
        // The blip is a twentieth of the tone's length, so a test can wait for its end without
        // delay. Tests that need a sound to stay on loop the tone.
        files.writeWav("blip.wav", 0.05);
        std::string whyNot;
        audio = MixerAudio::open(files.dir(), whyNot);
        // A fatal failure in SetUp() keeps the test body from running, so the tests can use the
        // engine without checking it for null.
        ASSERT_NE(audio, nullptr) << whyNot;
        audio->setObserver([this](const AudioEvent& event) { events.push_back(event); });
    }

    // Declared before the engine and therefore destroyed after it, so the sound files outlast
    // whatever has them open.
    AudioTestFiles files;
    std::unique_ptr<MixerAudio> audio;
    std::vector<AudioEvent> events;
};

TEST_F(MixerAudioTest, EffectIdFollowsPauseResumeAndStop) {
    unsigned id = audio->playEffect("tone.wav", true);
    ASSERT_GT(id, 0u);
    EXPECT_TRUE(audio->isEffectLive(id));
    // With -1 the mixer counts over all channels. It goes on counting a paused channel as playing,
    // which is why pausing is checked through Mix_Paused.
    EXPECT_EQ(Mix_Playing(-1), 1);

    audio->pauseEffect(id);
    EXPECT_TRUE(audio->isEffectPaused(id));
    EXPECT_EQ(Mix_Paused(-1), 1);

    audio->resumeEffect(id);
    EXPECT_FALSE(audio->isEffectPaused(id));
    EXPECT_EQ(Mix_Paused(-1), 0);

    audio->stopEffect(id);
    EXPECT_FALSE(audio->isEffectLive(id));
    EXPECT_EQ(Mix_Playing(-1), 0);
}

TEST_F(MixerAudioTest, EffectIdDiesWhenTheEffectEnds) {
    unsigned blip = audio->playEffect("blip.wav", false);
    ASSERT_GT(blip, 0u);
    EXPECT_TRUE(eventually([&] { return !audio->isEffectLive(blip); }));
}

TEST_F(MixerAudioTest, AnEndedIdCannotReachTheEffectNowOnItsChannel) {
    // The blip has to end first, so that its channel is free for the tone. An id that were only a
    // channel number would now point at the tone.
    unsigned blip = audio->playEffect("blip.wav", false);
    ASSERT_TRUE(eventually([&] { return !audio->isEffectLive(blip); }));
    unsigned tone = audio->playEffect("tone.wav", true);
    audio->pauseEffect(blip);
    audio->stopEffect(blip);
    EXPECT_NE(tone, blip);
    EXPECT_TRUE(audio->isEffectLive(tone));
    // One sound playing and none paused shows that both calls with the dead id did nothing.
    EXPECT_EQ(Mix_Playing(-1), 1);
    EXPECT_EQ(Mix_Paused(-1), 0);
}

TEST_F(MixerAudioTest, PauseAllAndResumeAllReachEveryChannel) {
    unsigned one = audio->playEffect("tone.wav", true);
    audio->playEffect("tone.wav", true);
    audio->playEffect("blip.wav", true);
    // One effect is already paused when all are paused, and the count must still be 3. Resuming
    // all then wakes that one as well: no memory is kept of its having been paused singly.
    audio->pauseEffect(one);
    audio->pauseAllEffects();
    EXPECT_EQ(Mix_Paused(-1), 3);
    audio->resumeAllEffects();
    EXPECT_EQ(Mix_Paused(-1), 0);
    EXPECT_FALSE(audio->isEffectPaused(one));
    audio->stopAllEffects();
    EXPECT_EQ(Mix_Playing(-1), 0);
    EXPECT_EQ(audio->liveEffectCount(), 0u);
}

TEST_F(MixerAudioTest, ChannelsGrowBeyondTheFirstThirtyTwo) {
    std::set<unsigned> ids;
    // Looping keeps all 40 sounds on at once, so none frees a channel for the next and eight more
    // than 32 are needed. The set drops duplicates, so a size of 40 proves that the ids differ.
    for (int i = 0; i < 40; ++i) {
        ids.insert(audio->playEffect("tone.wav", true));
    }
    EXPECT_EQ(ids.size(), 40u);
    EXPECT_EQ(ids.count(0), 0u);
    EXPECT_GE(audio->channelCount(), 40);
    EXPECT_EQ(Mix_Playing(-1), 40);
    EXPECT_EQ(audio->liveEffectCount(), 40u);
}

TEST_F(MixerAudioTest, UnloadingAnEffectSilencesIt) {
    unsigned id = audio->playEffect("tone.wav", true);
    // Unloading has to stop the sound as well, since the channel would otherwise go on reading
    // samples that are gone. Playing it again afterwards loads the file anew.
    audio->unloadEffect("tone.wav");
    EXPECT_FALSE(audio->isEffectLive(id));
    EXPECT_EQ(Mix_Playing(-1), 0);
    EXPECT_GT(audio->playEffect("tone.wav", false), 0u);
}

TEST_F(MixerAudioTest, MissingOrDamagedFileGivesZeroAndOneLogLine) {
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // engine reads it. The file starts with the RIFF mark but has no usable header behind it.
    std::ofstream(files.dir() + "/broken.wav") << "RIFF nonsense";
    for (const char* file : {"missing.wav", "broken.wav"}) {
        // A fresh capture for each file keeps the line about one from being counted for the other.
        LogCapture log;
        EXPECT_EQ(audio->playEffect(file, false), 0u) << file;
        ASSERT_EQ(log.lines.size(), 1u) << file;
        EXPECT_NE(log.lines[0].find(file), std::string::npos);
    }
    LogCapture log;
    audio->playMusic("missing.mp3", true);
    EXPECT_FALSE(audio->isMusicPlaying());
    EXPECT_EQ(log.lines.size(), 1u);
}

TEST_F(MixerAudioTest, VolumesReachTheMixerScaledTo128) {
    audio->setMusicVolume(0.5f);
    audio->playMusic("tone.wav", true);
    // A volume of -1 asks without changing anything: 0.5 * 128 = 64, and below 0.25 * 128 = 32.
    EXPECT_EQ(Mix_VolumeMusic(-1), 64);
    audio->setEffectsVolume(0.25f);
    audio->playEffect("tone.wav", true);
    // For channel -1 the mixer returns the average over all channels, so channels left at another
    // volume would normally move it away from 32.
    EXPECT_EQ(Mix_Volume(-1, -1), 32);
}

TEST_F(MixerAudioTest, OnlyOneMixerAtATime) {
    std::string whyNot;
    // The fixture's engine is still open, so this second one is refused, and the reason comes back
    // through the string.
    EXPECT_EQ(MixerAudio::open(files.dir(), whyNot), nullptr);
    EXPECT_FALSE(whyNot.empty());
}

TEST_F(MixerAudioTest, ReportsTheSameEventsAsTheSilentBackend) {
    SilentAudio silent(files.dir());
    std::vector<AudioEvent> silentEvents;
    silent.setObserver([&](const AudioEvent& event) { silentEvents.push_back(event); });
    // Takes the common interface, so both backends go through exactly the same calls. The second
    // pauseMusic() and the second stopEffect(b) repeat what is already so.
    auto session = [](AudioEngine& engine) {
        engine.preloadEffect("tone.wav");
        engine.playMusic("tone.wav", true);
        unsigned a = engine.playEffect("tone.wav", true);
        unsigned b = engine.playEffect("tone.wav", true);
        engine.playEffect("nothing.wav", false);
        engine.pauseEffect(a);
        engine.pauseMusic();
        engine.pauseMusic();
        engine.pauseAllEffects();
        engine.resumeAllEffects();
        engine.stopEffect(b);
        engine.stopEffect(b);
        engine.resumeMusic();
        engine.stopMusic(true);
    };
    // Swallows the log lines about the file that does not exist.
    LogCapture quiet;
    session(*audio);
    session(silent);
    EXPECT_EQ(joined(events), joined(silentEvents));
    // Fourteen calls give twelve events. The fixed count also keeps two empty lists from passing
    // as equal.
    EXPECT_EQ(events.size(), 12u);
}

// An Ogg stream cut where a page starts has every page whole: only the missing end-of-stream mark tells.
TEST_F(MixerAudioTest, OggCutBetweenPagesIsSaid) {
    if (!AudioTestFiles::canEncodeOpus()) {
        GTEST_SKIP() << "no /usr/bin/opusenc to make an Ogg Opus file";
    }
    ASSERT_TRUE(files.writeOpus("song.mp3", 3.0));
    std::string path = files.dir() + "/song.mp3";
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Every Ogg page begins with these four letters, so the last match is taken as the start of
    // the final page. It has to lie behind the tags header, so that the cut leaves the headers in
    // place; if no header is found, the assertion fails too.
    std::size_t lastPage = bytes.rfind("OggS");
    ASSERT_GT(lastPage, bytes.find("OpusTags"));
    std::filesystem::resize_file(path, lastPage);
    LogCapture log;
    EXPECT_GT(audio->playEffect("song.mp3", false), 0u);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("cut short"), std::string::npos) << log.lines[0];
}

// Music, as WAV, as MP3 and as Ogg Opus under an .mp3 name, the way the game ships its sounds.
class MixerMusicTest : public MixerAudioTest, public ::testing::WithParamInterface<const char*> {
protected:
    // The base fixture goes first because it opens the engine and its folder. A skip returns from
    // here and the test body does not run, so a machine without an encoder still passes the other
    // formats.
    void SetUp() override {
        MixerAudioTest::SetUp();
        std::string format = GetParam();
        if (format == "mp3") {
            if (!AudioTestFiles::canEncodeMp3()) {
                GTEST_SKIP() << "no /usr/bin/lame to make an MP3";
            }
            ASSERT_TRUE(files.writeMp3("song.mp3", 1.0));
            ASSERT_TRUE(files.writeMp3("short.mp3", 0.1));
        } else if (format == "opus") {
            if (!AudioTestFiles::canEncodeOpus()) {
                GTEST_SKIP() << "no /usr/bin/opusenc to make an Ogg Opus file";
            }
            // Long enough for several pages: a stream cut inside its only page of sound has nothing left to
            // play, and fails to open like any damaged file.
            ASSERT_TRUE(files.writeOpus(file("song"), 3.0));
            ASSERT_TRUE(files.writeOpus(file("short"), 0.1));
        } else {
            files.writeWav("song.wav", 1.0);
            files.writeWav("short.wav", 0.05);
        }
    }
    // For "song" this gives song.wav, song.mp3 and, for Opus, song.mp3 again, so the engine has to
    // tell the last two apart by content, not by name.
    std::string file(const std::string& stem) const {
        return stem + "." + (std::string(GetParam()) == "opus" ? "mp3" : GetParam());
    }
};

TEST_P(MixerMusicTest, PlayPauseResumeStop) {
    audio->playMusic(file("song"), true);
    EXPECT_TRUE(audio->isMusicPlaying());
    EXPECT_EQ(Mix_PlayingMusic(), 1);

    audio->pauseMusic();
    EXPECT_FALSE(audio->isMusicPlaying());
    EXPECT_TRUE(audio->isMusicPaused());
    EXPECT_EQ(Mix_PausedMusic(), 1);

    audio->resumeMusic();
    EXPECT_TRUE(audio->isMusicPlaying());
    EXPECT_EQ(Mix_PausedMusic(), 0);

    audio->pauseMusic();
    // Starting the track again while it is paused must not leave it paused.
    audio->playMusic(file("song"), true);
    EXPECT_TRUE(audio->isMusicPlaying());
    EXPECT_EQ(Mix_PausedMusic(), 0);

    audio->stopMusic(true);
    EXPECT_FALSE(audio->isMusicPlaying());
    EXPECT_EQ(audio->currentMusic(), "");
    EXPECT_EQ(Mix_PlayingMusic(), 0);
}

TEST_P(MixerMusicTest, TrackThatIsNotLoopedEndsByItself) {
    audio->playMusic(file("short"), false);
    EXPECT_EQ(audio->currentMusic(), file("short"));
    EXPECT_TRUE(eventually([&] { return !audio->isMusicPlaying(); }));
    EXPECT_EQ(audio->currentMusic(), "");
    // Clears the events of the start and the end, so that only the two calls below could add any.
    // With no track left, neither may report a change.
    events.clear();
    audio->pauseMusic();
    audio->resumeMusic();
    EXPECT_TRUE(events.empty());
}

// A file cut in half decodes up to the cut without complaint from the mixer: the load says it, once per
// file however often it is asked for, and what is there still plays. A whole file says nothing.
TEST_P(MixerMusicTest, SoundCutInHalfIsSaidOnceAndStillPlays) {
    std::string path = files.dir() + "/" + file("song");
    std::uintmax_t whole = std::filesystem::file_size(path);
    {
        LogCapture log;
        audio->playEffect(file("song"), false);
        audio->playMusic(file("short"), false);
        EXPECT_TRUE(log.lines.empty()) << log.lines.front();
    }
    std::filesystem::resize_file(path, whole / 2);
    // Drops the loaded effect and stops the music, so that the next requests read the shortened
    // file instead of what is left of the whole one.
    audio->unloadEffect(file("song"));
    audio->stopMusic(true);
    LogCapture log;
    EXPECT_GT(audio->playEffect(file("song"), false), 0u);
    // Unloading forces a second read of the same damaged file. Together with the music that makes
    // three uses and still one log line.
    audio->unloadEffect(file("song"));
    EXPECT_GT(audio->playEffect(file("song"), false), 0u);
    audio->playMusic(file("song"), false);
    EXPECT_TRUE(audio->isMusicPlaying());
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find(file("song")), std::string::npos) << log.lines[0];
    EXPECT_NE(log.lines[0].find("cut short"), std::string::npos) << log.lines[0];
}

TEST_P(MixerMusicTest, PlaysAsAnEffectToo) {
    unsigned id = audio->playEffect(file("song"), true);
    EXPECT_GT(id, 0u);
    EXPECT_EQ(Mix_Playing(-1), 1);
    // The short sound ends on its own while the looped one must stay alive beside it.
    unsigned once = audio->playEffect(file("short"), false);
    EXPECT_TRUE(eventually([&] { return !audio->isEffectLive(once); }));
    EXPECT_TRUE(audio->isEffectLive(id));
}

// Whatever the file claims to be by its first bytes, garbage after them neither plays nor crashes, and is
// said once however it is asked for.
TEST_P(MixerMusicTest, DamagedTrackIsOneLogLineAndSilence) {
    // Truncating replaces the good file written in SetUp(), and the stream closes with the
    // statement. The MP3 case gets the Ogg mark as well, as only WAV is treated apart.
    std::ofstream(files.dir() + "/" + file("song"), std::ios::binary | std::ios::trunc)
        << (std::string(GetParam()) == "wav" ? "RIFF" : "OggS") << " and then nonsense";
    LogCapture log;
    EXPECT_EQ(audio->playEffect(file("song"), false), 0u);
    audio->playMusic(file("song"), true);
    audio->playMusic(file("song"), true);
    EXPECT_FALSE(audio->isMusicPlaying());
    EXPECT_EQ(Mix_PlayingMusic(), 0);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find(file("song")), std::string::npos) << log.lines[0];
}

// Each of the five parameterised tests runs once per format, which makes fifteen runs.
INSTANTIATE_TEST_SUITE_P(Formats, MixerMusicTest, ::testing::Values("wav", "mp3", "opus"));

} // namespace
