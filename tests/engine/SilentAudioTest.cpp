/*
 * Drives the silent audio backend through its music, effect, preload and volume calls and checks
 * the state it keeps and the events it reports. The fixture writes two small sound files, points
 * the backend at them and collects observer events in a vector, which the tests join into one
 * string to compare order and content at once. Observer events stand for what took effect or was
 * attempted with a file, while calls() also lists requests that were refused. Log lines are
 * captured separately, as missing files and bad volumes must be logged.
 */
#include "engine/audio/SilentAudio.h"

#include "AudioTestFiles.h"

#include <cmath>
#include <gtest/gtest.h>
#include <sstream>

using namespace engine;

namespace {

// GoogleTest builds a new fixture for each test, so effect ids start again at 1 and no events
// carry over. Expected strings with "#1" and "#2" rely on this.
class SilentAudioTest : public ::testing::Test {
protected:
    SilentAudioTest() {
        files.writeWav("a.wav", 0.05);
        files.writeWav("b.wav", 0.05);
        audio.setResourceDir(files.dir());
        audio.setObserver([this](const AudioEvent& event) { events.push_back(event); });
    }

    // Runs words such as "play pause resume" against the music channel.
    void runMusic(const std::string& script) {
        // Words are split at white space, so an empty script makes no calls and checks the
        // starting state.
        std::istringstream words(script);
        for (std::string word; words >> word;) {
            if (word == "play") {
                audio.playMusic("a.wav", true);
            } else if (word == "playB") {
                audio.playMusic("b.wav", false);
            } else if (word == "playMissing") {
                audio.playMusic("missing.mp3", true);
            } else if (word == "pause") {
                audio.pauseMusic();
            } else if (word == "resume") {
                audio.resumeMusic();
            } else if (word == "stop") {
                audio.stopMusic(false);
            } else {
                // FAIL returns from runMusic only. The calling test goes on to its own checks, but
                // is already marked as failed.
                FAIL() << "unknown word " << word;
            }
        }
    }

