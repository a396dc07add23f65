/*
 * Plays the tank level through its scene with taps and a stepped clock, checking positions, tags,
 * sounds and dialogs against numbers worked out by hand. The tank starts at x -160 and drives 60
 * points a second; left alone it breaks the bridge at the middle, x 670, while a hero who leaves a
 * stopped tank can walk past x 970 and win. Tests must stop the tank before the jump, since later
 * taps on it do nothing. A level is first decided and only later shows its dialog, so dialog texts
 * are read after waiting for it.
 */
#include "GameConfig.h"
#include "GameFixture.h"
#include "LevelControler.h"
#include "LevelOutcome.h"
#include "Utils.h"
#include "engine/audio/AudioEngine.h"
#include "levels/GameSceneThroughTheBridge.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

using engine::Point;
using Level = GameSceneThroughTheBridge;

namespace {

constexpr const char* EngineSound = "tan-ke-jing-guo.mp3";
constexpr const char* CollapseText = "坦克把桥压垮了,\n豆腐渣工程!";
constexpr const char* WinText = "终于过桥啦!";

class ThroughTheBridgeTest : public GameFixture {
protected:
    // The accessors below dereference the level without a check. A fatal failure in SetUp keeps
    // the test body from running, so a wrong scene is reported here and not as a crash.
    void SetUp() override {
        GameFixture::SetUp();
        launch(3);
        ASSERT_NE(bridgeLevel(), nullptr);
    }

    Level* bridgeLevel() const { return running<Level>(); }
    engine::Sprite* tank() const { return bridgeLevel()->getTanks(); }
    engine::Sprite* hero() const { return bridgeLevel()->getHero(); }
    engine::Sprite* bridge() const { return bridgeLevel()->getBridge(); }

    // On the hull, below the hero riding in the hatch.
    Point tankBody() const { return tank()->getPosition() + Point(100, -40); }
    // On the hero's helmet, above the tank.
    Point heroHead() const { return hero()->getPosition() + Point(0, 60); }

    // Driving from -160, the tank needs about 11.2 s to reach the bridge's breaking point at 510,
    // so a limit of 20 covers every x a test can ask for.
    void waitUntilTankAt(float x) {
        waitUntil([&] { return tank()->getPositionX() >= x; }, 20);
    }
    // The tank halts at x or up to about a point past it, because the position is sampled by
    // frame. Tests therefore read the real stopping place afterwards. A failed ASSERT leaves only
    // this helper, not the calling test.
    void stopTankAt(float x) {
        waitUntilTankAt(x);
        driver->tap(tankBody());
        ASSERT_EQ(tank()->getTag(), Level::TankStopped);
    }
    // The tag is checked on both sides of the jump: busy right after the tap, standing once 1.05 s
    // have passed. Calling this with the hero already out would fail the first check.
    void jumpOutAndLand() {
        driver->tap(heroHead());
        ASSERT_EQ(hero()->getTag(), Level::HeroBusy);
        driver->wait(1.05);
        ASSERT_EQ(hero()->getTag(), Level::HeroStanding);
    }
    // Taps the hero once a second until the level is decided; the number of steps taken.
    int walkUntilDecided() {
        // The limit of 30 ends the loop if the level is never decided; the longest crossing tested
        // takes 12 steps. The hero's position is read again for each tap because he has moved 50
        // points since the last one.
        int steps = 0;
        while (!bridgeLevel()->getIsFinished() && steps < 30) {
            driver->tap(hero()->getPosition());
            driver->wait(1.0);
            ++steps;
        }
        return steps;
    }
    // Being finished is not enough here: the outcome is fixed while the dialog is still to come,
    // and its texts are empty until then.
    void waitForDialog() {
        waitUntil([&] { return bridgeLevel()->getIsGameOver(); }, 30);
    }
    // He follows the tank each frame before the tank's move of that frame, so he trails it by a point.
    void expectRiding() const {
        EXPECT_NEAR(hero()->getPositionX(), tank()->getPositionX() - 20, 1.01);
        EXPECT_FLOAT_EQ(hero()->getPositionY(), tank()->getPositionY() + 50);
    }
    // Id 0 stands for no sound, which is what the level holds when effects are muted, so it never
    // counts as live.
    bool engineSoundLive(unsigned id) const { return id != 0 && audio().isEffectLive(id); }
};

} // namespace

