#include "GameConfig.h"
#include "GameFixture.h"
#include "LevelControler.h"
#include "LevelOutcome.h"
#include "NodeSearch.h"
#include "Utils.h"
#include "engine/base/RefPtr.h"
#include "engine/render/FrameCache.h"
#include "levels/GameScenePlayThePlane.h"

#include <gtest/gtest.h>

using engine::Point;
using Level = GameScenePlayThePlane;

namespace {

constexpr const char* WinText = "三十六计\n走为上计。";
constexpr const char* LoseText = "这么多飞机\n想玩死我咩!";
constexpr const char* ShotSound = "play_the_plane_bullet.mp3";
constexpr const char* KillSound = "play_the_plane_enemy1_down.mp3";
constexpr const char* CrashSound = "play_the_plane_game_over.mp3";

class PlayThePlaneTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        launch(5);
        ASSERT_NE(plane(), nullptr);
    }

    Level* plane() const { return running<Level>(); }
    engine::Sprite* hero() const { return plane()->getHero(); }
    engine::Size frameSize(const char* name) const {
        engine::SpriteFrame* frame = engine::FrameCache::shared().frame(name);
        return frame ? frame->originalSize() : engine::Size();
    }
    // Presses on the plane and slides the finger by the offset, the finger staying down.
    void dragBy(Point offset) {
        Point from = hero()->getPosition();
        driver->press(from);
        driver->move(from + offset);
    }
    // An enemy low enough to put the plane beside it, where the plane's own shots, all flying up the
    // middle, cannot reach it.
    engine::Sprite* enemyAwayFromTheShots() {
        engine::Sprite* found = nullptr;
        waitUntil(
            [&] {
                for (const auto& enemy : plane()->getEnemys()) {
                    float x = enemy->getPositionX();
                    if ((x < 450 || x > 890) && x > 200 && x < 1140 && enemy->getPositionY() < 440) {
                        found = enemy.get();
                        return true;
                    }
                }
                return false;
            },
            10);
        return found;
    }
};

} // namespace

TEST_F(PlayThePlaneTest, TheStartingPlaneFiresAtOnceAndTheFirstEnemyWaitsAboveTheTop) {
    EXPECT_EQ(plane()->getMessages(),
              (std::vector<std::string>{"你打不过飞机的\n别打飞机快逃吧!", "试着在屏幕找逃生出\n路;",
                                        "将飞机移到屏幕之外\n去。\n"}));
    EXPECT_EQ(audio().currentMusic(), "play_the_plane_game_music.mp3");
    EXPECT_FLOAT_EQ(audio().musicVolume(), 0.5f);
    float planeHeight = hero()->getContentSize().height;
    EXPECT_EQ(hero()->getPosition(), Point(670, planeHeight / 2 + 100));
    EXPECT_EQ(timesPlayed(audio(), ShotSound), 1);
    ASSERT_EQ(plane()->getBullets().size(), 1u);
    engine::Sprite* shot = plane()->getBullets().front();
    EXPECT_EQ(shot->getTag(), Level::BulletTag);
    EXPECT_EQ(shot->frameName(), "enemy1_fly_1.png");
    EXPECT_FLOAT_EQ(shot->getRotation(), 180);
    EXPECT_FLOAT_EQ(shot->getScale(), 0.5f);
    ASSERT_EQ(plane()->getEnemys().size(), 1u);
    engine::Sprite* enemy = plane()->getEnemys().front();
    EXPECT_EQ(enemy->getTag(), Level::EnemyTag);
    // Placed in the first frame, it has fallen at most a frame's worth since.
    EXPECT_NEAR(enemy->getPositionY(), 640 + enemy->getContentSize().height / 2, 2);
    EXPECT_EQ(plane()->getEnemyCount(), 1);
}

TEST_F(PlayThePlaneTest, ThePlaneIsWideEnoughToBeRammedPastItsOwnShots) {
    // The shot's box is a whole enemy frame, the plane's rammable box two thirds of its width: an enemy
    // can slip past the shots into that box only if the plane is more than 1.5 enemies wide.
    engine::Size planeSize = frameSize("hero_fly_1.png");
    engine::Size enemySize = frameSize("enemy1_fly_1.png");
    EXPECT_GE(planeSize.width, 1.9f * enemySize.width);
    EXPECT_EQ(enemySize.width, 100);
    for (const char* frame : {"hero_fly_2.png", "hero_blowup_1.png", "hero_blowup_2.png", "hero_blowup_3.png",
                              "hero_blowup_4.png", "hero_blowup_5.png"}) {
        EXPECT_EQ(frameSize(frame), planeSize) << frame;
    }
    for (const char* frame :
         {"enemy1_blowup_1.png", "enemy1_blowup_2.png", "enemy1_blowup_3.png", "enemy1_blowup_4.png"}) {
        EXPECT_EQ(frameSize(frame), enemySize) << frame;
    }
    EXPECT_EQ(frameSize("background.png"), engine::Size(1600, 640));
}

