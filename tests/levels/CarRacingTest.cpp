#include "GameConfig.h"
#include "GameFixture.h"
#include "LevelOutcome.h"
#include "Utils.h"
#include "engine/render/SpriteBatch.h"
#include "levels/GameSceneCarRacing.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <set>
#include <string>

using engine::Point;
using Level = GameSceneCarRacing;

namespace {

constexpr const char* WinText = "我爸是Dorvik！";
constexpr const char* LoseText = "马路杀手最可怕";
constexpr const char* LaneSound = "carRacing_changeline.mp3";
constexpr float Lower = 150;
constexpr float Upper = 350;

class CarRacingTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        launch(11);
        ASSERT_NE(race(), nullptr);
    }

    Level* race() const { return running<Level>(); }
    engine::Sprite* car() const { return race()->getCar(); }
    static int laneOf(const engine::Node* node) { return node->getPositionY() > 250 ? 1 : 0; }
    // A vertical swipe of the given rise in the middle of the road: press one frame, release the next.
    void swipe(float rise, float fromY = 250) {
        driver->press(Point(670, fromY));
        driver->release(Point(670, fromY + rise));
    }
    void chooseLane(int lane) { swipe(lane == 1 ? 100 : -100); }
    // The oncoming car the player's car meets next.
    engine::Sprite* nextCar() const {
        engine::Sprite* next = nullptr;
        for (const auto& oncoming : race()->getCars()) {
            bool ahead = oncoming->getPositionX() + oncoming->getContentSize().width / 2 > 40;
            if (ahead && (!next || oncoming->getPositionX() < next->getPositionX())) {
                next = oncoming.get();
            }
        }
        return next;
    }
    // Plays the race, keeping out of the way of every ordinary car and heading for the Win car once it
    // comes; which car in the order of their coming was the Win car.
    int raceToTheWinCar() {
        // The last car is held by the level, so a new one never has its address.
        int came = 1;
        int winCarNumber = 0;
        engine::Sprite* last = race()->getLastCar();
        for (int frame = 0; frame < 60 * 30 && race()->winOrLose() == Level::NoHit; ++frame) {
            if (race()->getLastCar() != last) {
                last = race()->getLastCar();
                ++came;
                if (last->getTag() == Level::WinCarModel && winCarNumber == 0) {
                    winCarNumber = came;
                }
            }
            engine::Sprite* next = nextCar();
            int wanted = !next                                  ? race()->getLane()
                         : next->getTag() == Level::WinCarModel ? laneOf(next)
                                                                : 1 - laneOf(next);
            if (wanted != race()->getLane()) {
                chooseLane(wanted);
            } else {
                driver->frames(1);
            }
        }
        return winCarNumber;
    }
    bool waitForDialog(double seconds = 3) {
        return waitUntil([&] { return race()->getIsGameOver(); }, seconds);
    }
};

} // namespace