TEST_F(ThroughTheBridgeTest, BuildsTheSceneWithTheTankDrivingInFromTheLeft) {
    EXPECT_EQ(bridgeLevel()->getMessages(),
              (std::vector<std::string>{"到了对面，你就赢了！", "停下坦克\n人走过桥.",
                                        "点击坦克停下，\n再点击人，跳下\n重复点击人走到对面."}));
    EXPECT_EQ(audio().currentMusic(), "ji-jing.mp3");
    EXPECT_TRUE(audio().isMusicPlaying());
    EXPECT_FLOAT_EQ(audio().musicVolume(), 0.3f);

    // Drawing order: background, hero, tank over him, bridge over both.
    const auto& actors = bridgeLevel()->getActors()->getChildren();
    // Fatal, because the lines below index up to 3.
    ASSERT_EQ(actors.size(), 4u);
    EXPECT_EQ(actors[1], hero());
    EXPECT_EQ(actors[2], tank());
    EXPECT_EQ(actors[3], bridge());
    EXPECT_EQ(bridge()->getPosition(), Point(670, 116));
    EXPECT_NEAR(tank()->getPositionX(), -160, 2);
    EXPECT_FLOAT_EQ(tank()->getPositionY(), 276);
    expectRiding();
    // Riding is a third state, told apart from both busy and standing.
    EXPECT_NE(hero()->getTag(), Level::HeroBusy);
    EXPECT_NE(hero()->getTag(), Level::HeroStanding);

    EXPECT_EQ(tank()->getTag(), Level::TankDriving);
    // Comparing whole lists proves two things at once: the engine sound was started exactly once,
    // and the level kept that sound's id, which it needs to stop it later.
    ASSERT_EQ(effectIdsPlayed(audio(), EngineSound), std::vector<unsigned>{bridgeLevel()->getTankSoundId()});
    EXPECT_TRUE(engineSoundLive(bridgeLevel()->getTankSoundId()));
    // The hero rides along.
    driver->wait(2);
    // Two seconds at 60 points a second add 120, so the tank should be near x -40.
    EXPECT_NEAR(tank()->getPositionX(), -160 + 120, 2);
    expectRiding();
}

TEST_F(ThroughTheBridgeTest, LeftAloneTheTankBreaksTheBridgeAtItsMiddle) {
    unsigned engine = bridgeLevel()->getTankSoundId();
    // Steps one frame at a time so that the time and position read afterwards belong to the frame
    // in which the collapse began. The tank covers 670 points from -160 to 510; its box reaches
    // 160 further, to the middle at 670.
    while (bridge()->getTag() != Level::BridgeCollapsing && driver->time() < 20) {
        driver->frames(1);
    }
    // The tank's box reaches M + (0, -44) when its centre is at x 510, about 11.2 s in.
    EXPECT_NEAR(driver->time(), 670.0 / 60, 0.1);
    EXPECT_NEAR(tank()->getPositionX(), 511, 2);
    EXPECT_TRUE(engineSoundLive(engine));

    // It rolls on while the bridge shakes, then stops with its sound.
    driver->wait(0.5);
    // The two waits bracket the moment of decision: not yet at 0.5 s, done by 0.57 s. At 60 points
    // a second the tank rolls about 0.54 * 60 = 32 points in between, which gives the expected
    // stop near 543.
    EXPECT_FALSE(bridgeLevel()->getIsFinished());
    driver->wait(0.07);
    EXPECT_TRUE(bridgeLevel()->getIsFinished());
    float stoppedAt = tank()->getPositionX();
    EXPECT_NEAR(stoppedAt, 511 + 0.54 * 60, 3);
    EXPECT_FALSE(engineSoundLive(engine));
    std::vector<unsigned> stopped = effectIdsStopped(audio());
    // Only the presence of the engine's id is checked, so other effects may be stopped at the same
    // time.
    EXPECT_NE(std::count(stopped.begin(), stopped.end(), engine), 0);
    EXPECT_FALSE(audio().isMusicPlaying());
    EXPECT_EQ(hero()->getTag(), Level::HeroBusy);
    EXPECT_EQ(timesPlayed(audio(), "bridge_broken.mp3"), 1);
    EXPECT_EQ(timesPlayed(audio(), "bridge_screem.mp3"), 1);
    // The level is already decided here, but the dialog has yet to appear.
    EXPECT_TRUE(dialogTexts(bridgeLevel(), "over").empty());

    waitForDialog();
    EXPECT_EQ(dialogTexts(bridgeLevel(), "over"), std::vector<std::string>{CollapseText});
    EXPECT_EQ(bridge()->frameName(), "bridge-rupture-05.png");
    // Tank and hero fall by the same 320 + 116 = 436 points: the tank from 276 to -160, the hero
    // from his seat at 326 to -110. Sideways the tank stays where it stopped.
    EXPECT_NEAR(tank()->getPositionY(), 276 - 320 - 116, 0.5);
    EXPECT_NEAR(tank()->getRotation(), 100, 0.5);
    EXPECT_NEAR(hero()->getPositionY(), 326 - 436, 0.5);
    EXPECT_NEAR(tank()->getPositionX(), stoppedAt, 0.5);
    // A loss opens no further level.
    EXPECT_EQ(LevelControler::shareControler()->getLastLevelTag(), 1);
}