TEST_F(PlayThePlaneTest, ShootingDownEnemiesNeverWinsAndOneShotIsAlwaysInTheAir) {
    bool alwaysOneShot = true;
    for (int frame = 0; frame < 6 * 60 && !plane()->getIsGameOver(); ++frame) {
        driver->frames(1);
        alwaysOneShot = alwaysOneShot && plane()->getBullets().size() == 1;
    }
    EXPECT_TRUE(alwaysOneShot);
    EXPECT_GT(timesPlayed(audio(), KillSound), 0);
    EXPECT_GT(timesPlayed(audio(), ShotSound), 20);
    EXPECT_TRUE(dialogTexts(plane(), "win").empty());
    EXPECT_GT(plane()->getEnemyCount(), 3);
}

struct EscapeCase {
    float dx;
    bool wins;
};

class PlayThePlaneEscape : public PlayThePlaneTest, public ::testing::WithParamInterface<EscapeCase> {};

TEST_P(PlayThePlaneEscape, WinsOnceTheCentreIsMoreThanHalfAPlanePastASide) {
    LevelControler::shareControler()->setLastLevelTag(5);
    dragBy(Point(GetParam().dx, 0));
    driver->frames(1);
    bool won = dialogTexts(plane(), "win") == std::vector<std::string>{WinText};
    EXPECT_EQ(won, GetParam().wins);
    EXPECT_EQ(plane()->getIsGameOver(), GetParam().wins);
    EXPECT_EQ(LevelControler::shareControler()->getLastLevelTag(), GetParam().wins ? 6 : 5);
}

// The plane starts at x 670 and is 200 wide: it has escaped beyond x -100 or 1440.
INSTANTIATE_TEST_SUITE_P(Sides, PlayThePlaneEscape,
                         ::testing::Values(EscapeCase{-770, false}, EscapeCase{-771, true},
                                           EscapeCase{770, false}, EscapeCase{771, true},
                                           EscapeCase{-600, false}),
                         [](const auto& info) {
                             float dx = info.param.dx;
                             return std::string(dx < 0 ? "Left" : "Right") +
                                    std::to_string(int(dx < 0 ? -dx : dx));
                         });

TEST_F(PlayThePlaneTest, TheWinIsSignalledOnceAndThePlaneStillFollowsTheFinger) {
    dragBy(Point(-800, 0));
    driver->move(hero()->getPosition() + Point(900, 0));
    driver->move(hero()->getPosition() + Point(-900, 0));
    driver->release(hero()->getPosition());
    driver->wait(1);
    EXPECT_EQ(dialogTexts(plane(), "win"), std::vector<std::string>{WinText});
    EXPECT_EQ(hero()->getPositionX(), 670 - 800);
    EXPECT_EQ(GameConfig::shareConfig()->getScore(), 100);
    // Shots are no longer refired once the plane has gone.
    int shots = timesPlayed(audio(), ShotSound);
    driver->wait(1);
    EXPECT_EQ(timesPlayed(audio(), ShotSound), shots);
    EXPECT_TRUE(plane()->getBullets().empty());
}

TEST_F(PlayThePlaneTest, ThePlaneCannotLeaveAtTheTopOrTheBottom) {
    float half = hero()->getContentSize().height / 2;
    dragBy(Point(0, 2000));
    EXPECT_FLOAT_EQ(hero()->getPositionY(), 640 - half);
    driver->move(hero()->getPosition() + Point(0, -4000));
    EXPECT_FLOAT_EQ(hero()->getPositionY(), half);
    driver->release(hero()->getPosition());
    EXPECT_FALSE(plane()->getIsGameOver());
}

struct RamCase {
    Point enemyOffset; // of the enemy from the plane, when the plane is put beside it
    bool rams;
};

class PlayThePlaneRam : public PlayThePlaneTest, public ::testing::WithParamInterface<RamCase> {};

// The rammable box is the middle two thirds across (±66.7) and the middle third up (±26.7); an enemy's box
// is 100 × 76; a frame of falling moves the enemy by under 2 points.
TEST_P(PlayThePlaneRam, OnlyTheMiddleOfThePlaneCanBeRammed) {
    engine::Sprite* enemy = enemyAwayFromTheShots();
    ASSERT_NE(enemy, nullptr);
    dragBy(enemy->getPosition() - GetParam().enemyOffset - hero()->getPosition());
    driver->frames(2);
    EXPECT_EQ(timesPlayed(audio(), CrashSound), GetParam().rams ? 1 : 0);
    EXPECT_EQ(plane()->getIsGameOver(), GetParam().rams);
}

