#include "GameConfig.h"
#include "GameFixture.h"
#include "LevelControler.h"
#include "LevelOutcome.h"
#include "engine/render/ColorLayer.h"
#include "levels/GameSceneDrive.h"

#include <gtest/gtest.h>

using engine::Point;
using Level = GameSceneDrive;

namespace {

constexpr const char* BombText = "怎么被炸掉了,卧槽！！！";
constexpr const char* MineText = "怎么被炸掉了;\n卧槽！！！";
constexpr const char* WinText = "卧槽!\n就这样被你过了！";
constexpr const char* EngineSound = "drive_car.mp3";
constexpr const char* BoomSound = "drive_boom.mp3";
// The drive: 1120 points in 5 s.
constexpr float Speed = 1120.0f / 5;
// Dragged this high the mine stays clear of the car's zone.
constexpr Point MineParking{984, 400};

class DriveTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        launch(7);
        ASSERT_NE(drive(), nullptr);
    }

    Level* drive() const { return running<Level>(); }
    engine::Sprite* car() const { return drive()->getCar(); }
    engine::Sprite* mine() const { return drive()->getMine(); }
    engine::Sprite* explosion() const { return drive()->getExplosion(); }
    // The car starts half off the left edge: tap its visible front.
    Point carFront() const { return car()->getPosition() + Point(120, 0); }
    void tapCar() { driver->tap(carFront()); }
    // Start and stop again at once, then let the bomb go off harmlessly.
    void clearTheBomb() {
        tapCar();
        tapCar();
        ASSERT_FALSE(drive()->getIsCarMoving());
        ASSERT_TRUE(waitUntil([&] { return drive()->getIsBombExploded(); }, 2));
        ASSERT_TRUE(drive()->getIsTouchAvailable());
    }
    void dragMine(Point to) {
        driver->press(mine()->getPosition());
        driver->move(to);
        driver->release(to);
    }
    bool waitForDialog(double seconds = 8) {
        return waitUntil([&] { return drive()->getIsGameOver(); }, seconds);
    }
    engine::Node* flashLayer() const { return drive()->childWithTag(Level::FlashTag); }
    std::size_t dialogs() const {
        return dialogTexts(drive(), "over").size() + dialogTexts(drive(), "win").size();
    }
};

} // namespace

TEST_F(DriveTest, ParksTheCarAtTheLeftEndWithTheBombAndTheMineAhead) {
    EXPECT_EQ(
        drive()->getMessages(),
        (std::vector<std::string>{"车不能太靠近炸弹!", "引爆炸弹后，把车停\n下来。", "拖动地雷将其移开。"}));
    EXPECT_EQ(audio().currentMusic(), "bao-zhou.mp3");
    EXPECT_TRUE(audio().isMusicPlaying());
    EXPECT_FLOAT_EQ(audio().musicVolume(), 0.3f);

    const auto& actors = drive()->getActors()->getChildren();
    ASSERT_EQ(actors.size(), 4u);
    EXPECT_EQ(static_cast<engine::Sprite*>(actors[0].get())->frameName(), "background.png");
    EXPECT_EQ(actors[0]->getPosition(), Point(670, 320));
    // The car is drawn over everything on the road.
    EXPECT_EQ(actors.back(), car());
    EXPECT_EQ(car()->getZOrder(), 1000);
    EXPECT_EQ(car()->getPosition(), Point(0, 155));
    EXPECT_EQ(drive()->getBomb()->getPosition(), Point(687, 108));
    EXPECT_EQ(mine()->getPosition(), Point(984, 92));
    EXPECT_EQ(explosion()->getParent(), drive());
    EXPECT_EQ(explosion()->getZOrder(), 2);
    EXPECT_EQ(explosion()->getPosition(), Point(670, 320));
    EXPECT_FALSE(explosion()->isVisible());
    EXPECT_EQ(drive()->getActors()->childWithTag(Level::FuseTag), nullptr);

    // Left alone nothing happens: the fuse waits for the first start.
    driver->wait(3);
    EXPECT_FALSE(drive()->getIsFuseLit());
    EXPECT_FLOAT_EQ(drive()->getFuseTime(), 0);
    EXPECT_EQ(car()->getPosition(), Point(0, 155));
    EXPECT_TRUE(effectsPlayed().empty());
}