TEST_F(CarRacingTest, StartsInTheLowerLaneOnTwoRoadTilesWithTheFirstCarInTheOtherLane) {
    EXPECT_EQ(race()->getMessages(),
              (std::vector<std::string>{"上下滑动可改变车道！\n不是任何车都能撞的。", "有些车是可以撞的！",
                                        "有一种车写着Win\n,撞它即可过关。"}));
    EXPECT_EQ(audio().currentMusic(), "carRacing_BG.mp3");
    EXPECT_TRUE(audio().isMusicPlaying());
    EXPECT_FLOAT_EQ(audio().musicVolume(), 0.3f);

    // One frame has run: the road moved 6 and the first car came in, 10 points into its drive.
    engine::Sprite* tile1 = race()->getBackground1();
    engine::Sprite* tile2 = race()->getBackground2();
    float w = tile1->getContentSize().width;
    EXPECT_EQ(tile1->frameName(), "bg2.png");
    EXPECT_EQ(tile1->getPosition(), Point(w / 2 - 6, 320));
    EXPECT_EQ(tile2->getPosition(), Point(w / 2 + w - 1 - 6, 320));
    EXPECT_EQ(tile1->getZOrder(), 1);
    EXPECT_EQ(tile2->getZOrder(), 2);
    EXPECT_EQ(car()->frameName(), "car_0.png");
    EXPECT_EQ(car()->getPosition(), Point(226, 150));
    EXPECT_EQ(car()->getZOrder(), 3);
    EXPECT_EQ(car()->getTag(), -1);
    EXPECT_EQ(race()->getLane(), 0);

    ASSERT_EQ(race()->getCars().size(), 1u);
    engine::Sprite* first = race()->getLastCar();
    EXPECT_EQ(race()->getCars().front().get(), first);
    EXPECT_GE(first->getTag(), 1);
    EXPECT_LE(first->getTag(), 8);
    EXPECT_EQ(first->frameName(), "car_" + std::to_string(first->getTag()) + ".png");
    EXPECT_EQ(first->getPosition(), Point(1340 + first->getContentSize().width / 2 - 10, Upper));
    EXPECT_EQ(first->getZOrder(), 2);
    EXPECT_EQ(race()->getCarsUntilWin(), 7);

    // Left alone in its lane the car lets the first car pass.
    ASSERT_TRUE(waitUntil([&] { return first->getPositionX() < 0; }, 3));
    EXPECT_EQ(race()->winOrLose(), Level::NoHit);
    EXPECT_TRUE(effectsPlayed().empty());
}

TEST_F(CarRacingTest, TheArtLetsTheRoadTileCoverWideScreensAndKeepsTheLanesApart) {
    // A tile leaves up to 6 points short of its own width before the other takes over: 1600 + 7.
    EXPECT_GE(race()->getBackground1()->getContentSize().width, 1607);
    EXPECT_EQ(race()->getBackground1()->getContentSize().height, 640);
    engine::Sprite* probe = engine::Sprite::fromFrame("car_0.png");
    for (int model = 0; model <= 9; ++model) {
        SCOPED_TRACE(model);
        ASSERT_TRUE(probe->setFrameByName("car_" + std::to_string(model) + ".png"));
        EXPECT_LE(probe->getContentSize().height, 200);
        EXPECT_GE(probe->getContentSize().width, 150);
    }
    for (const char* frame : {"blow up_01.png", "blow up_02.png", "blow up_03.png", "blow up_04.png"}) {
        EXPECT_TRUE(probe->setFrameByName(frame)) << frame;
    }
}

TEST_F(CarRacingTest, SwerveIntoTheWinCarToWin) {
    EXPECT_EQ(raceToTheWinCar(), 9);
    ASSERT_EQ(race()->winOrLose(), Level::HitWinCar);
    driver->frames(1);
    EXPECT_EQ(timesPlayed(audio(), "carRacing_hehe.mp3"), 1);
    EXPECT_EQ(timesPlayed(audio(), "boom.mp3"), 0);
    EXPECT_EQ(race()->getExplosion(), nullptr);
    // Everything on the road stands still while the car blinks.
    float roadAt = race()->getBackground1()->getPositionX();
    Point winCarAt = race()->getLastCar()->getPosition();
    driver->wait(1);
    EXPECT_FLOAT_EQ(race()->getBackground1()->getPositionX(), roadAt);
    EXPECT_EQ(race()->getLastCar()->getPosition(), winCarAt);
    EXPECT_FALSE(race()->getIsGameOver());
    ASSERT_TRUE(waitForDialog(1.1));
    EXPECT_EQ(dialogTexts(race(), "win"), std::vector<std::string>{WinText});
    EXPECT_TRUE(dialogTexts(race(), "over").empty());
    EXPECT_TRUE(race()->getCars().empty());
    EXPECT_TRUE(car()->isVisible());
}

struct CrashCase {
    const char* name;
    bool swerve; // into the first car, which always comes in the other lane
};

