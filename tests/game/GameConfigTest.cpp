/*
 * The tests cover the player's stored state: coins, the offer wall's paid total, levels, sound and
 * the list of other games. Changes come in through GameConfig, through HostCalls as the host would
 * make them, or straight into the settings store, and are read back from the running game or after
 * stop() and a new launch(). To see what has really reached the disk, some tests open a second
 * SettingsStore on the same data directory. Most balances are worked out from the 100 coins of a
 * first launch.
 */
#include "GameConfig.h"

#include "DMScoreManager.h"
#include "GameFixture.h"
#include "HostCalls.h"
#include "LevelControler.h"
#include "engine/app/Director.h"
#include "engine/base/Log.h"
#include "engine/platform/SettingsStore.h"

#include <climits>
#include <gtest/gtest.h>
#include <string>

namespace {

class GameConfigTest : public GameFixture {};

// The text form of setMoreVersion() appends, so the list is emptied first through the vector form,
// which replaces it. The vector type is spelled out because bare braces could also mean a null
// text pointer.
std::vector<MoreVersionEntry> parsed(const char* text) {
    GameConfig* config = GameConfig::shareConfig();
    config->setMoreVersion(std::vector<MoreVersionEntry>{});
    config->setMoreVersion(text);
    return config->getMoreVersion();
}

} // namespace

TEST_F(GameConfigTest, FirstLaunchStoresHundredCoinsAtOnceWithSoundOn) {
    launch();
    EXPECT_EQ(GameConfig::shareConfig()->getScore(), 100);
    EXPECT_FALSE(GameConfig::shareConfig()->getIsMute4Effect());
    EXPECT_FALSE(GameConfig::shareConfig()->getIsMute4BackgroundMusic());
    // Flushed at once: a killed process finds it on the next launch.
    stop();
    launch();
    // The default of -1 tells a missing key from a stored value.
    EXPECT_EQ(driver->settings().getInt("key_score", -1), 100);
}

TEST_F(GameConfigTest, CoinsSurviveARestartAndNeverWrap) {
    launch();
    GameConfig* config = GameConfig::shareConfig();
    EXPECT_EQ(config->addScore(-20), 80);
    // 80 + INT_MAX does not fit an int, so the balance stops at INT_MAX, and adding 5 more leaves
    // it there.
    EXPECT_EQ(config->addScore(INT_MAX), INT_MAX);
    EXPECT_EQ(config->addScore(5), INT_MAX);
    stop();
    launch();
    EXPECT_EQ(GameConfig::shareConfig()->getScore(), INT_MAX);
}

TEST_F(GameConfigTest, OfferWallTotalsArePaidOncePerPoint) {
    launch();
    struct Step {
        int total;
        int balance;
    };
    // 30, 30, 45 pay +30, 0, +15; then 10 lowers the stored total and 30 pays +20 again.
    const Step steps[] = {{30, 130}, {30, 130}, {45, 145}, {10, 145}, {30, 165}};
    // What is paid is the rise over the stored total: 45 after 30 pays 15. A fall pays nothing but
    // is stored, so later rises count from the lower number.
    for (const Step& step : steps) {
        HostCalls::domoUpdateScore(step.total);
        EXPECT_EQ(GameConfig::shareConfig()->getScore(), step.balance) << "after total " << step.total;
        EXPECT_EQ(GameConfig::shareConfig()->getDMScore(), step.total);
    }
}

TEST_F(GameConfigTest, OfferWallTotalsNearTheIntLimitsDoNotWrap) {
    launch();
    // Taken plainly, INT_MAX - INT_MIN would overflow, and so would adding INT_MAX to the 100
    // coins already held.
    HostCalls::domoUpdateScore(INT_MIN);
    HostCalls::domoUpdateScore(INT_MAX);
    EXPECT_EQ(GameConfig::shareConfig()->getScore(), INT_MAX);
}