    AudioTestFiles files;
    SilentAudio audio;
    std::vector<AudioEvent> events;
};

// One script and the state expected after its last word, with the events of the whole run joined
// by commas.
struct MusicCase {
    const char* script;
    const char* current;
    bool playing;
    bool paused;
    const char* reported;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// MusicCase. Failures then show the script instead of raw bytes.
void PrintTo(const MusicCase& c, std::ostream* out) {
    *out << '"' << c.script << '"';
}

class SilentMusicTest : public SilentAudioTest, public ::testing::WithParamInterface<MusicCase> {};

TEST_P(SilentMusicTest, FollowsTheStateMachine) {
    const MusicCase& c = GetParam();
    // Scripts with a missing file may log; the lines are captured here but not checked.
    LogCapture quiet;
    runMusic(c.script);
    EXPECT_EQ(audio.currentMusic(), c.current);
    EXPECT_EQ(audio.isMusicPlaying(), c.playing);
    EXPECT_EQ(audio.isMusicPaused(), c.paused);
    EXPECT_EQ(joined(events), c.reported);
}

// Calls that do not fit the state are dropped without an event: a second pause reports nothing,
// nor does resume after stop. Playing over a track reports only the new play, with no stop
// between. A missing file still ends the current track, so "play playMissing" gives a stop for
// a.wav and leaves no music.
INSTANTIATE_TEST_SUITE_P(
    Sequences, SilentMusicTest,
    ::testing::Values(MusicCase{"", "", false, false, ""},
                      MusicCase{"play", "a.wav", true, false, "music play a.wav"},
                      MusicCase{"pause", "", false, false, ""}, MusicCase{"resume", "", false, false, ""},
                      MusicCase{"stop", "", false, false, ""},
                      MusicCase{"play resume", "a.wav", true, false, "music play a.wav"},
                      MusicCase{"play pause", "a.wav", false, true, "music play a.wav, music pause a.wav"},
                      MusicCase{"play pause pause", "a.wav", false, true,
                                "music play a.wav, music pause a.wav"},
                      MusicCase{"play pause resume", "a.wav", true, false,
                                "music play a.wav, music pause a.wav, music resume a.wav"},
                      MusicCase{"play stop", "", false, false, "music play a.wav, music stop a.wav"},
                      MusicCase{"play pause stop", "", false, false,
                                "music play a.wav, music pause a.wav, music stop a.wav"},
                      MusicCase{"play stop resume", "", false, false, "music play a.wav, music stop a.wav"},
                      MusicCase{"play stop pause", "", false, false, "music play a.wav, music stop a.wav"},
                      MusicCase{"play pause play", "a.wav", true, false,
                                "music play a.wav, music pause a.wav, music play a.wav"},
                      MusicCase{"play playB", "b.wav", true, false, "music play a.wav, music play b.wav"},
                      MusicCase{"play playMissing", "", false, false, "music play a.wav, music stop a.wav"},
                      MusicCase{"playMissing resume", "", false, false, ""}));

TEST_F(SilentAudioTest, EffectIdsAreFreshAndNeverReused) {
    unsigned first = audio.playEffect("a.wav", false);
    unsigned second = audio.playEffect("a.wav", true);
    audio.stopEffect(first);
    // Started after the first effect was stopped, so an id taken from a free list would show up
    // here as equal to the first.
    unsigned third = audio.playEffect("b.wav", false);
    EXPECT_GT(first, 0u);
    EXPECT_NE(first, second);
    EXPECT_NE(third, first);
    EXPECT_NE(third, second);
    EXPECT_FALSE(audio.isEffectLive(first));
    EXPECT_TRUE(audio.isEffectLive(second));
    EXPECT_TRUE(audio.isEffectLive(third));
}

TEST_F(SilentAudioTest, IdsRepeatFromRunToRun) {
    // Both objects play in turn. Each must count for itself, since a counter shared between them
    // would give different ids within the very first pair.
    SilentAudio other(files.dir());
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(audio.playEffect("a.wav", false), other.playEffect("a.wav", false));
    }
}

// Resuming all makes no difference between effects paused one by one and those paused together. It
// does not bring back a stopped one.
TEST_F(SilentAudioTest, ResumeAllBringsBackEveryPausedEffectAndOnlyThose) {
    unsigned byHand = audio.playEffect("a.wav", true);
    unsigned byAll = audio.playEffect("b.wav", true);
    unsigned stopped = audio.playEffect("a.wav", false);
    audio.pauseEffect(byHand);
    audio.stopEffect(stopped);
    audio.pauseAllEffects();
    EXPECT_TRUE(audio.isEffectPaused(byHand));
    EXPECT_TRUE(audio.isEffectPaused(byAll));
    // Pausing all acts on the effects live at that moment and is no lasting mode, so one started
    // afterwards runs at once. It is also the third effect in the count at the end.
    unsigned later = audio.playEffect("a.wav", false);
    EXPECT_FALSE(audio.isEffectPaused(later));

    audio.resumeAllEffects();
    EXPECT_FALSE(audio.isEffectPaused(byHand));
    EXPECT_FALSE(audio.isEffectPaused(byAll));
    EXPECT_FALSE(audio.isEffectLive(stopped));
    EXPECT_EQ(audio.liveEffectCount(), 3u);
}

TEST_F(SilentAudioTest, StopAllKillsEveryId) {
    unsigned one = audio.playEffect("a.wav", true);
    unsigned two = audio.playEffect("b.wav", false);
    audio.pauseEffect(two);
    audio.stopAllEffects();
    EXPECT_FALSE(audio.isEffectLive(one));
    EXPECT_FALSE(audio.isEffectLive(two));
    // Resuming after the stop shows that the effect paused earlier was dropped too, and not kept
    // aside to come back.
    audio.resumeAllEffects();
    EXPECT_EQ(audio.liveEffectCount(), 0u);
}

TEST_F(SilentAudioTest, CallsOnDeadOrZeroIdsChangeNothingAndReportNothing) {
    unsigned live = audio.playEffect("a.wav", true);
    unsigned dead = audio.playEffect("b.wav", true);
    audio.stopEffect(dead);
    // The setup calls are cleared from both records, so what follows counts only the calls below.
    events.clear();
    audio.clearCalls();
    // A stopped id, the zero that a failed play returns, and a number not yet handed out.
    for (unsigned id : {dead, 0u, live + 100}) {
        audio.pauseEffect(id);
        audio.resumeEffect(id);
        audio.stopEffect(id);
    }
    audio.resumeEffect(live);
    EXPECT_TRUE(audio.isEffectLive(live));
    EXPECT_FALSE(audio.isEffectPaused(live));
    EXPECT_EQ(joined(events), "");
    // Three ids times three calls make nine, and the resume of the live effect is the tenth.
    // Refused calls are recorded although no event came of them.
    EXPECT_EQ(audio.calls().size(), 10u);
}

TEST_F(SilentAudioTest, MissingEffectGivesZeroAndOneLogLine) {
    LogCapture log;
    unsigned id = audio.playEffect("common_ failure.mp3", false);
    EXPECT_EQ(id, 0u);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("common_ failure.mp3"), std::string::npos);
    // A failed effect is still reported to the observer, with id 0. Missing music differs: it
    // gives no play event.
    EXPECT_EQ(joined(events), "effect play common_ failure.mp3 #0");
    EXPECT_EQ(audio.liveEffectCount(), 0u);
}

