#include "SolutionReplay.h"

#include "GameConfig.h"
#include "GameEvents.h"
#include "GameFixture.h"
#include "GhostFinger.h"
#include "JniUtil.h"
#include "LevelControler.h"
#include "NodeSearch.h"
#include "desktop/DesktopHost.h"
#include "engine/platform/RecordedMessageBox.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace {


std::string fileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Every file of the data folder but the picture a level may take for sharing: the settings store and its
// journals, byte for byte.
using SavedState = std::map<std::string, std::string>;

SavedState savedState(const std::string& dataDir) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(dataDir)) {
        if (entry.path().filename() != "share.png") {
            files[entry.path().filename().string()] = fileBytes(entry.path());
        }
    }
    return files;
}

// The names of the files that differ, so that a failure does not print a database.
std::vector<std::string> changedFiles(const SavedState& before, const SavedState& after) {
    std::vector<std::string> changed;
    for (const auto& [name, bytes] : after) {
        auto old = before.find(name);
        if (old == before.end() || old->second != bytes) {
            changed.push_back(name);
        }
    }
    for (const auto& [name, bytes] : before) {
        if (!after.count(name)) {
            changed.push_back(name);
        }
    }
    return changed;
}

// The book pressed on a level: what the show told, in order.
class SolutionReplayTest : public GameFixture {
protected:
    struct Dialog {
        std::string kind;
        bool duringReplay;
    };

    void SetUp() override {
        GameFixture::SetUp();
        GameEvents::setListener({
            [this](const std::string& kind, const std::string&) {
                dialogs.push_back({kind, replaying});
            },
            {},
            [this](int change) { coinsAnimated.push_back(change); },
            {},
            [this](const std::string& op, int, bool won) {
                replaying = op == "start";
                stops += op == "stop";
                wonReplay = won;
            },
        });
    }
    void TearDown() override {
        GameEvents::setListener({});
        JniUtil::setChannel(host.get());
        GameFixture::TearDown();
    }

    // The level on the data as a player who has come this far: a real win would open the next level.
    void launchAtHighest(int tag) {
        launch(tag);
        LevelControler::shareControler()->setLastLevelTag(tag);
        driver->frames(1);
    }

    void pressBook() {
        // Level 1's introduction keeps every touch off for its first seconds.
        driver->wait(3.5);
        // Where the level puts its book (one level moves it off what the player must touch).
        driver->tap(level()->walkthroughPlace());
        driver->frames(1);
    }

    bool waitForStop(double seconds) {
        return waitUntil([this] { return stops > 0; }, seconds);
    }

    GhostFinger* ghost() const {
        engine::Scene* scene = engine::Director::get()->currentScene();
        for (engine::Node* child : scene->getChildren()) {
            if (auto* finger = dynamic_cast<GhostFinger*>(child)) {
                return finger;
            }
        }
        return nullptr;
    }

    std::vector<Dialog> dialogs;
    std::vector<int> coinsAnimated;
    bool replaying = false;
    int stops = 0;
    bool wonReplay = false;
};

class EveryLevelReplay : public SolutionReplayTest, public ::testing::WithParamInterface<int> {};

TEST_P(EveryLevelReplay, TheBookPlaysTheSolutionToAWinAndChangesNothing) {
    int tag = GetParam();
    launchAtHighest(tag);
    int coins = GameConfig::shareConfig()->getScore();
    auto before = savedState(driver->dataDir());
    host = std::make_unique<RecordingHost>();
    JniUtil::setChannel(host.get());

    pressBook();
    ASSERT_TRUE(SolutionReplay::isPlaying()) << "level " << tag;
    ASSERT_TRUE(waitForStop(240)) << "level " << tag;

    EXPECT_TRUE(wonReplay) << "level " << tag;
    ASSERT_FALSE(dialogs.empty()) << "level " << tag;
    EXPECT_EQ(dialogs.back().kind, "win") << "level " << tag;
    EXPECT_TRUE(dialogs.back().duringReplay) << "level " << tag;
    EXPECT_TRUE(coinsAnimated.empty()) << "level " << tag;
    driver->frames(2);
    EXPECT_EQ(GameConfig::shareConfig()->getScore(), coins) << "level " << tag;
    EXPECT_EQ(LevelControler::shareControler()->getLastLevelTag(), tag) << "level " << tag;
    EXPECT_EQ(changedFiles(before, savedState(driver->dataDir())), std::vector<std::string>{})
        << "level " << tag;
    // The host heard the book and then only the level given back, never the replayed one.
    std::vector<std::string> expected = {JniUtil::buildMessage("gameRaiders", std::to_string(tag), ""),
                                         JniUtil::buildMessage("ad", "checkAdWallScore", "")};
    EXPECT_EQ(host->messages(), expected) << "level " << tag;
    ASSERT_NE(level(), nullptr) << "level " << tag;
    EXPECT_EQ(level()->getLevelTag(), tag);
    EXPECT_FALSE(level()->isReplay());
    EXPECT_FALSE(level()->getIsGameOver());
    EXPECT_EQ(level()->getPGameWin(), nullptr);
    EXPECT_FALSE(SolutionReplay::isPlaying());
}

