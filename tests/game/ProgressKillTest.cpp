// A game killed at any moment never finds a change half saved: an offer-wall payment, a win and a skip
// each reach the disk whole or not at all, and every change the game had finished before the kill (the
// settings it reported writing, as the runner's setting events show them) is on disk after it.
// WOBBLIX_KILL_ROUNDS sets the number of kills (40 by default; 1000 or more for a long run).
#include "DMScoreManager.h"
#include "GameConfig.h"
#include "LevelControler.h"
#include "PanelLayer.h"
#include "common/GameSession.h"
#include "engine/app/Director.h"
#include "engine/app/HeadlessDriver.h"
#include "engine/platform/SettingsStore.h"
#include "headless/RecordingHost.h"
#include "levels/GameSceneTemplate.h"

#include <climits>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

enum class Change { OfferWall, Win, Skip, Enter };

struct Progress {
    int coins = 0;
    int paid = 0;
    int lastLevel = 0;
};

Progress storedProgress(const std::string& dir) {
    engine::SettingsStore store;
    store.open(dir);
    return {store.getInt("key_score", -1), store.getInt("key_DMScore", -1),
            store.getInt("key_last_level", -1)};
}

void storeProgress(const std::string& dir, const Progress& progress) {
    engine::SettingsStore store;
    store.open(dir);
    store.setInt("key_score", progress.coins);
    store.setInt("key_DMScore", progress.paid);
    store.setInt("key_last_level", progress.lastLevel);
    store.setInt("key_current_level", progress.lastLevel);
    store.flush();
}

// One change of the kind, made the way the game makes it.
void makeChange(Change change, int step, engine::HeadlessDriver& driver) {
    if (change == Change::OfferWall) {
        DMScoreManager::shareDMScoreManager()->updata(GameConfig::shareConfig()->getDMScore() + 7 + step % 5);
        return;
    }
    LevelControler* levels = LevelControler::shareControler();
    if (change == Change::Enter) {
        // The tag of a level entered is made durable by the frame after the entry.
        engine::Director::get()->switchTo(levels->getSceneByTag(1 + step % 24));
        driver.frames(2);
        return;
    }
    GameSceneTemplate* level = GameSceneTemplate::create();
    level->setLevelTag(levels->getLastLevelTag());
    levels->setCurrentLevelTag(levels->getLastLevelTag());
    if (change == Change::Win) {
        level->gameWin(nullptr, "won");
    } else {
        level->getPanelLayer()->skipCallback(nullptr);
    }
}

// One line down the pipe in one write, so that a kill never leaves half a line.
void report(int fd, const std::string& line) {
    std::string text = line + "\n";
    if (::write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size())) {
        ::_exit(3);
    }
}

// The child: the real game on the data folder, making changes until it is killed. Down the pipe go the
// settings it writes ("S key value", the value as the runner's setting event shows it) and a line "F"
// after each change that returned.
[[noreturn]] void runGame(const std::string& dir, Change change, int reportFd) {
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    engine::HeadlessDriver::Options options;
    options.dataDir = dir;
    options.draw = false;
    engine::HeadlessDriver driver(options);
    RecordingHost host;
    GameSession session(&host, -1);
    session.launch();
    report(reportFd, "F");
    driver.settings().setWriteObserver([reportFd](const std::string& key, const std::string& json) {
        report(reportFd, "S " + key + " " + json);
    });
    for (int step = 0; step < 100000; ++step) {
        makeChange(change, step, driver);
        // Frames now and then, for the autorelease pool: most of the time goes to the changes themselves.
        if (step % 32 == 31) {
            driver.frames(1);
        }
        report(reportFd, "F");
    }
    ::_exit(0);
}

// What the game reports until it has launched and made `changes` changes (or died).
std::string readUntilChanges(int fd, int changes) {
    std::string reports;
    std::string line;
    for (int left = changes + 1; left > 0;) {
        char byte = 0;
        if (::read(fd, &byte, 1) != 1) {
            break;
        }
        reports += byte;
        if (byte != '\n') {
            line += byte;
            continue;
        }
        left -= line == "F" ? 1 : 0;
        line.clear();
    }
    return reports;
}

using Reported = std::map<std::string, std::string>;

// What the killed game said: the settings as they stood after its last finished change, and every value
// it wrote after that (the change it was making when killed may have reached the disk, whole or in the
// steps it saves one by one, before its "F" did).
struct KilledGame {
    Reported finished;
    std::map<std::string, std::set<std::string>> later;
    int changes = 0;
};

KilledGame readReports(const std::string& text) {
    KilledGame game;
    Reported all;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        if (line == "F") {
            game.finished = all;
            game.later.clear();
            ++game.changes;
            continue;
        }
        std::size_t space = line.find(' ', 2);
        if (line.rfind("S ", 0) == 0 && space != std::string::npos) {
            std::string key = line.substr(2, space - 2);
            all[key] = line.substr(space + 1);
            game.later[key].insert(all[key]);
        }
    }
    return game;
}