TEST_F(SilentAudioTest, FilesAreLookedUpUnderTheResourceDir) {
    LogCapture log;
    audio.setResourceDir(files.dir() + "/nowhere");
    // The failure must not be remembered for the name: the same file is found once the directory
    // is set back, and only this first try logs.
    EXPECT_EQ(audio.playEffect("a.wav", false), 0u);
    audio.setResourceDir(files.dir());
    EXPECT_GT(audio.playEffect("a.wav", false), 0u);
    EXPECT_EQ(log.lines.size(), 1u);
}

TEST_F(SilentAudioTest, MissingPreloadLogsAndReportsNothing) {
    LogCapture log;
    audio.preloadEffect("gone.wav");
    audio.preloadMusic("gone.mp3");
    EXPECT_EQ(log.lines.size(), 2u);
    EXPECT_EQ(joined(events), "");
}

TEST_F(SilentAudioTest, PreloadReportsOnlyTheFirstLoad) {
    audio.preloadEffect("a.wav");
    audio.preloadEffect("a.wav");
    audio.playEffect("a.wav", false);
    audio.preloadMusic("b.wav");
    audio.preloadMusic("b.wav");
    // Repeated preloads are silent because the file is already loaded. The effect gets #1, so
    // preloading uses up no id.
    EXPECT_EQ(joined(events), "effect preload a.wav, effect play a.wav #1, music preload b.wav");
}

// Unloading ends the effects of that file but reports just the unload, with no stop event for
// each. The second unload finds nothing loaded and reports nothing.
TEST_F(SilentAudioTest, UnloadStopsThatFilesEffects) {
    unsigned a = audio.playEffect("a.wav", true);
    unsigned b = audio.playEffect("b.wav", true);
    audio.unloadEffect("a.wav");
    EXPECT_FALSE(audio.isEffectLive(a));
    EXPECT_TRUE(audio.isEffectLive(b));
    audio.unloadEffect("a.wav");
    EXPECT_EQ(joined(events), "effect play a.wav #1, effect play b.wav #2, effect unload a.wav");
}

