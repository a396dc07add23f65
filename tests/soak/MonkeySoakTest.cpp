// A random player plays the real game through the headless runner, round after round on one data folder
// (each round a fresh start of the game, on a random screen, with restarts inside), and every promise is
// checked: no crash, no leak (the sanitizer build's leak check at exit), coins never below zero, the
// furthest level never going back, every event line JSON. One round in DrawnRoundEvery draws every frame
// on the software renderer, so that the renderer is played as long as the rest. WOBBLIX_SOAK_FRAMES sets
// the frames played (a short run by default; millions for a long one), WOBBLIX_SOAK_SEED the player's seed.
#include "Monkey.h"
#include "SoakChecks.h"
#include "engine/base/Log.h"
#include "engine/platform/SettingsStore.h"
#include "headless/HeadlessRunner.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace {

constexpr long RoundFrames = 3000;
constexpr long DrawnRoundEvery = 4;
#if defined(__SANITIZE_ADDRESS__)
constexpr long ShortRunFrames = 60000;
#else
constexpr long ShortRunFrames = 200000;
#endif

long fromEnvironment(const char* name, long fallback) {
    const char* text = std::getenv(name);
    return text && *text ? std::strtol(text, nullptr, 10) : fallback;
}

// Every flush waits for the disk, which is the kill test's business; here it would only make a short run
// slow, so the store lives in memory where the machine has a memory folder.
std::filesystem::path scratchRoot() {
    std::error_code unknown;
    return std::filesystem::is_directory("/dev/shm", unknown) ? std::filesystem::path("/dev/shm")
                                                              : std::filesystem::temp_directory_path();
}

std::string readAll(std::FILE* file) {
    std::string text;
    std::rewind(file);
    char buffer[65536];
    for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, file)) > 0;) {
        text.append(buffer, got);
    }
    return text;
}

class MonkeySoakTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (scratchRoot() / "wobblix-soak-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dataDir = pattern;
        // Thousands of rounds of log lines would only slow the run; the events say what happened.
        previousSink = engine::Log::setSink([](engine::LogLevel, const std::string&) {});
    }
    void TearDown() override {
        engine::Log::setSink(previousSink);
        std::filesystem::remove_all(dataDir);
    }

    std::string playRound(int level, long seed, const std::string& script, bool draw) {
        CommandLine options;
        options.headless = true;
        options.draw = draw;
        options.dataDir = dataDir;
        options.resourceDir = WOBBLIX_RESOURCE_DIR;
        options.level = level;
        options.seed = seed;
        std::FILE* out = std::tmpfile();
        {
            HeadlessRunner runner(options, out);
            std::istringstream lines(script);
            runner.run(lines);
        }
        std::string events = readAll(out);
        std::fclose(out);
        return events;
    }

    void readStore() {
        engine::SettingsStore store;
        store.open(dataDir);
        checks.readStore(store.getInt("key_score", 0), store.getInt("key_last_level", 1));
    }

    // Keeps the round that broke a promise, to be played again with the runner.
    std::string keep(int level, bool drawn, const std::string& script) {
        std::string path = (std::filesystem::temp_directory_path() / "wobblix-soak-failed.script").string();
        std::ofstream(path) << "# options: --level " << level << "\n"
                            << (drawn ? "# every frame was drawn\n" : "") << script;
        return path;
    }

    std::string dataDir;
    engine::Log::Sink previousSink;
    SoakChecks checks;
};

TEST_F(MonkeySoakTest, RandomPlayKeepsEveryPromise) {
    long budget = fromEnvironment("WOBBLIX_SOAK_FRAMES", ShortRunFrames);
    long seed = fromEnvironment("WOBBLIX_SOAK_SEED", 1);
    Monkey monkey(static_cast<unsigned>(seed));
    long rounds = 0;
    long drawnFrames = 0;
    while (checks.frames() < budget) {
        int level = monkey.startLevel();
        std::string script = monkey.script(RoundFrames);
        bool draw = rounds % DrawnRoundEvery == 0;
        long framesBefore = checks.frames();
        checks.readEvents(playRound(level, seed + rounds, script, draw));
        drawnFrames += draw ? checks.frames() - framesBefore : 0;
        readStore();
        ++rounds;
        ASSERT_TRUE(checks.faults().empty())
            << checks.faults().front() << "\n(round " << rounds << " of seed " << seed << ", kept in "
            << keep(level, draw, script) << ")";
    }
    std::printf("soak: %ld frames (%ld drawn) in %ld rounds, %ld event lines, %zu screens seen\n",
                checks.frames(), drawnFrames, rounds, checks.lines(), checks.screensSeen());
    EXPECT_GT(checks.screensSeen(), 5u);
    EXPECT_GE(drawnFrames * DrawnRoundEvery * 2, checks.frames()) << "the renderer had less than its share";
}

} // namespace