TEST_F(DriveTest, TheFramesAreLargeEnoughForTheBombToCatchAnUninterruptedDrive) {
    // In 1.6 s the car covers 358 points; the bomb reaches a front past x 520.
    EXPECT_GE(car()->getContentSize().width, 330);
    EXPECT_GE(car()->getContentSize().height, 100);
    EXPECT_LE(car()->getContentSize().height, 200);
    // The mine and the car are big enough for a finger.
    EXPECT_GE(mine()->getContentSize().width, 80);
    EXPECT_GE(mine()->getContentSize().height, 50);
    EXPECT_EQ(explosion()->frameName(), "blow_up_01.png");
    EXPECT_EQ(drive()->getBomb()->frameName(), "boom.png");
    EXPECT_GT(drive()->getBomb()->getContentSize().width, 0);
}

TEST_F(DriveTest, StopInTimeLetTheBombGoDragTheMineAwayAndDriveThrough) {
    LevelControler::shareControler()->setLastLevelTag(7);
    double started = driver->time();
    tapCar();
    EXPECT_TRUE(drive()->getIsCarMoving());
    unsigned engine = drive()->getEngineSoundId();
    ASSERT_NE(engine, 0u);
    engine::Node* fuse = drive()->getActors()->childWithTag(Level::FuseTag);
    ASSERT_NE(fuse, nullptr);
    EXPECT_EQ(fuse->getPosition(), Point(718, 155));
    driver->wait(0.1);
    EXPECT_NE(fuse->getRotation(), 0);

    tapCar();
    EXPECT_FALSE(drive()->getIsCarMoving());
    EXPECT_TRUE(audio().isEffectPaused(engine));
    float stoppedAt = car()->getPositionX();
    ASSERT_TRUE(waitUntil([&] { return drive()->getIsBombExploded(); }, 2));
    EXPECT_NEAR(driver->time() - started, 1.6, 2.5 / 60);
    EXPECT_EQ(timesPlayed(audio(), BoomSound), 1);
    EXPECT_EQ(drive()->getBomb(), nullptr);
    EXPECT_EQ(drive()->getActors()->childWithTag(Level::FuseTag), nullptr);
    EXPECT_EQ(drive()->getActors()->getChildren().size(), 3u);
    EXPECT_EQ(explosion()->getPosition(), Point(687, 108));
    EXPECT_TRUE(explosion()->isVisible());
    EXPECT_NE(flashLayer(), nullptr);
    // The blast passes; the road is clear and the car stands where it stopped.
    driver->wait(1.05);
    EXPECT_FALSE(explosion()->isVisible());
    EXPECT_EQ(flashLayer(), nullptr);
    EXPECT_FLOAT_EQ(car()->getPositionX(), stoppedAt);
    EXPECT_EQ(dialogs(), 0u);

    // Lifted, the mine stops at y 230.
    dragMine(MineParking);
    EXPECT_EQ(mine()->getPosition(), Point(984, 230));
    EXPECT_EQ(timesPlayed(audio(), BoomSound), 1);

    // The engine sound goes on where it was paused.
    tapCar();
    EXPECT_FALSE(audio().isEffectPaused(engine));
    EXPECT_EQ(timesPlayed(audio(), EngineSound), 1);
    ASSERT_TRUE(waitForDialog());
    EXPECT_EQ(dialogTexts(drive(), "win"), std::vector<std::string>{WinText});
    EXPECT_TRUE(dialogTexts(drive(), "over").empty());
    EXPECT_GE(car()->getPositionX(), 1120);
    EXPECT_LT(car()->getPositionX(), 1120 + Speed / 60 + 0.01);
    EXPECT_EQ(timesPlayed(audio(), "jian-xiao.mp3"), 1);
    EXPECT_FALSE(audio().isEffectLive(engine));
    EXPECT_FALSE(drive()->getIsTouchAvailable());
    EXPECT_EQ(LevelControler::shareControler()->getLastLevelTag(), 8);
    EXPECT_EQ(GameConfig::shareConfig()->getScore(), 110);
}

// The bomb's text is one line of the script; the dialog wraps it, and never inside the word "卧槽".
TEST_F(DriveTest, TheBombsTextWrapsWithTheExclamationWhole) {
    tapCar();
    ASSERT_TRUE(waitForDialog(3));
    std::vector<std::string> lines;
    for (engine::Node* child : drive()->getChildren()) {
        if (auto* over = dynamic_cast<ModalLayer4GameOver*>(child)) {
            lines = over->getMessageLabel()->lines();
        }
    }
    ASSERT_GT(lines.size(), 1u);
    EXPECT_EQ(lines.back(), "卧槽！！！");
}