// A place to stop the tank and the number of taps that then wins. Stopped at 100, the hero lands
// at 380 and has 590 points to go: 11 steps bring him to 930, the 12th to 980, past 970. From 505
// he lands at 785 and needs 4.
struct StopCase {
    float tankX;
    int steps;
};

class BridgeCrossing : public ThroughTheBridgeTest, public ::testing::WithParamInterface<StopCase> {};

TEST_P(BridgeCrossing, StopJumpAndWalkWinsOnTheStepThatPassesTheLine) {
    // Makes this the highest open level, so that the win opens level 4 and pays 10 on top of the
    // starting 100. Without it neither value would change.
    LevelControler::shareControler()->setLastLevelTag(3);
    unsigned engine = bridgeLevel()->getTankSoundId();
    stopTankAt(GetParam().tankX);
    EXPECT_FALSE(engineSoundLive(engine));
    // Exactly one stop, for the engine's own id.
    EXPECT_EQ(effectIdsStopped(audio()), std::vector<unsigned>{engine});
    float stoppedAt = tank()->getPositionX();
    // A second of waiting would move a driving tank 60 points, so an unchanged x shows it has
    // really halted.
    driver->wait(1);
    EXPECT_FLOAT_EQ(tank()->getPositionX(), stoppedAt);

    jumpOutAndLand();
    EXPECT_TRUE(bridgeLevel()->getIsHeroOutOfTank());
    // The jump carries him 300 forward from his seat, which is 20 behind the tank's centre, and
    // puts him 28 lower than he rode.
    EXPECT_FLOAT_EQ(hero()->getPositionX(), stoppedAt - 20 + 300);
    EXPECT_FLOAT_EQ(hero()->getPositionY(), 326 - 28);

    EXPECT_EQ(walkUntilDecided(), GetParam().steps);
    EXPECT_EQ(timesPlayed(audio(), "bridge_hohoho.mp3"), 1);
    EXPECT_FALSE(bridgeLevel()->getIsHeroRunOver());
    waitForDialog();
    EXPECT_EQ(dialogTexts(bridgeLevel(), "win"), std::vector<std::string>{WinText});
    EXPECT_TRUE(dialogTexts(bridgeLevel(), "over").empty());
    // Off the right edge; the last step's move adds to the walk-off.
    EXPECT_GE(hero()->getPositionX(), 1340 + 55);
    // The bridge's tag stays -1 as long as no collapse has begun.
    EXPECT_EQ(bridge()->getTag(), -1);
    EXPECT_EQ(LevelControler::shareControler()->getLastLevelTag(), 4);
    EXPECT_EQ(GameConfig::shareConfig()->getScore(), 110);
}

// Landing at x - 20 + 300, each step 50 further; the win line is 970.
INSTANTIATE_TEST_SUITE_P(StopPoints, BridgeCrossing,
                         ::testing::Values(StopCase{100, 12}, StopCase{320, 8}, StopCase{505, 4}),
                         [](const auto& info) { return "TankAt" + std::to_string(int(info.param.tankX)); });

// Where the hero leaves the moving tank, and whether it catches him. He lands 280 ahead of that x
// and is caught when the tank is 119 behind him, so at x + 161. From 360 that is 521, before the
// tank's final stop near 543; from 400 it would be 561, which it never reaches.
struct JumpCase {
    float tankX;
    bool runOver;
};