TEST_F(GameConfigTest, ANegativeOfferWallTotalIsIgnoredWithOneLineAndPaysNothingLater) {
    std::vector<std::string> problems;
    // The sink holds a reference to the local list, so the previous sink has to be put back before
    // the test ends. The checks up to that point are EXPECTs, which do not leave the test early.
    engine::Log::Sink previous =
        engine::Log::setSink([&problems](engine::LogLevel level, const std::string& text) {
            if (level == engine::LogLevel::Warning || level == engine::LogLevel::Error) {
                problems.push_back(text);
            }
        });
    launch();
    HostCalls::domoUpdateScore(30);
    struct Step {
        int total;
        int balance;
        int stored;
        std::size_t problems;
    };
    // Negative totals leave the paid total alone; 0 still lowers it, so the 10 after it pays again.
    const Step steps[] = {{-1, 130, 30, 1}, {INT_MIN, 130, 30, 2}, {0, 130, 0, 2}, {10, 140, 10, 2}};
    for (const Step& step : steps) {
        HostCalls::domoUpdateScore(step.total);
        EXPECT_EQ(GameConfig::shareConfig()->getScore(), step.balance) << "after total " << step.total;
        EXPECT_EQ(driver->settings().getInt("key_DMScore", -1), step.stored) << "after total " << step.total;
        EXPECT_EQ(problems.size(), step.problems) << "after total " << step.total;
    }
    engine::Log::setSink(previous);
    // The last line logged must name the refused total itself, here INT_MIN.
    EXPECT_NE(problems.back().find("-2147483648"), std::string::npos) << problems.back();
}

TEST_F(GameConfigTest, ANegativeTotalStoredByAnOlderGameCountsAsNothingPaid) {
    launch();
    // Put straight into the store, past the check that HostCalls totals go through. With the
    // negative value read as 0, a total of 0 pays nothing and 5 then pays exactly 5.
    driver->settings().setInt("key_DMScore", INT_MIN);
    HostCalls::domoUpdateScore(0);
    EXPECT_EQ(GameConfig::shareConfig()->getScore(), 100);
    HostCalls::domoUpdateScore(5);
    EXPECT_EQ(GameConfig::shareConfig()->getScore(), 105);
}

TEST_F(GameConfigTest, SharesEarnTwoCoinsEach) {
    launch();
    // Two different arguments are passed and both pay two coins: 100 + 2 + 2 = 104.
    HostCalls::shareSuccess(0);
    HostCalls::shareSuccess(99);
    EXPECT_EQ(GameConfig::shareConfig()->getScore(), 104);
}