TEST_F(DriveTest, AnUninterruptedDriveIsCaughtByTheBombAndTheBlastTakesNoMoreTaps) {
    tapCar();
    unsigned engine = drive()->getEngineSoundId();
    ASSERT_TRUE(waitUntil([&] { return drive()->getIsBombExploded(); }, 2));
    EXPECT_GT(car()->getPositionX() + car()->getContentSize().width / 2, 520);
    EXPECT_FALSE(audio().isEffectLive(engine));
    EXPECT_FALSE(drive()->getIsTouchAvailable());
    float caughtAt = car()->getPositionX();

    // A tap on the mine or the car during the 0.9 s of the blast changes nothing.
    driver->tap(mine()->getPosition());
    tapCar();
    driver->wait(0.3);
    EXPECT_EQ(timesPlayed(audio(), BoomSound), 1);
    EXPECT_FLOAT_EQ(car()->getPositionX(), caughtAt);
    ASSERT_TRUE(waitForDialog(1));
    EXPECT_EQ(explosion()->getPosition(), Point(687, 108));
    driver->wait(1);
    EXPECT_EQ(dialogTexts(drive(), "over"), std::vector<std::string>{BombText});
    EXPECT_EQ(dialogs(), 1u);
    EXPECT_FALSE(explosion()->isVisible());
    EXPECT_EQ(timesPlayed(audio(), EngineSound), 1);
}

struct BombCase {
    float carX;
    bool caught;
};

class DriveBombReach : public DriveTest, public ::testing::WithParamInterface<BombCase> {};

TEST_P(DriveBombReach, OnlyTheCarsFrontAtTheMomentOfTheBlastCounts) {
    tapCar();
    tapCar();
    car()->setPosition(GetParam().carX, car()->getPositionY());
    ASSERT_TRUE(waitUntil([&] { return drive()->getIsBombExploded(); }, 2));
    EXPECT_EQ(drive()->getIsTouchAvailable(), !GetParam().caught);
    driver->wait(1);
    EXPECT_EQ(dialogTexts(drive(), "over"),
              GetParam().caught ? std::vector<std::string>{BombText} : std::vector<std::string>{});
    if (GetParam().caught) {
        return;
    }
    // Safe once the bomb is gone: the car drives past its place into the mine.
    tapCar();
    ASSERT_TRUE(waitForDialog());
    EXPECT_EQ(dialogTexts(drive(), "over"), std::vector<std::string>{MineText});
}

// The car's front is at x + 170; the bomb reaches beyond 520.
INSTANTIATE_TEST_SUITE_P(CarPositions, DriveBombReach,
                         ::testing::Values(BombCase{100, false}, BombCase{350, false}, BombCase{350.5f, true},
                                           BombCase{700, true}),
                         [](const auto& info) {
                             return "CarAt" + std::to_string(int(info.param.carX * 10));
                         });

TEST_F(DriveTest, DrivingOnIntoTheMineBlowsTheCarUp) {
    clearTheBomb();
    unsigned engine = drive()->getEngineSoundId();
    tapCar();
    ASSERT_TRUE(waitUntil([&] { return !drive()->getIsTouchAvailable(); }, 6));
    // The car's zone reaches 115 right of its centre, the mine's 70 left of the mine's.
    EXPECT_GE(car()->getPositionX() + 115, 984 - 70);
    EXPECT_LT(car()->getPositionX() + 115 - Speed / 60, 984 - 70);
    EXPECT_EQ(timesPlayed(audio(), BoomSound), 2);
    EXPECT_FALSE(audio().isEffectLive(engine));
    EXPECT_EQ(explosion()->getPosition(), Point(984, 92));
    EXPECT_TRUE(explosion()->isVisible());
    EXPECT_NE(flashLayer(), nullptr);
    float stoppedAt = car()->getPositionX();
    ASSERT_TRUE(waitForDialog(1));
    EXPECT_EQ(dialogTexts(drive(), "over"), std::vector<std::string>{MineText});
    EXPECT_FLOAT_EQ(car()->getPositionX(), stoppedAt);
    // The mine's blast stays on the screen behind the dialog.
    driver->wait(1);
    EXPECT_TRUE(explosion()->isVisible());
}

TEST_F(DriveTest, ATapOnTheMineSetsItOffWhereverItIs) {
    dragMine(Point(300, 40));
    ASSERT_EQ(mine()->getPosition(), Point(300, 40));
    driver->tap(mine()->getPosition());
    EXPECT_FALSE(drive()->getIsTouchAvailable());
    EXPECT_EQ(explosion()->getPosition(), Point(300, 40));
    ASSERT_TRUE(waitForDialog(1));
    EXPECT_EQ(dialogTexts(drive(), "over"), std::vector<std::string>{MineText});
    EXPECT_FALSE(drive()->getIsFuseLit());
}