// No music is playing, but the preloaded track is still held. The first call frees it and reports
// a stop with no file name; the second has nothing left to free.
TEST_F(SilentAudioTest, ReleasingStoppedMusicStillFreesTheTrack) {
    audio.preloadMusic("a.wav");
    events.clear();
    audio.stopMusic(true);
    audio.stopMusic(true);
    EXPECT_EQ(joined(events), "music stop");
}

TEST_F(SilentAudioTest, ObserverSeesASessionInOrder) {
    audio.preloadEffect("a.wav");
    audio.playMusic("b.wav", true);
    unsigned click = audio.playEffect("a.wav", false);
    audio.pauseMusic();
    audio.pauseAllEffects();
    audio.resumeMusic();
    audio.resumeAllEffects();
    audio.stopEffect(click);
    // The only effect was stopped just before, yet stopping all is still reported.
    audio.stopAllEffects();
    audio.stopMusic(false);
    EXPECT_EQ(joined(events),
              "effect preload a.wav, music play b.wav, effect play a.wav #1, music pause b.wav, "
              "effect pauseAll, music resume b.wav, effect resumeAll, effect stop a.wav #1, "
              "effect stopAll, music stop b.wav");
    ASSERT_GE(events.size(), 3u);
    // Index 1 is the music started with looping on, and index 2 is the effect started with it off.
    EXPECT_TRUE(events[1].loop);
    EXPECT_FALSE(events[2].loop);
}

TEST_F(SilentAudioTest, CallsRecordRefusedCallsToo) {
    audio.pauseMusic();
    // Id 7 has not been handed out, so this shows up in the calls with its number but not in the
    // events.
    audio.resumeEffect(7);
    audio.playEffect("a.wav", false);
    EXPECT_EQ(joined(audio.calls()), "music pause, effect resume #7, effect play a.wav #1");
    EXPECT_EQ(joined(events), "effect play a.wav #1");
}

struct VolumeCase {
    float asked;
    float kept;
    bool logged;
};

void PrintTo(const VolumeCase& c, std::ostream* out) {
    *out << c.asked;
}

class SilentVolumeTest : public SilentAudioTest, public ::testing::WithParamInterface<VolumeCase> {};

TEST_P(SilentVolumeTest, VolumesStayWithinZeroToOne) {
    LogCapture log;
    // The start value of 0.25 differs from both limits, so a request that is refused can be told
    // from one that is clamped.
    audio.setMusicVolume(0.25f);
    audio.setEffectsVolume(0.25f);
    audio.setMusicVolume(GetParam().asked);
    audio.setEffectsVolume(GetParam().asked);
    EXPECT_FLOAT_EQ(audio.musicVolume(), GetParam().kept);
    EXPECT_FLOAT_EQ(audio.effectsVolume(), GetParam().kept);
    // Each of the two setters logs once for a bad value, which makes two lines.
    EXPECT_EQ(log.lines.size(), GetParam().logged ? 2u : 0u);
    ASSERT_FALSE(events.empty());
    // The last event comes from the effects volume. It must carry the value kept, not the one
    // asked for: 7 is reported as 1.
    EXPECT_FLOAT_EQ(events.back().volume, GetParam().kept);
}

// The limits 0 and 1 are themselves allowed and log nothing. Values outside are clamped and
// logged. NaN compares false with both limits, so it needs its own handling: it leaves the old
// 0.25 in place and is logged.
INSTANTIATE_TEST_SUITE_P(Values, SilentVolumeTest,
                         ::testing::Values(VolumeCase{0.5f, 0.5f, false}, VolumeCase{0.0f, 0.0f, false},
                                           VolumeCase{1.0f, 1.0f, false}, VolumeCase{-3.0f, 0.0f, true},
                                           VolumeCase{7.0f, 1.0f, true}, VolumeCase{NAN, 0.25f, true}));

TEST_F(SilentAudioTest, PlayReportsTheVolumeInForce) {
    audio.setEffectsVolume(0.5f);
    audio.playEffect("a.wav", false);
    EXPECT_FLOAT_EQ(events.back().volume, 0.5f);
}

} // namespace