// A stored value as a setting event shows it, in the shape of `reported`: the store reads every kind.
std::string storedAs(const engine::SettingsStore& store, const std::string& key,
                     const std::string& reported) {
    if (reported == "true" || reported == "false") {
        return store.getBool(key, false) ? "true" : "false";
    }
    if (!reported.empty() && reported.front() == '"') {
        return "\"" + store.getString(key, "\x01missing") + "\"";
    }
    if (reported.find_first_of(".eE") != std::string::npos) {
        float stored = store.getFloat(key, NAN);
        return std::abs(stored - std::strtof(reported.c_str(), nullptr)) < 1e-6f ? reported
                                                                                 : std::to_string(stored);
    }
    return std::to_string(store.getInt(key, INT_MIN));
}

// Each value the game had finished writing is on disk, unless a value it wrote later is.
void expectReportedOnDisk(const std::string& dir, const KilledGame& game) {
    engine::SettingsStore store;
    store.open(dir);
    for (const auto& [key, value] : game.finished) {
        std::string stored = storedAs(store, key, value);
        auto later = game.later.find(key);
        bool overwritten = later != game.later.end() && later->second.count(stored) > 0;
        EXPECT_TRUE(stored == value || overwritten) << key << " was " << value << " after the game's change "
                                                    << game.changes << ", but the disk holds " << stored;
    }
}

int killRounds() {
    const char* wanted = std::getenv("WOBBLIX_KILL_ROUNDS");
    int rounds = wanted ? std::atoi(wanted) : 0;
    return rounds > 0 ? rounds : 40;
}

void expectWhole(Change change, const Progress& before, const Progress& after) {
    int levels = after.lastLevel - before.lastLevel;
    int coins = after.coins - before.coins;
    switch (change) {
    case Change::OfferWall:
        EXPECT_EQ(coins, after.paid - before.paid)
            << "coins paid without their total, or the other way round";
        EXPECT_EQ(levels, 0);
        break;
    case Change::Win:
        EXPECT_EQ(coins, 10 * levels) << "a level passed without its coins, or coins without the level";
        EXPECT_EQ(after.paid, before.paid);
        break;
    case Change::Skip:
        EXPECT_EQ(coins, -90 * levels) << "a skip charged without the level passing, or the other way round";
        EXPECT_EQ(after.paid, before.paid);
        break;
    case Change::Enter:
        EXPECT_EQ(coins, 0) << "entering a level changed the coins";
        EXPECT_EQ(levels, 0) << "entering a level changed the levels open";
        EXPECT_EQ(after.paid, before.paid);
        break;
    }
}

class ScratchFolder {
public:
    ScratchFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "wobblix-kill-XXXXXX").string();
        path_ = mkdtemp(pattern.data()) ? pattern : std::string();
    }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

} // namespace

TEST(ProgressKill, NoChangeIsEverHalfSaved) {
    ScratchFolder dir;
    ASSERT_FALSE(dir.path().empty());
    const unsigned seed = 20261225;
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> changesBeforeKill(0, 12);
    std::uniform_int_distribution<int> delayMicros(0, 400);
    const Change kinds[] = {Change::OfferWall, Change::Win, Change::Skip, Change::Enter};
    const int rounds = killRounds();
    for (int round = 0; round < rounds; ++round) {
        Change change = kinds[round % 4];
        SCOPED_TRACE("round " + std::to_string(round) + ", seed " + std::to_string(seed));
        // Level 1 open and coins for a dozen skips, whatever the last round left.
        Progress before = storedProgress(dir.path());
        before = {std::max(before.coins, 0) + 2000, std::max(before.paid, 0), 1};
        storeProgress(dir.path(), before);

        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(fds[0]);
            runGame(dir.path(), change, fds[1]);
        }
        ::close(fds[1]);
        std::string reports = readUntilChanges(fds[0], changesBeforeKill(random));
        ::usleep(static_cast<useconds_t>(delayMicros(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        char buffer[4096];
        for (ssize_t got; (got = ::read(fds[0], buffer, sizeof buffer)) > 0;) {
            reports.append(buffer, static_cast<std::size_t>(got));
        }
        ::close(fds[0]);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the game ended on its own with " << WEXITSTATUS(status);
        Progress after = storedProgress(dir.path());
        expectWhole(change, before, after);
        expectReportedOnDisk(dir.path(), readReports(reports));
    }
}

// Entering a level commits nothing in its own frame; the frame after it commits the tag.
TEST(ProgressKill, TheTagOfALevelEnteredIsOnDiskAFrameLater) {
    ScratchFolder dir;
    ASSERT_FALSE(dir.path().empty());
    storeProgress(dir.path(), {500, 0, 6});
    engine::HeadlessDriver::Options options;
    options.dataDir = dir.path();
    options.draw = false;
    engine::HeadlessDriver driver(options);
    RecordingHost host;
    GameSession session(&host, -1);
    session.launch();
    driver.frames(1);
    engine::Director::get()->switchTo(LevelControler::shareControler()->getSceneByTag(4));
    driver.frames(1);
    ASSERT_EQ(LevelControler::shareControler()->getCurrentLevelTag(), 4);
    engine::SettingsStore disk;
    disk.open(dir.path());
    EXPECT_EQ(disk.getInt("key_current_level", -1), 6) << "the entry frame paid a durable write";
    driver.frames(1);
    disk.open(dir.path());
    EXPECT_EQ(disk.getInt("key_current_level", -1), 4) << "the tag never reached the disk";
    EXPECT_EQ(disk.getInt("key_score", -1), 500);
}