class JumpFromDrivingTank : public ThroughTheBridgeTest, public ::testing::WithParamInterface<JumpCase> {};

TEST_P(JumpFromDrivingTank, NothingStopsTheTankAndTheBridgeBreaks) {
    waitUntilTankAt(GetParam().tankX);
    driver->tap(heroHead());
    ASSERT_TRUE(bridgeLevel()->getIsHeroOutOfTank());
    waitForDialog();
    EXPECT_EQ(bridgeLevel()->getIsHeroRunOver(), GetParam().runOver);
    // The sound belongs to being run over, so it plays once in that case and not at all otherwise.
    EXPECT_EQ(timesPlayed(audio(), "bridge_stop.mp3"), GetParam().runOver ? 1 : 0);
    EXPECT_EQ(dialogTexts(bridgeLevel(), "over"), std::vector<std::string>{CollapseText});
    // Out on the bridge, where he landed, he falls with it.
    EXPECT_NEAR(hero()->getPositionY(), 326 - 28 - 436, 0.5);
    // One engine start and no walking sound show that nothing but the jump was triggered by the
    // single tap.
    EXPECT_EQ(timesPlayed(audio(), EngineSound), 1);
    EXPECT_EQ(timesPlayed(audio(), "bridge_walk.WAV"), 0);
    // Caught late, he is hidden once the flattening ends, after the dialog.
    driver->wait(1.5);
    EXPECT_EQ(hero()->isVisible(), !GetParam().runOver);
}

// Jumping from a tank at x 380 or less lets it catch him before it reaches the middle.
INSTANTIATE_TEST_SUITE_P(JumpPoints, JumpFromDrivingTank,
                         ::testing::Values(JumpCase{140, true}, JumpCase{360, true}, JumpCase{400, false},
                                           JumpCase{480, false}),
                         [](const auto& info) { return "TankAt" + std::to_string(int(info.param.tankX)); });

TEST_F(ThroughTheBridgeTest, ARunOverHeroStopsMidStepIsHiddenAndTakesNoMoreTaps) {
    waitUntilTankAt(140);
    jumpOutAndLand();
    // A step taken when the tank is 6 points from catching him: it does so 0.6 s into the step.
    while (hero()->getPositionX() - tank()->getPositionX() > 125) {
        driver->frames(1);
    }
    driver->tap(hero()->getPosition());
    // The time limit keeps the loop finite if he is never caught; the assertion after it then
    // fails.
    while (!bridgeLevel()->getIsHeroRunOver() && driver->time() < 12) {
        driver->frames(1);
    }
    ASSERT_TRUE(bridgeLevel()->getIsHeroRunOver());
    EXPECT_FALSE(bridgeLevel()->getIsFinished());
    EXPECT_EQ(timesPlayed(audio(), "bridge_stop.mp3"), 1);
    float flattenedAt = hero()->getPositionX();
    driver->wait(1);
    // An unchanged x shows the rest of the interrupted step was dropped and did not carry on under
    // the flattening.
    EXPECT_FLOAT_EQ(hero()->getPositionX(), flattenedAt);
    EXPECT_EQ(hero()->frameName(), "hero-run-over-02.png");
    EXPECT_FALSE(bridgeLevel()->getIsTouchAvailable());
    // Together with the second already waited this brackets the hiding: still visible after 1.9 s,
    // gone after 2.
    driver->wait(0.9);
    EXPECT_TRUE(hero()->isVisible());
    driver->wait(0.1);
    EXPECT_FALSE(hero()->isVisible());
    driver->tap(hero()->getPosition());
    // The one walking sound is from the step before he was caught, so the tap on the hidden hero
    // added none.
    EXPECT_EQ(timesPlayed(audio(), "bridge_walk.WAV"), 1);
    waitForDialog();
    EXPECT_EQ(dialogTexts(bridgeLevel(), "over"), std::vector<std::string>{CollapseText});
}

class TankAfterTheJump : public ThroughTheBridgeTest, public ::testing::WithParamInterface<bool> {};