class CarRacingCrash : public CarRacingTest, public ::testing::WithParamInterface<CrashCase> {};

TEST_P(CarRacingCrash, AnOrdinaryCarBlowsThePlayerUp) {
    if (GetParam().swerve) {
        chooseLane(1);
    }
    ASSERT_TRUE(waitUntil([&] { return race()->winOrLose() != Level::NoHit; }, 30));
    ASSERT_EQ(race()->winOrLose(), Level::HitCar);
    driver->frames(1);
    engine::Sprite* blast = race()->getExplosion();
    ASSERT_NE(blast, nullptr);
    EXPECT_EQ(blast->getParent(), race()->getActors());
    EXPECT_EQ(blast->getZOrder(), 4);
    EXPECT_FLOAT_EQ(blast->getScale(), 1.2f);
    EXPECT_EQ(blast->getPosition(), car()->getPosition());
    EXPECT_EQ(timesPlayed(audio(), "boom.mp3"), 1);
    EXPECT_EQ(timesPlayed(audio(), "carRacing_bumb.mp3"), 1);
    EXPECT_EQ(timesPlayed(audio(), "carRacing_hehe.mp3"), 0);
    // The crash cloud flickers through its four frames, 0.09 s each, while the car blinks.
    std::set<std::string> shown;
    for (int frame = 0; frame < 30; ++frame) {
        shown.insert(blast->frameName());
        driver->frames(1);
    }
    EXPECT_EQ(shown.size(), 4u);
    EXPECT_FALSE(race()->getIsGameOver());
    ASSERT_TRUE(waitForDialog(2));
    EXPECT_EQ(dialogTexts(race(), "over"), std::vector<std::string>{LoseText});
    EXPECT_TRUE(dialogTexts(race(), "win").empty());
    EXPECT_TRUE(race()->getCars().empty());
    // The cloud stops where it was.
    std::string stoppedOn = blast->frameName();
    driver->wait(0.5);
    EXPECT_EQ(blast->frameName(), stoppedOn);
}

INSTANTIATE_TEST_SUITE_P(Crashes, CarRacingCrash,
                         ::testing::Values(CrashCase{"SwerveIntoTheFirstCar", true},
                                           CrashCase{"StayInTheLowerLane", false}),
                         [](const auto& info) { return std::string(info.param.name); });

struct SwipeCase {
    float rise;
    int lane;
};

class CarRacingSwipe : public CarRacingTest, public ::testing::WithParamInterface<SwipeCase> {};

TEST_P(CarRacingSwipe, OnlyARiseOfMoreThanFortyPointsPicksALaneButEveryTouchPlaysTheSound) {
    swipe(GetParam().rise);
    EXPECT_EQ(race()->getLane(), GetParam().lane);
    EXPECT_EQ(timesPlayed(audio(), LaneSound), 1);
    // Back down again.
    swipe(-GetParam().rise, 400);
    EXPECT_EQ(race()->getLane(), 0);
    EXPECT_EQ(timesPlayed(audio(), LaneSound), 2);
}

// The rise is cut to whole points before it is compared.
INSTANTIATE_TEST_SUITE_P(Rises, CarRacingSwipe,
                         ::testing::Values(SwipeCase{0, 0}, SwipeCase{40, 0}, SwipeCase{40.9f, 0},
                                           SwipeCase{41, 1}, SwipeCase{300, 1}),
                         [](const auto& info) { return "Rise" + std::to_string(int(info.param.rise * 10)); });

TEST_F(CarRacingTest, TheCarSteersAFifthOfTheWayEachFrame) {
    driver->press(Point(670, 200));
    driver->release(Point(670, 300));
    // The release frame already steered once.
    EXPECT_FLOAT_EQ(car()->getPositionY(), Lower + 200 * 0.2f);
    driver->frames(1);
    EXPECT_FLOAT_EQ(car()->getPositionY(), Lower + 200 * (1 - 0.8f * 0.8f));
    driver->wait(1);
    EXPECT_NEAR(car()->getPositionY(), Upper, 0.01);
    EXPECT_LE(car()->getPositionY(), Upper);
    chooseLane(0);
    EXPECT_LT(car()->getPositionY(), Upper);
    driver->wait(1);
    EXPECT_NEAR(car()->getPositionY(), Lower, 0.01);
}