INSTANTIATE_TEST_SUITE_P(Levels, EveryLevelReplay, ::testing::Range(1, 25));

// The player takes the level back with a touch anywhere or the back key, and gets it as at its start.
struct Interruption {
    const char* name;
    std::function<void(engine::HeadlessDriver&)> act;
};

class ReplayInterrupted : public SolutionReplayTest, public ::testing::WithParamInterface<Interruption> {};

TEST_P(ReplayInterrupted, GivesTheLevelBackAfresh) {
    launchAtHighest(7);
    pressBook();
    driver->wait(3);
    ASSERT_TRUE(SolutionReplay::isPlaying());
    GetParam().act(*driver);
    driver->frames(2);
    EXPECT_EQ(stops, 1);
    EXPECT_FALSE(wonReplay);
    EXPECT_FALSE(SolutionReplay::isPlaying());
    ASSERT_NE(level(), nullptr);
    EXPECT_FALSE(level()->isReplay());
    EXPECT_EQ(level()->getLevelTag(), 7);
    // Nothing more is played into it: it stays undecided however long the player waits.
    driver->wait(10);
    EXPECT_FALSE(level()->getIsGameOver());
    EXPECT_TRUE(dialogs.empty());
}

INSTANTIATE_TEST_SUITE_P(Ways, ReplayInterrupted,
                         ::testing::Values(Interruption{"Tap",
                                                        [](engine::HeadlessDriver& d) {
                                                            d.tap({900, 400});
                                                        }},
                                           Interruption{"BackKey",
                                                        [](engine::HeadlessDriver& d) { d.backKey(); }}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SolutionReplayTest, TheGhostFingerPressesWhereTheSolutionTouches) {
    launch(6);
    pressBook();
    // Level 6's solution waits 1.5 s, then taps the pulley at (670, 470).
    ASSERT_TRUE(waitUntil([this] { return ghost() && ghost()->isPressed(); }, 3));
    EXPECT_EQ(ghost()->getPosition(), engine::Point(670, 470));
    EXPECT_GT(ghost()->getZOrder(), level()->getZOrder());
}

TEST_F(SolutionReplayTest, WhatAFingerCannotShowGetsASignBesideIt) {
    launch(21);
    pressBook();
    // Level 21 leaves the app and comes back once the stranger is dead, about 3 s in.
    ASSERT_TRUE(waitUntil([this] { return ghost() && ghost()->isShowingSign(); }, 5));
    EXPECT_FALSE(ghost()->isPressed());
}

TEST_F(SolutionReplayTest, ALevelWithoutASolutionIgnoresTheBook) {
    launch(99);
    engine::Node* before = runningLayer();
    pressBook();
    driver->frames(2);
    EXPECT_FALSE(SolutionReplay::isPlaying());
    EXPECT_EQ(stops, 0);
    EXPECT_EQ(runningLayer(), before);
}

TEST_F(SolutionReplayTest, TheHostCannotAskForTheReplayOfALevelNotPlayed) {
    launch(5);
    EXPECT_FALSE(SolutionReplay::start(6));
    EXPECT_EQ(stops, 0);
    EXPECT_TRUE(SolutionReplay::start(5));
    // One show at a time: a second ask while it plays is refused.
    EXPECT_FALSE(SolutionReplay::start(5));
}

// The desktop's book no longer opens a box of hint texts: it shows the solution played.
TEST_F(SolutionReplayTest, TheDesktopAnswersTheBookWithTheReplay) {
    launch(4);
    DesktopHost desktop{std::nullopt, false};
    JniUtil::setChannel(&desktop);
    driver->messageBox().clear();
    pressBook();
    EXPECT_TRUE(SolutionReplay::isPlaying());
    EXPECT_TRUE(driver->messageBox().messages().empty());
}

} // namespace