// Runs with the tank halted and with it moving, since a tap must neither restart the one nor stop
// the other. Jumping at 150 puts the hero at 430, where he would be caught at 311; the moving tank
// gets only to about 280, so no collision disturbs the check.
TEST_P(TankAfterTheJump, TapsOnTheTankDoNothing) {
    bool stoppedFirst = GetParam();
    if (stoppedFirst) {
        stopTankAt(150);
    } else {
        waitUntilTankAt(150);
    }
    jumpOutAndLand();
    int tag = tank()->getTag();
    std::size_t stops = effectIdsStopped(audio()).size();
    // Read before the tap, so the frames the tap itself takes count too: about 62 points in all,
    // where the second of waiting alone gives 60.
    float from = tank()->getPositionX();
    driver->tap(tankBody());
    driver->wait(1);
    EXPECT_EQ(tank()->getTag(), tag);
    EXPECT_EQ(timesPlayed(audio(), EngineSound), 1);
    EXPECT_EQ(effectIdsStopped(audio()).size(), stops);
    EXPECT_NEAR(tank()->getPositionX() - from, stoppedFirst ? 0 : 62, 1.01);
}

INSTANTIATE_TEST_SUITE_P(StoppedOrDriving, TankAfterTheJump, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Stopped" : "Driving"; });

TEST_F(ThroughTheBridgeTest, TapsOnTheHeroMidJumpOrMidStepChangeNothing) {
    stopTankAt(300);
    float seat = hero()->getPositionX();
    driver->tap(heroHead());
    // The waits of 0.4 and 0.65 s add up to the 1.05 s of a full jump, with both taps falling
    // while he is in the air.
    driver->wait(0.4);
    driver->tap(hero()->getPosition());
    driver->tap(tankBody());
    driver->wait(0.65);
    EXPECT_EQ(hero()->getTag(), Level::HeroStanding);
    EXPECT_FLOAT_EQ(hero()->getPositionX(), seat + 300);
    EXPECT_EQ(timesPlayed(audio(), "bridge_jump.mp3"), 1);
    EXPECT_EQ(tank()->getTag(), Level::TankStopped);

    driver->tap(hero()->getPosition());
    // Touch is closed for the length of a step, which is why the second tap half a second later
    // adds neither distance nor sound.
    EXPECT_FALSE(bridgeLevel()->getIsTouchAvailable());
    driver->wait(0.5);
    driver->tap(hero()->getPosition());
    driver->wait(0.5);
    EXPECT_TRUE(bridgeLevel()->getIsTouchAvailable());
    EXPECT_FLOAT_EQ(hero()->getPositionX(), seat + 300 + 50);
    EXPECT_EQ(timesPlayed(audio(), "bridge_walk.WAV"), 1);
}

TEST_F(ThroughTheBridgeTest, TheTankStopsAndRestartsAtSixtyPointsASecondWithItsOwnSound) {
    // Three rounds of about 180 points each bring the tank from -160 to roughly 380, well short of
    // 510, so the bridge does not interfere.
    for (int round = 0; round < 3; ++round) {
        driver->wait(1);
        driver->tap(tankBody());
        ASSERT_EQ(tank()->getTag(), Level::TankStopped);
        driver->wait(0.5);
        driver->tap(tankBody());
        ASSERT_EQ(tank()->getTag(), Level::TankDriving);
        float from = tank()->getPositionX();
        driver->wait(2);
        EXPECT_NEAR(tank()->getPositionX() - from, 120, 1.01);
    }
    // Every stop silenced the sound of the run it ended.
    std::vector<unsigned> played = effectIdsPlayed(audio(), EngineSound);
    // One start at launch and three restarts make four sounds. The three stops must name the first
    // three ids in order, leaving the last one playing.
    ASSERT_EQ(played.size(), 4u);
    EXPECT_EQ(effectIdsStopped(audio()), std::vector<unsigned>(played.begin(), played.end() - 1));
    EXPECT_EQ(bridgeLevel()->getTankSoundId(), played.back());
    EXPECT_TRUE(engineSoundLive(played.back()));
    for (std::size_t run = 0; run + 1 < played.size(); ++run) {
        EXPECT_FALSE(engineSoundLive(played[run]));
    }
}

TEST_F(ThroughTheBridgeTest, ATapWhereHeroAndTankOverlapMakesHimJump) {
    waitUntilTankAt(300);
    Point overlap = hero()->getPosition() + Point(0, -40);
    // Confirms that the point also lies on the tank; otherwise the tap would say nothing about
    // which of the two goes first.
    ASSERT_TRUE(Utils::getRect(tank()).contains(overlap));
    driver->tap(overlap);
    EXPECT_TRUE(bridgeLevel()->getIsHeroOutOfTank());
    EXPECT_EQ(tank()->getTag(), Level::TankDriving);
}

TEST_F(ThroughTheBridgeTest, TheTankCannotBeRestartedWhileTheBridgeShakes) {
    while (bridge()->getTag() != Level::BridgeCollapsing && driver->time() < 20) {
        driver->frames(1);
    }
    // The tap lands within the half second or so in which the tank still rolls, before the level
    // is decided.
    driver->tap(tankBody());
    waitForDialog();
    EXPECT_EQ(timesPlayed(audio(), EngineSound), 1);
    EXPECT_FALSE(engineSoundLive(bridgeLevel()->getTankSoundId()));
    EXPECT_EQ(dialogTexts(bridgeLevel(), "over"), std::vector<std::string>{CollapseText});
}

TEST_F(ThroughTheBridgeTest, TheMiddleTestUsesTheFullBoxTheRunOverTestTheNarrowedOne) {
    // The hero lands at 480 and his box reaches 55 to each side, so its left edge is at 425. With
    // the tank at 280 its full box ends at 440 and the narrowed one at 344. Moving the tank by
    // hand tests each edge without waiting for it to drive.
    stopTankAt(200);
    jumpOutAndLand();
    float heroX = hero()->getPositionX();
    // The full box overlaps the hero by 15 points; the narrowed box stays 81 points short.
    tank()->setPosition(heroX - 200, tank()->getPositionY());
    driver->frames(2);
    EXPECT_FALSE(bridgeLevel()->getIsHeroRunOver());
    // Touching edges count.
    tank()->setPosition(heroX - 119, tank()->getPositionY());
    driver->frames(1);
    EXPECT_TRUE(bridgeLevel()->getIsHeroRunOver());
    EXPECT_EQ(bridge()->getTag(), -1);
    // The full box's right edge touching the middle point starts the collapse.
    tank()->setPosition(509.5f, tank()->getPositionY());
    driver->frames(1);
    EXPECT_EQ(bridge()->getTag(), -1);
    tank()->setPosition(510, tank()->getPositionY());
    driver->frames(1);
    EXPECT_EQ(bridge()->getTag(), Level::BridgeCollapsing);
}

TEST_F(ThroughTheBridgeTest, TheWinLineIsThreeHundredPointsPastTheMiddle) {
    // The halted tank can neither catch him nor break the bridge, so the hero's position alone
    // decides. He is placed half a point short of 670 + 300 and then exactly on it, which shows
    // that reaching the line counts.
    stopTankAt(200);
    jumpOutAndLand();
    hero()->setPosition(969.5f, hero()->getPositionY());
    driver->frames(2);
    EXPECT_FALSE(bridgeLevel()->getIsFinished());
    hero()->setPosition(970, hero()->getPositionY());
    driver->frames(1);
    EXPECT_TRUE(bridgeLevel()->getIsFinished());
    // Once he walks off, taps leave him to it.
    driver->tap(hero()->getPosition());
    EXPECT_EQ(timesPlayed(audio(), "bridge_walk.WAV"), 0);
    waitForDialog();
    EXPECT_EQ(dialogTexts(bridgeLevel(), "win"), std::vector<std::string>{WinText});
    // Not the highest open level: nothing opens, nothing is paid.
    EXPECT_EQ(LevelControler::shareControler()->getLastLevelTag(), 1);
    EXPECT_EQ(GameConfig::shareConfig()->getScore(), 100);
}

TEST_F(ThroughTheBridgeTest, WithSoundOffTheLevelPlaysSilentlyAndStopsNothing) {
    // The fixture has already launched the level with its sound, so the level is started again for
    // the setting to apply from its first frame. The check after the launch makes sure the setting
    // survived the restart.
    GameConfig::shareConfig()->setIsMute4Effect(true);
    stop();
    launch(3);
    ASSERT_TRUE(GameConfig::shareConfig()->getIsMute4Effect());
    EXPECT_EQ(bridgeLevel()->getTankSoundId(), 0u);
    stopTankAt(300);
    // With id 0 there is nothing to stop, so halting the tank must not send a stop to the audio
    // engine.
    EXPECT_TRUE(effectIdsStopped(audio()).empty());
    jumpOutAndLand();
    walkUntilDecided();
    waitForDialog();
    EXPECT_EQ(dialogTexts(bridgeLevel(), "win"), std::vector<std::string>{WinText});
}