TEST_F(CarRacingTest, NarrowedBoxesThatTouchMeetAndTheFirstCarInDrawingOrderDecides) {
    // The race stands still: the cars are placed by hand.
    race()->stopUpdate();
    // Player: 220 x 100 narrowed to 132 x 60 around (226, 150), so its right edge is at 292.
    engine::Sprite* first = race()->getLastCar();
    float reach = 292 + first->getContentSize().width * 0.4f;
    first->setPosition(reach, Lower);
    EXPECT_EQ(race()->winOrLose(), Level::HitCar);
    first->setPosition(reach + 0.5f, Lower);
    EXPECT_EQ(race()->winOrLose(), Level::NoHit);
    // Between the lanes it meets cars of either lane.
    car()->setPosition(150, 300);
    first->setPosition(150, Upper);
    EXPECT_EQ(race()->winOrLose(), Level::HitCar);
    car()->setPosition(150, 200);
    first->setPosition(150, Lower);
    EXPECT_EQ(race()->winOrLose(), Level::HitCar);
    car()->setPosition(150, 250);
    EXPECT_EQ(race()->winOrLose(), Level::NoHit);
    car()->setPosition(150, Lower);
    // A Win car drawn after the ordinary one loses to it; alone it wins.
    for (int added = 0; added < 8; ++added) {
        race()->addCar();
    }
    engine::Sprite* special = race()->getLastCar();
    ASSERT_EQ(special->getTag(), Level::WinCarModel);
    for (const auto& oncoming : race()->getCars()) {
        oncoming->setPosition(2000, Upper);
    }
    special->setPosition(150, Lower);
    first->setPosition(150, Lower);
    EXPECT_EQ(race()->winOrLose(), Level::HitCar);
    first->setPosition(2000, Upper);
    EXPECT_EQ(race()->winOrLose(), Level::HitWinCar);
}