TEST_F(GameConfigTest, MoreVersionTextIsReadInNameUrlPairs) {
    launch();
    struct Case {
        const char* text;
        std::vector<MoreVersionEntry> entries;
    };
    // A name left without a URL still makes an entry, but an empty remainder after the last
    // separator does not: "A|a|" gives one entry, "A|a|Lone" two. Hence "||||" is two empty pairs
    // and not three. Null, the empty text and the word "null" give no entries, and bytes that are
    // not valid UTF-8 pass through unchanged.
    const Case cases[] = {
        {"A|a|B|b", {{"A", "a"}, {"B", "b"}}},
        {"", {}},
        {"null", {}},
        {nullptr, {}},
        {"游戏|http://x.cn/1", {{"游戏", "http://x.cn/1"}}},
        {"A|a|Lone", {{"A", "a"}, {"Lone", ""}}},
        {"A|a|", {{"A", "a"}}},
        {"|", {{"", ""}}},
        {"||||", {{"", ""}, {"", ""}}},
        {"\xff\xfe|\x80", {{"\xff\xfe", "\x80"}}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(parsed(c.text), c.entries) << (c.text ? c.text : "(null)");
    }
}

TEST_F(GameConfigTest, MoreVersionAppendsAndSurvivesAHugeText) {
    launch();
    GameConfig* config = GameConfig::shareConfig();
    config->setMoreVersion("A|a");
    config->setMoreVersion("A|a");
    // Equal entries are not merged.
    EXPECT_EQ(config->getMoreVersion().size(), 2u);
    std::string huge(1 << 20, 'x');
    // One separator in a megabyte of text makes a single pair, so the list grows by one, from 2 to
    // 3.
    huge[100] = '|';
    config->setMoreVersion(huge.c_str());
    EXPECT_EQ(config->getMoreVersion().size(), 3u);
}

TEST_F(GameConfigTest, StoredValuesNoPlayerCanHaveAreBroughtIntoRangeOnLoad) {
    struct Case {
        int coins, lastLevel, currentLevel;
        int wantCoins, wantLast, wantCurrent;
    };
    // Coins below 0 become 0, and both level tags are brought into 1 to 25: 99 gives 25, -3 and 0
    // give 1. The last row is in range and stays as it is, even with a current level above the
    // last one.
    const Case cases[] = {
        {-50, 99, -3, 0, 25, 1},
        {INT_MIN, INT_MAX, 0, 0, 25, 1},
        {1100, 7, 25, 1100, 7, 25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.coins);
        launch();
        driver->settings().setInt("key_score", c.coins);
        driver->settings().setInt("key_last_level", c.lastLevel);
        driver->settings().setInt("key_current_level", c.currentLevel);
        // The values must be on disk before the restart, since it is loading that corrects them.
        driver->settings().flush();
        stop();
        launch();
        EXPECT_EQ(GameConfig::shareConfig()->getScore(), c.wantCoins);
        EXPECT_EQ(LevelControler::shareControler()->getLastLevelTag(), c.wantLast);
        EXPECT_EQ(LevelControler::shareControler()->getCurrentLevelTag(), c.wantCurrent);
        stop();
    }
}

// A process killed between the two writes of a payment must find neither of them on disk, or the same
// total would pay again on the next start.
TEST_F(GameConfigTest, AnOfferWallPaymentIsSavedAsOneChange) {
    launch();
    int coinsOnDiskAtSecondWrite = -1;
    // Runs while the payment is being written. The second store reads the disk and not the game's
    // memory, so finding the old 100 there shows that the new balance was not committed ahead of
    // the paid total.
    driver->settings().setWriteObserver([&](const std::string& key, const std::string&) {
        if (key == "key_DMScore") {
            engine::SettingsStore reader;
            reader.open(driver->dataDir());
            coinsOnDiskAtSecondWrite = reader.getInt("key_score", -1);
        }
    });
    DMScoreManager::shareDMScoreManager()->updata(40);
    // A result of -1 would mean that the paid total was never written or that no coins were on
    // disk.
    EXPECT_EQ(coinsOnDiskAtSecondWrite, 100);
    engine::SettingsStore reader;
    reader.open(driver->dataDir());
    EXPECT_EQ(reader.getInt("key_score", 0), 140);
    EXPECT_EQ(reader.getInt("key_DMScore", 0), 40);
}

// A host calling without pause would otherwise pay a durable commit per call on the engine's thread.
TEST_F(GameConfigTest, TheSettingsTheHostCallsOfOneFrameChangeAreSavedInOneCommit) {
    launch();
    int coinsOnDiskDuringTheFrame = -1;
    engine::Director* director = engine::Director::get();
    // One task, so that a slow machine cannot spend the frame's budget for waiting calls before the last of
    // them and leave it for the next frame.
    director->queueTask([&] {
        // Within the task the disk must still show 100. After the frame it holds all three
        // changes: 100 + 30 + 2 = 132 coins, the paid total 30 and the muted effects.
        HostCalls::domoUpdateScore(30);
        HostCalls::shareSuccess(0);
        HostCalls::setIsMute4Effect(1);
        engine::SettingsStore reader;
        reader.open(driver->dataDir());
        coinsOnDiskDuringTheFrame = reader.getInt("key_score", -1);
    });
    driver->frames(1);
    EXPECT_EQ(coinsOnDiskDuringTheFrame, 100);
    engine::SettingsStore reader;
    reader.open(driver->dataDir());
    EXPECT_EQ(reader.getInt("key_score", 0), 132);
    EXPECT_EQ(reader.getInt("key_DMScore", 0), 30);
    EXPECT_TRUE(reader.getBool("key_b_effect", false));
}

// A megabyte of "a|b|" would otherwise build a quarter of a million pages of other games.
TEST_F(GameConfigTest, AHugeListOfOtherGamesIsCutToASaneSizeWithOneLogLine) {
    launch();
    GameConfig* config = GameConfig::shareConfig();
    config->setMoreVersion(std::vector<MoreVersionEntry>{});
    std::string list;
    // Builds 100000 pairs, of which 64 are kept.
    for (int i = 0; i < 100000; ++i) {
        list += "a|b|";
    }
    config->setMoreVersion(list.c_str());
    EXPECT_EQ(config->getMoreVersion().size(), 64u);
    std::string longName;
    // Each character takes three bytes in UTF-8, so the name is 600 bytes long. The limit of 96
    // bytes is room for 32 whole characters.
    for (int i = 0; i < 100; ++i) {
        longName += "游戏";
    }
    config->setMoreVersion(std::vector<MoreVersionEntry>{});
    config->setMoreVersion((longName + "|http://x").c_str());
    ASSERT_EQ(config->getMoreVersion().size(), 1u);
    const std::string& name = config->getMoreVersion()[0].name;
    EXPECT_LE(name.size(), 96u);
    EXPECT_EQ(name.size() % 3, 0u) << "cut between characters, not inside one";
    // What is left must be the beginning of the long name, unchanged.
    EXPECT_EQ(longName.compare(0, name.size(), name), 0);
}
