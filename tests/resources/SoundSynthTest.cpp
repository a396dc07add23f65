/*
 * Writes small recipes, runs the sound synthesiser on them as a separate program and measures what
 * comes out. make() saves a recipe and runs the program; samples() goes on to turn the WAV into
 * numbers around -1 to 1, which the tests check for length, peaks and jumps. Encoded sounds are
 * judged by their first bytes and by what is left in the folder. Bad recipes and encoders that
 * cannot start must end in exit code 1, a message and no output file.
 */
#include "ToolRunner.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace {

namespace fs = std::filesystem;

constexpr int rate = 44100;

std::string bytesOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

class SoundSynthTest : public testing::Test {
protected:
    void SetUp() override {
        dir = fs::path(testing::TempDir()) /
              ("soundsynth-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    ToolResult make(const std::string& recipe, const std::string& output,
                    const std::string& recipeName = "r.recipe") {
        std::ofstream(dir / recipeName) << recipe;
        return ToolRunner::run({SOUNDSYNTH_PROGRAM, (dir / recipeName).string(), (dir / output).string()});
    }

    std::vector<double> samples(const std::string& recipe) {
        ToolResult result = make(recipe, "out.wav");
        // ASSERT needs a function returning void, so a failed run is only reported here, and an
        // absent WAV gives an empty vector.
        EXPECT_EQ(result.exitCode, 0) << result.messages;
        std::string bytes = bytesOf(dir / "out.wav");
        std::vector<double> values;
        // Samples start after a 44 byte WAV header and take two bytes each; 32767 becomes 1.0. An
        // odd last byte is left out.
        for (size_t at = 44; at + 1 < bytes.size(); at += 2) {
            std::int16_t value;
            std::memcpy(&value, bytes.data() + at, 2);
            values.push_back(value / 32767.0);
        }
        return values;
    }

    static double peak(const std::vector<double>& values, size_t from, size_t to) {
        double most = 0;
        for (size_t i = from; i < to && i < values.size(); ++i) {
            most = std::max(most, std::abs(values[i]));
        }
        return most;
    }

    fs::path dir;
};

TEST_F(SoundSynthTest, ALoopEndsWithItsLongestTrackAndJoinsWithoutAJump) {
    // 900.25 cycles in two seconds: the note is at its crest when the loop wraps round.
    auto loop = samples("volume 0.5\nloop\ntrack sine\nenv 0.01 0.01 1 0.3\nnote 450.125 4\n"
                        "track sine\nnote C4 1\n");
    // Without a tempo line the four beats last two seconds, and the 0.3 release must not lengthen
    // the loop.
    ASSERT_EQ(loop.size(), 2u * rate);
    double largestStep = 0;
    for (size_t i = 1; i < loop.size(); ++i) {
        largestStep = std::max(largestStep, std::abs(loop[i] - loop[i - 1]));
    }
    // The step from the last sample back to the first may be hardly larger than the largest one
    // inside the loop, or the wrap would click.
    EXPECT_LE(std::abs(loop.front() - loop.back()), largestStep * 1.05);
    // The note's attack starts from silence, so a loud first sample has to come from its release,
    // carried over the wrap.
    EXPECT_GT(std::abs(loop.front()), 0.3) << "the release tail should carry on at the start";
}

TEST_F(SoundSynthTest, RepeatsPlayTheMarkedBlockAgainOnTheBeat) {
    auto sound =
        samples("tempo 120\ntrack square\nenv 0.001 0.01 1 0.01\nmark\nnote C5 1\nrest 1\nrepeat 2\n");
    // At tempo 120 a beat is half a second, so note and rest fill one second; repeat 2 adds two
    // more rounds to the first.
    ASSERT_EQ(sound.size(), 3u * rate) << "three blocks of one second";
    for (int block = 0; block < 3; ++block) {
        // For block 1 the note is measured over samples 44200 to 66050, clear of its edges, and
        // the rest from 68355 to 88200, which leaves the release a twentieth of a second to die
        // away.
        EXPECT_GT(peak(sound, block * rate + 100, block * rate + rate / 2 - 100), 0.3) << "note " << block;
        EXPECT_LT(peak(sound, block * rate + rate / 2 + rate / 20, (block + 1) * rate), 0.001)
            << "rest " << block;
    }
}

TEST_F(SoundSynthTest, SharpsAreNotesAndCommentsStartAWord) {
    // F#4 and Gb4 are the same note; a '#' that begins a word is a comment.
    auto sharp = samples("track square # a comment\nnote F#4 1 #another\n");
    auto flat = samples("track square\nnote Gb4 1\n");
    // Two failed runs would give two empty vectors, which compare equal.
    ASSERT_FALSE(sharp.empty());
    EXPECT_EQ(sharp, flat);
}

TEST_F(SoundSynthTest, VolumeSetsThePeakOfAFullNote) {
    auto sound = samples("volume 0.4\ntrack square\nnote A4 1\n");
    EXPECT_NEAR(peak(sound, 0, sound.size()), 0.4, 0.06);
}

TEST_F(SoundSynthTest, NoiseIsTheSameOnEveryBuild) {
    const std::string recipe = "track noise\nenv 0.001 0.05 0.3 0.05\nsweep 500 8000 0.3\n";
    ASSERT_EQ(make(recipe, "a.wav").exitCode, 0);
    ASSERT_EQ(make(recipe, "b.wav").exitCode, 0);
    EXPECT_EQ(bytesOf(dir / "a.wav"), bytesOf(dir / "b.wav"));
    // Two silent files would be equal as well, so the noise must also be loud enough to hear.
    auto sound = samples(recipe);
    EXPECT_GT(peak(sound, 0, sound.size()), 0.1);
}

TEST_F(SoundSynthTest, AnMp3NameWithABlankIsEncodedInPlace) {
    // The blank has to stay part of one file name all the way to the encoder.
    ToolResult result = make("volume 0.4\ntrack square\nenv 0.001 0.03 0 0.01\nsweep 1800 900 0.04\n",
                             "common_ failure.mp3", "common_ failure.mp3.recipe");
    ASSERT_EQ(result.exitCode, 0) << result.messages;
    std::string bytes = bytesOf(dir / "common_ failure.mp3");
    ASSERT_GT(bytes.size(), 3u);
    // An MP3 opens with an ID3 tag or directly with a frame, whose first eleven bits are set. The
    // casts matter where char is signed and 0xff would compare as -1.
    bool mp3 = bytes.rfind("ID3", 0) == 0 || (static_cast<unsigned char>(bytes[0]) == 0xff &&
                                              (static_cast<unsigned char>(bytes[1]) & 0xe0) == 0xe0);
    EXPECT_TRUE(mp3);
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(dir)) {
        left.push_back(entry.path().filename().string());
    }
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"common_ failure.mp3", "common_ failure.mp3.recipe"}));
}