TEST_F(CarRacingTest, EveryNinthCarIsTheWinCarInTheLaneThePlayerIsNotIn) {
    // The race stands still: the cars are placed by hand.
    race()->stopUpdate();
    std::set<int> models;
    std::set<float> lanes;
    int specials = 0;
    // The first car came at launch; 8 ordinary cars, then the special one, and again.
    for (int added = 2; added <= 90; ++added) {
        if (added % 9 == 0) {
            chooseLane((added / 9) % 2);
        }
        race()->addCar();
        engine::Sprite* oncoming = race()->getLastCar();
        if (added % 9 == 0) {
            ++specials;
            EXPECT_EQ(oncoming->getTag(), Level::WinCarModel) << added;
            EXPECT_EQ(oncoming->frameName(), "car_9.png");
            EXPECT_EQ(laneOf(oncoming), 1 - race()->getLane()) << added;
            EXPECT_EQ(race()->getCarsUntilWin(), 8);
        } else {
            models.insert(oncoming->getTag());
            lanes.insert(oncoming->getPositionY());
        }
    }
    EXPECT_EQ(specials, 10);
    // Ordinary cars: models 1 to 8 and the two lanes, nothing else.
    EXPECT_EQ(models, (std::set<int>{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(lanes, (std::set<float>{Lower, Upper}));
    EXPECT_EQ(race()->getCars().size(), 90u);
}

TEST_F(CarRacingTest, TheTilesTakeTurnsWithoutAGap) {
    engine::Sprite* tile1 = race()->getBackground1();
    engine::Sprite* tile2 = race()->getBackground2();
    float w = tile1->getContentSize().width;
    // Just before tile 1 leaves the screen.
    tile1->setPosition(-w / 2 + 3, 320);
    tile2->setPosition(-w / 2 + 3 + w - 1, 320);
    for (int frame = 0; frame < 4; ++frame) {
        driver->frames(1);
        float left = std::min(tile1->getPositionX(), tile2->getPositionX()) - w / 2;
        float right = std::max(tile1->getPositionX(), tile2->getPositionX()) + w / 2;
        EXPECT_LE(left, 0) << frame;
        EXPECT_GE(right, 1340 + 7) << frame;
        EXPECT_LE(std::abs(tile1->getPositionX() - tile2->getPositionX()), w - 1) << frame;
    }
    // Tile 1 now follows tile 2, a point over its edge.
    EXPECT_FLOAT_EQ(tile1->getPositionX(), tile2->getPositionX() + w - 1);
}

TEST_F(CarRacingTest, CarsLeaveTheRoadAndTheListOnceBehindTheLeftEdge) {
    engine::RefPtr<engine::Sprite> first = race()->getLastCar();
    float width = first->getContentSize().width;
    ASSERT_TRUE(waitUntil([&] { return first->getPositionX() < -width + 10; }, 4));
    EXPECT_EQ(first->getParent(), race()->getActors());
    driver->frames(1);
    EXPECT_EQ(first->getParent(), nullptr);
    // Nothing of the level holds it any more.
    EXPECT_EQ(first->referenceCount(), 1);
}

TEST_F(CarRacingTest, TouchesDuringTheBlinkStillPlayTheSoundAndPickTheLane) {
    chooseLane(1);
    ASSERT_TRUE(waitUntil([&] { return race()->winOrLose() == Level::HitCar; }, 3));
    driver->frames(1);
    float y = car()->getPositionY();
    int sounds = timesPlayed(audio(), LaneSound);
    chooseLane(0);
    EXPECT_EQ(race()->getLane(), 0);
    EXPECT_EQ(timesPlayed(audio(), LaneSound), sounds + 1);
    driver->wait(0.5);
    EXPECT_FLOAT_EQ(car()->getPositionY(), y);
    ASSERT_TRUE(waitForDialog(2));
    EXPECT_EQ(dialogTexts(race(), "over"), std::vector<std::string>{LoseText});
}

TEST_F(CarRacingTest, LeavingMidRaceThroughThePauseMenuReleasesTheCars) {
    driver->wait(2.5);
    std::vector<engine::RefPtr<engine::Sprite>> kept(race()->getCars().begin(), race()->getCars().end());
    ASSERT_GE(kept.size(), 2u);
    race()->showMenu();
    driver->tap(Point(670 - 200, 320));
    driver->frames(2);
    ASSERT_EQ(race(), nullptr);
    for (const auto& oncoming : kept) {
        EXPECT_EQ(oncoming->referenceCount(), 1);
    }
}

TEST_F(CarRacingTest, OnAWindowNarrowerThanTheGapTheTrafficKeepsComing) {
    // 300 points wide: a car leaves the road at x < -210 or so, short of 300 - 600. A running level keeps
    // its layout when the window changes, so the level is built anew for the narrow window, with no
    // narrowest layout set, as the game keeps none narrower than 4:3.
    engine::Director::get()->setNarrowestLayout(0);
    engine::Director::get()->setSurfaceSize(300, 640);
    race()->restart();
    driver->frames(1);
    ASSERT_EQ(race()->getContentSize().width, 300);
    int came = 0;
    engine::Sprite* last = race()->getLastCar();
    for (int frame = 0; frame < 60 * 8 && came < 2 && race()->winOrLose() == Level::NoHit; ++frame) {
        driver->frames(1);
        if (race()->getLastCar() != last) {
            last = race()->getLastCar();
            ++came;
        }
    }
    EXPECT_GE(came, 1);
    EXPECT_LE(race()->getCars().size(), 1u);
    engine::Director::get()->setSurfaceSize(1340, 640);
}