INSTANTIATE_TEST_SUITE_P(Offsets, PlayThePlaneRam,
                         ::testing::Values(RamCase{{110, 0}, true}, RamCase{{-110, 0}, true},
                                           RamCase{{120, 0}, false}, RamCase{{-120, 0}, false},
                                           RamCase{{0, -60}, true}, RamCase{{0, -70}, false}),
                         [](const auto& info) {
                             return "Dx" + std::to_string(int(info.param.enemyOffset.x) + 200) + "Dy" +
                                    std::to_string(int(info.param.enemyOffset.y) + 200);
                         });

TEST_F(PlayThePlaneTest, ARammedPlaneBurnsAndBlinksBeforeTheDialogAndTheDragStops) {
    engine::Sprite* enemy = enemyAwayFromTheShots();
    ASSERT_NE(enemy, nullptr);
    dragBy(enemy->getPosition() - Point(110, 0) - hero()->getPosition());
    driver->frames(1);
    ASSERT_EQ(timesPlayed(audio(), CrashSound), 1);
    EXPECT_EQ(hero()->getParent(), nullptr);
    EXPECT_FALSE(audio().isMusicPlaying());
    std::vector<engine::Sprite*> burning = spritesShowing(plane(), "hero_blowup_2.png");
    ASSERT_EQ(burning.size(), 1u);
    engine::RefPtr<engine::Sprite> wreck = burning.front();
    Point crashedAt = hero()->getPosition();
    EXPECT_EQ(wreck->getPosition(), crashedAt);
    // The rest of the drag, off the left edge, neither moves the plane nor wins.
    driver->move(Point(-500, 300));
    driver->release(Point(-500, 300));
    EXPECT_EQ(hero()->getPosition(), crashedAt);
    driver->wait(2.8);
    EXPECT_TRUE(dialogTexts(plane(), "over").empty());
    driver->wait(0.2);
    EXPECT_EQ(dialogTexts(plane(), "over"), std::vector<std::string>{LoseText});
    EXPECT_TRUE(dialogTexts(plane(), "win").empty());
    EXPECT_EQ(wreck->getParent(), nullptr);
}

TEST_F(PlayThePlaneTest, EnemiesKeepComingBehindTheDialogButStayFew) {
    dragBy(Point(-800, 0));
    driver->release(hero()->getPosition());
    int before = plane()->getEnemyCount();
    std::size_t most = 0;
    for (int second = 0; second < 20; ++second) {
        driver->wait(1);
        most = std::max(most, plane()->getEnemys().size());
    }
    EXPECT_GT(plane()->getEnemyCount(), before + 10);
    // Each falls for at most 13 s, about two a second come.
    EXPECT_LT(most, 60u);
}

// A window no wider than an enemy still gets enemies, all dropping from the one place there is.
class PlayThePlaneNarrowWindow : public ::testing::TestWithParam<int> {};

TEST_P(PlayThePlaneNarrowWindow, EnemiesDropFromTheOnlyPlaceLeft) {
    engine::HeadlessDriver::Options options;
    options.seed = 7;
    engine::HeadlessDriver driver(options);
    RecordingHost host;
    GameSession session(&host, 5);
    session.launch();
    // The game keeps no layout narrower than 4:3; the level is built anew with that floor lifted.
    engine::Director::get()->setNarrowestLayout(0);
    driver.resize(GetParam(), 640);
    engine::Director::get()->switchTo(LevelControler::shareControler()->getSceneByTag(5));
    driver.frames(1);
    std::vector<float> seen;
    for (int frame = 0; frame < 3 * 60; ++frame) {
        driver.frames(1);
        auto* level =
            dynamic_cast<Level*>(engine::Director::get()->currentScene()->getChildren().front().get());
        ASSERT_NE(level, nullptr);
        for (const auto& enemy : level->getEnemys()) {
            seen.push_back(enemy->getPositionX());
        }
    }
    // The plane's shots bring them down almost at once, but some are seen on their way.
    ASSERT_FALSE(seen.empty());
    for (float x : seen) {
        EXPECT_FLOAT_EQ(x, 50);
    }
    engine::Director::get()->reset(false);
}

// The enemy frame is 100 wide.
INSTANTIATE_TEST_SUITE_P(Widths, PlayThePlaneNarrowWindow, ::testing::Values(60, 100));

TEST_F(PlayThePlaneTest, APlaneLeftAloneIsRammedSoonerOrLater) {
    ASSERT_TRUE(waitUntil([&] { return !dialogTexts(plane(), "over").empty(); }, 90));
    EXPECT_EQ(dialogTexts(plane(), "over"), std::vector<std::string>{LoseText});
    EXPECT_EQ(timesPlayed(audio(), CrashSound), 1);
    EXPECT_TRUE(dialogTexts(plane(), "win").empty());
}