// The game's own formats under the .mp3 name the game asks for: music, streamed as it plays, as Ogg Opus
// through opusenc; an effect, decoded whole when it first plays, as MP3, which decodes five times faster.
// Nothing is left beside the sound.
TEST_F(SoundSynthTest, WithOpusencMusicHoldsOggOpusAndAnEffectMp3) {
    if (!fs::exists("/usr/bin/opusenc")) {
        GTEST_SKIP() << "no /usr/bin/opusenc";
    }
    struct Case {
        const char* heading;
        bool opus;
    };
    for (Case sound : {Case{"music\n", true}, Case{"", false}}) {
        // Empties the folder between cases, so the first case's sound cannot pass for the
        // second's.
        fs::remove_all(dir);
        fs::create_directories(dir);
        std::ofstream(dir / "r.recipe")
            << "volume 0.4\n"
            << sound.heading << "track square\nenv 0.001 0.03 0 0.01\nsweep 1800 900 0.04\n";
        ToolResult result =
            ToolRunner::run({SOUNDSYNTH_PROGRAM, "--opusenc", "/usr/bin/opusenc", (dir / "r.recipe").string(),
                             (dir / "common_ failure.mp3").string()});
        ASSERT_EQ(result.exitCode, 0) << result.messages;
        std::string bytes = bytesOf(dir / "common_ failure.mp3");
        ASSERT_GT(bytes.size(), 36u);
        if (sound.opus) {
            EXPECT_EQ(bytes.substr(0, 4), "OggS");
            // The first Ogg page has a 27 byte header and a one byte segment table, so the Opus
            // header starts at byte 28.
            EXPECT_EQ(bytes.substr(28, 8), "OpusHead");
        } else {
            bool mpegFrame = static_cast<unsigned char>(bytes[0]) == 0xFF &&
                             (static_cast<unsigned char>(bytes[1]) & 0xE0) == 0xE0;
            EXPECT_TRUE(bytes.substr(0, 3) == "ID3" || mpegFrame) << "an effect is not MP3";
        }
        EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 2);
    }
}

TEST_F(SoundSynthTest, AnEncoderThatCannotStartFailsAndLeavesNoFile) {
    // The recipe itself is valid, so only the encoder can fail. It is marked music because an
    // effect would not go through opusenc.
    std::ofstream(dir / "r.recipe") << "music\ntrack sine\nnote C4 1\n";
    for (const char* option : {"--lame", "--opusenc"}) {
        ToolResult result = ToolRunner::run({SOUNDSYNTH_PROGRAM, option, "/nonexistent/encoder",
                                             (dir / "r.recipe").string(), (dir / "x.mp3").string()});
        EXPECT_EQ(result.exitCode, 1) << option;
        EXPECT_NE(result.messages.find("cannot start /nonexistent/encoder"), std::string::npos)
            << result.messages;
        EXPECT_FALSE(fs::exists(dir / "x.mp3")) << option;
    }
}

struct BadRecipe {
    const char* text;
    const char* message;
};

class SoundSynthBadRecipes : public SoundSynthTest, public testing::WithParamInterface<BadRecipe> {};

TEST_P(SoundSynthBadRecipes, FailWithTheLineAndReason) {
    ToolResult result = make(GetParam().text, "bad.wav", "bad.recipe");
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.messages.find(GetParam().message), std::string::npos) << result.messages;
    EXPECT_FALSE(fs::exists(dir / "bad.wav"));
}

INSTANTIATE_TEST_SUITE_P(
    Recipes, SoundSynthBadRecipes,
    testing::Values(BadRecipe{"track sine\n\nnote H4 1\n", "bad.recipe:3: \"H4\" is not a pitch"},
                    BadRecipe{"note C4 1\n", "bad.recipe:1: note before the first track"},
                    BadRecipe{"track organ\n", "unknown voice \"organ\""},
                    BadRecipe{"volume 3\ntrack sine\n", "bad.recipe:1: \"3\" is not a number"},
                    BadRecipe{"track sine\nnote C4\n", "note takes 2 values"},
                    BadRecipe{"track sine\nwobble 3\n", "unknown command \"wobble\""}));

} // namespace