TEST_F(DriveTest, AMineTappedDuringTheBombsBlastKeepsItsOwnExplosion) {
    clearTheBomb();
    driver->wait(0.2);
    driver->tap(mine()->getPosition());
    // The bomb's blast would have ended 0.9 s after it began and hidden the shared sprite.
    driver->wait(0.8);
    EXPECT_TRUE(explosion()->isVisible());
    EXPECT_EQ(explosion()->getPosition(), Point(984, 92));
    ASSERT_TRUE(waitForDialog(1));
    EXPECT_EQ(dialogTexts(drive(), "over"), std::vector<std::string>{MineText});
    driver->wait(1);
    EXPECT_TRUE(explosion()->isVisible());
    EXPECT_EQ(dialogs(), 1u);
}

TEST_F(DriveTest, DraggingTheMineOntoTheCarsZoneSetsItOff) {
    // The car's zone: 230 wide around x 0, from y 50 up to 160; the mine's reaches 50 below its centre.
    driver->press(mine()->getPosition());
    driver->move(Point(150, 211));
    driver->frames(2);
    EXPECT_TRUE(drive()->getIsTouchAvailable());
    driver->move(Point(150, 210));
    driver->frames(1);
    EXPECT_FALSE(drive()->getIsTouchAvailable());
    driver->release(Point(150, 210));
    ASSERT_TRUE(waitForDialog(1));
    EXPECT_EQ(dialogTexts(drive(), "over"), std::vector<std::string>{MineText});
    EXPECT_EQ(timesPlayed(audio(), BoomSound), 1);
}

class DriveLostMineTouch : public DriveTest, public ::testing::WithParamInterface<bool> {};

TEST_P(DriveLostMineTouch, LeavesNoArmedMineForTheNextTouch) {
    bool cancelled = GetParam();
    driver->press(mine()->getPosition());
    if (cancelled) {
        driver->cancel(mine()->getPosition());
    } else {
        // The touch is lifted while the pause menu is open; the level never sees its end.
        driver->backKey();
        driver->frames(1);
        driver->release(mine()->getPosition());
        driver->backKey();
        driver->frames(1);
    }
    ASSERT_FALSE(drive()->getMenuIsShow());
    tapCar();
    EXPECT_TRUE(drive()->getIsCarMoving());
    EXPECT_TRUE(drive()->getIsTouchAvailable());
    EXPECT_EQ(timesPlayed(audio(), BoomSound), 0);
    // Nor does a later drag from elsewhere move the mine.
    driver->press(Point(600, 500));
    driver->move(Point(600, 100));
    driver->release(Point(600, 100));
    EXPECT_EQ(mine()->getPosition(), Point(984, 92));
}

INSTANTIATE_TEST_SUITE_P(CancelledOrLiftedWhilePaused, DriveLostMineTouch, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Cancelled" : "LiftedWhilePaused"; });

TEST_F(DriveTest, TheFuseIsLitOnceAndEveryRestartCoversTheFullRoadAtOneSpeed) {
    tapCar();
    driver->wait(0.5);
    tapCar();
    driver->wait(0.5);
    for (int round = 0; round < 2; ++round) {
        tapCar();
        if (round == 0) {
            int fuses = 0;
            for (engine::Node* actor : drive()->getActors()->getChildren()) {
                fuses += actor->getTag() == Level::FuseTag;
            }
            EXPECT_EQ(fuses, 1);
        }
        float from = car()->getPositionX();
        driver->wait(0.5);
        EXPECT_NEAR(car()->getPositionX() - from, Speed * 0.5f, 1);
        tapCar();
        driver->wait(0.2);
    }
    EXPECT_EQ(timesPlayed(audio(), EngineSound), 1);
    // Stopped meanwhile, the bomb went off 1.6 s after the first start, far from the car.
    EXPECT_TRUE(drive()->getIsBombExploded());
    EXPECT_TRUE(drive()->getIsTouchAvailable());
    // Parked after the blast, the car waits for ever.
    driver->wait(5);
    EXPECT_EQ(dialogs(), 0u);
    EXPECT_TRUE(drive()->getIsTouchAvailable());
}

TEST_F(DriveTest, WithSoundOffTheCarStillDrivesAndNothingIsResumedOrStopped) {
    GameConfig::shareConfig()->setIsMute4Effect(true);
    stop();
    launch(7);
    clearTheBomb();
    EXPECT_EQ(drive()->getEngineSoundId(), 0u);
    dragMine(MineParking);
    tapCar();
    ASSERT_TRUE(waitForDialog());
    EXPECT_EQ(dialogTexts(drive(), "win"), std::vector<std::string>{WinText});
    EXPECT_TRUE(effectIdsStopped(audio()).empty());
}
