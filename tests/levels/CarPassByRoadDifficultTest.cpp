/*
 * Plays level 22, a car on a road blocked by a stone, through two kinds of input: accelerometer
 * readings that throw the stone and touches that drive the car or lift the stone. A tap on the car
 * starts it and the next one stops it; stopping on the finish wins, while hitting the stone or the
 * end of the road loses. The phone must first be held flat for a while before swings count, so the
 * helpers feed readings in that order and then drive. Most endings are read through one helper
 * that waits for the end and returns the dialog's text.
 */
#include "GameConfig.h"
#include "GameFixture.h"
#include "LevelControler.h"
#include "LevelOutcome.h"
#include "NodeSearch.h"
#include "engine/render/FrameCache.h"
#include "levels/GameSceneCarPassByRoadDifficult.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

using engine::Point;
using Level = GameSceneCarPassByRoadDifficult;

namespace {

constexpr const char* CrashText = "石头也敢撞!\n土豪都不敢,你牛.";
constexpr const char* WinText = "看来小子你有两下\n子.";
constexpr const char* CrashSound = "car_passby_road_difficult_zhuangshitou.mp3";
constexpr Point CarHome{250, 236};
constexpr Point StoneHome{695, 237};
constexpr Point FinishAt{1026, 227};

engine::Size frameSize(const char* name) {
    engine::SpriteFrame* frame = engine::FrameCache::shared().frame(name);
    return frame ? frame->originalSize() : engine::Size();
}

// One accelerometer sample, handed to the driver axis by axis.
struct Reading {
    double x, y, z;
};
constexpr Reading AtRest{0, 0, -1};
// Sharp enough along x to count and still along the other axes. Its x also lies above -0.01, so a
// swing helps to make an unready phone ready.
constexpr Reading Swing{1.5, 0, 0};

class CarPassByRoadDifficultTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        launch(22);
        ASSERT_NE(road(), nullptr);
    }

    Level* road() const { return running<Level>(); }
    engine::Sprite* car() const { return road()->getcar(); }
    engine::Sprite* stone() const { return road()->getStone(); }

    void feed(Reading reading, int times = 1) {
        for (int i = 0; i < times; ++i) {
            driver->accelerate(reading.x, reading.y, reading.z);
        }
    }
    // Eleven readings held flat make the phone ready; three swings then throw the stone.
    void throwStone() {
        // The order matters, as swings given to a phone that is not ready are lost. The assertions
        // here end this helper and not the calling test.
        feed(AtRest, 11);
        ASSERT_TRUE(road()->getIsTiltReady());
        feed(Swing, 3);
        ASSERT_EQ(road()->getShakeCount(), Level::StoneThrown);
    }
    void tapCar() { driver->tap(car()->getPosition()); }
    // Expects a standing car, because the first tap would stop a moving one. The wait also ends
    // when the game does, so a crash on the way does not use up the 20 s. x is the car's centre,
    // which stops at x or a little beyond.
    void driveUntil(float x) {
        tapCar();
        waitUntil([&] { return car()->getPositionX() >= x || road()->getIsGameOver(); }, 20);
        tapCar();
    }
    // Returns an empty string when the level has not ended within 20 s, which one test uses to
    // show that nothing happened. A win and a loss together count as a failure.
    std::string outcome() {
        waitUntil([&] { return road()->getIsGameOver(); }, 20);
        std::vector<std::string> won = dialogTexts(road(), "win");
        std::vector<std::string> lost = dialogTexts(road(), "over");
        EXPECT_LE(won.size() + lost.size(), 1u);
        return !won.empty() ? won.front() : !lost.empty() ? lost.front() : "";
    }
    std::filesystem::path shot() const { return std::filesystem::path(driver->dataDir()) / "share.png"; }
    // A PNG of the window's size: the signature, then the header's width and height.
    bool shotIsWindowPicture() const {
        std::ifstream in(shot(), std::ios::binary);
        unsigned char head[24] = {};
        in.read(reinterpret_cast<char*>(head), sizeof head);
        // PNG stores its numbers with the highest byte first: the bytes 0, 0, 5, 60 make 5 * 256 +
        // 60 = 1340. The width starts at byte 16, after the 8 bytes of signature and the length
        // and type of the first chunk, and the height at byte 20.
        auto word = [&](int at) {
            return head[at] << 24 | head[at + 1] << 16 | head[at + 2] << 8 | head[at + 3];
        };
        // A missing file or one shorter than 24 bytes leaves the stream failed, so the answer is
        // then false.
        return in && head[1] == 'P' && head[2] == 'N' && head[3] == 'G' && word(16) == 1340 &&
               word(20) == 640;
    }
};

} // namespace

TEST_F(CarPassByRoadDifficultTest, LaysOutTheRoadWithTheStoneInTheMiddle) {
    EXPECT_EQ(road()->getMessages(),
              (std::vector<std::string>{"把石头甩开;", "拿起你的手机向下甩三\n下,石头就立马滚蛋!",
                                        "如果石头不滚，请您跳\n过本关卡!因为你\n手机没有重力感应!"}));
    EXPECT_EQ(audio().currentMusic(), "huaji-kongbu.mp3");
    EXPECT_FLOAT_EQ(audio().musicVolume(), 0.3f);
    EXPECT_TRUE(road()->isAccelerometerEnabled());
    engine::SpriteBatch* actors = road()->getActors();
    ASSERT_NE(actors->childWithTag(Level::BackgroundTag), nullptr);
    EXPECT_EQ(actors->childWithTag(Level::BackgroundTag)->getPosition(), Point(670, 320));
    EXPECT_EQ(actors->childWithTag(Level::FinishTag), road()->getFinish());
    EXPECT_EQ(actors->childWithTag(Level::StoneTag), stone());
    EXPECT_EQ(road()->getFinish()->getPosition(), FinishAt);
    EXPECT_EQ(stone()->getPosition(), StoneHome);
    EXPECT_EQ(car()->getPosition(), CarHome);
    EXPECT_EQ(car()->getZOrder(), 2);
    EXPECT_EQ(car()->frameName(), "exhaust-00.png");
    // Three clouds drifting at the top.
    auto clouds = findAll<engine::Sprite>(
        actors, [](engine::Sprite* sprite) { return sprite->frameName().rfind("cloud-", 0) == 0; });
    ASSERT_EQ(clouds.size(), 3u);
    driver->wait(4);
    // The first cloud drifts right by 70 points in 12 s, from 421 to about 444.3 after four
    // seconds; the second drifts left by 60 in 8 s, from 744 to 714.
    EXPECT_NEAR(clouds[0]->getPositionX(), 670 - 249 + 70.0 * 4 / 12, 1);
    EXPECT_NEAR(clouds[1]->getPositionX(), 670 + 74 - 60.0 * 4 / 8, 1);
}

TEST_F(CarPassByRoadDifficultTest, TheStoneIsSizedSoThatThePicturesTouchAtTheCrash) {
    float carWidth = frameSize("exhaust-00.png").width;
    float stoneWidth = frameSize("stone.png").width;
    // When the pictures touch, their centres are half a car and half a stone apart: 0.5 w + 0.22 w
    // = 0.72 w. That is how far the car's narrowed rectangle reaches ahead of its centre, so the
    // crash comes at that moment.
    EXPECT_NEAR(stoneWidth, 0.44f * carWidth, 2);
    for (const char* frame : {"exhaust-01.png", "exhaust-02.png", "exhaust-03.png"}) {
        EXPECT_EQ(frameSize(frame), frameSize("exhaust-00.png")) << frame;
    }
    EXPECT_EQ(frameSize("background-01.png"), frameSize("background.png"));
    EXPECT_EQ(frameSize("background.png").width, 1600);
}

TEST_F(CarPassByRoadDifficultTest, DrivingIntoTheStoneCrashes) {
    LevelControler::shareControler()->setLastLevelTag(22);
    tapCar();
    EXPECT_TRUE(road()->getIsDriving());
    EXPECT_EQ(timesPlayed(audio(), "car_passby_road_difficult_kaiche.mp3"), 1);
    driver->wait(1);
    // The car drives 90 points a second. Even the 445 points to the stone's centre would take less
    // than 5 s, so the 6 s allowed below are enough.
    EXPECT_NEAR(car()->getPositionX() - CarHome.x, 90, 3);
    waitUntil([&] { return timesPlayed(audio(), CrashSound) > 0; }, 6);
    // Where the car stood at the crash: its narrowed rectangle keeps x + 0.28 w to x + 0.72 w.
    float width = car()->getContentSize().width;
    // Taking 0.72 w off the rectangle's right end gives the car's centre, and half a width more
    // gives the front of its picture.
    float carFront = road()->getCarRect().maxX() - 0.72f * width + width / 2;
    float stoneBack = StoneHome.x - stone()->getContentSize().width / 2;
    EXPECT_NEAR(carFront, stoneBack, 2);
    EXPECT_FALSE(road()->getIsTouchAvailable());
    auto booms = spritesShowing(road()->getActors(), "boom-01.png");
    ASSERT_EQ(booms.size(), 1u);
    EXPECT_EQ(booms[0]->getTag(), Level::BoomTag);
    EXPECT_EQ(outcome(), CrashText);
    // The burst picture is there from the crash on but has been removed by the time the dialog is
    // up.
    EXPECT_EQ(road()->getActors()->childWithTag(Level::BoomTag), nullptr);
    // The stone tumbled: 420 and back 60 degrees, coming to rest 40 points on.
    EXPECT_FLOAT_EQ(stone()->getRotation(), 360);
    EXPECT_EQ(stone()->getPosition(), StoneHome + Point(40, 0));
    EXPECT_EQ(LevelControler::shareControler()->getLastLevelTag(), 22);
}

TEST_F(CarPassByRoadDifficultTest, ThreeSwingsThrowTheStoneAndStoppingOnTheFinishWins) {
    LevelControler::shareControler()->setLastLevelTag(22);
    throwStone();
    EXPECT_EQ(timesPlayed(audio(), "car_passby_road_difficult_feishitou.mp3"), 1);
    driver->wait(2);
    // Two seconds of flight, give or take the frames of the swings.
    EXPECT_NEAR(stone()->getPositionX(), StoneHome.x + 400, 7);
    // The whole flight runs from x 695 to 1.4 * 1340 = 1876, which is 1181 points, and turns the
    // stone by 1500 degrees. After 400 points that makes about 508.
    EXPECT_NEAR(stone()->getRotation(), 1500 * 400 / (1.4 * 1340 - StoneHome.x), 9);
    EXPECT_EQ(stone()->getPositionY(), StoneHome.y);
    // Swings after the throw are not counted.
    feed(Swing, 3);
    EXPECT_EQ(road()->getShakeCount(), Level::StoneThrown);
    EXPECT_EQ(timesPlayed(audio(), "car_passby_road_difficult_feishitou.mp3"), 1);

    // The centre stops just past x 930, short of the finish's own centre at 1026, and that already
    // counts as standing on it.
    driveUntil(930);
    EXPECT_FALSE(road()->getIsDriving());
    EXPECT_EQ(outcome(), WinText);
    EXPECT_EQ(timesPlayed(audio(), "car_passby_road_difficult_win.mp3"), 1);
    EXPECT_EQ(timesPlayed(audio(), CrashSound), 0);
    EXPECT_EQ(LevelControler::shareControler()->getLastLevelTag(), 23);
    EXPECT_EQ(GameConfig::shareConfig()->getScore(), 110);
}

// Passing over the finish is not enough: without the second tap the car runs on and ends with the
// same sound and text as a crash into the stone.
TEST_F(CarPassByRoadDifficultTest, DrivingThroughTheFinishEndsAtTheWall) {
    throwStone();
    tapCar();
    EXPECT_EQ(outcome(), CrashText);
    EXPECT_EQ(timesPlayed(audio(), CrashSound), 1);
    EXPECT_EQ(timesPlayed(audio(), "car_passby_road_difficult_win.mp3"), 0);
    // Crashed just past the edge, then thrown back 100 points.
    EXPECT_NEAR(car()->getPositionX(), 1340 + 0.04 * car()->getContentSize().width - 100, 3);
}

TEST_F(CarPassByRoadDifficultTest, AStopBeforeTheFinishWaitsAndTheDriveGoesOnFromThere) {
    throwStone();
    // With the stone gone the car can halt at x 600, where neither finish nor wall is reached.
    driveUntil(600);
    float stoppedAt = car()->getPositionX();
    EXPECT_EQ(car()->frameName(), "exhaust-00.png");
    driver->wait(2);
    EXPECT_FLOAT_EQ(car()->getPositionX(), stoppedAt);
    EXPECT_FALSE(road()->getIsGameOver());
    tapCar();
    driver->wait(1);
    EXPECT_NEAR(car()->getPositionX() - stoppedAt, 90, 3);
    tapCar();
    // The car was stopped again near x 690, so the helper waits its full 20 s and reports no
    // ending.
    EXPECT_EQ(outcome(), "");
    driveUntil(930);
    EXPECT_EQ(outcome(), WinText);
}

struct SwingCase {
    const char* name;
    std::vector<Reading> readings;
    // The swings the level should have counted once the readings have been fed in order.
    int counted;
};

class SwingTest : public CarPassByRoadDifficultTest, public ::testing::WithParamInterface<SwingCase> {};

TEST_P(SwingTest, OnlySharpSwingsAlongXOnAReadyPhoneCount) {
    for (const Reading& reading : GetParam().readings) {
        feed(reading);
    }
    EXPECT_EQ(road()->getShakeCount(), GetParam().counted);
    // No case reaches three counted swings, so the stone must still be in its place.
    EXPECT_EQ(stone()->getPosition(), StoneHome);
}

std::vector<Reading> flat(int n) {
    return std::vector<Reading>(n, AtRest);
}
// Joins two series so that a case can be read in the order it is fed; a is taken by value and
// serves as the result.
std::vector<Reading> operator+(std::vector<Reading> a, const std::vector<Reading>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The cases place the limit for x between 1.2, which is too soft, and 1.5, in either direction. A
// sharp x does not count when y or z moves strongly along with it.
INSTANTIATE_TEST_SUITE_P(
    Readings, SwingTest,
    ::testing::Values(
        // A swing reads x above -0.01 too: the eleventh reading makes the phone ready.
        SwingCase{"TenSwingsOnAFreshPhone", std::vector<Reading>(10, Swing), 0},
        SwingCase{"ReadyAfterEleven", flat(11) + std::vector<Reading>{Swing, Swing}, 2},
        // Held upside down the phone never gets ready.
        SwingCase{"UpsideDown", std::vector<Reading>(30, {-0.5, 0, 1}) + std::vector<Reading>{Swing, Swing},
                  0},
        SwingCase{"TooSoft", flat(11) + std::vector<Reading>{{1.2, 0, 0}, {-1.2, 0, 0}}, 0},
        SwingCase{"BackwardsCounts", flat(11) + std::vector<Reading>{{-1.5, 0, 0}}, 1},
        SwingCase{"AlsoAlongY", flat(11) + std::vector<Reading>{{2.5, -2.5, -1}, {1.5, 0, 1.0}}, 0},
        // Eleven readings tilted down make it unready again.
        SwingCase{"TiltedAway",
                  flat(11) + std::vector<Reading>(11, {-0.5, 0, 0}) + std::vector<Reading>{Swing}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CarPassByRoadDifficultTest, SwingsWhileTheStoneMovesAreNotCounted) {
    feed(AtRest, 11);
    feed(Swing, 2);
    ASSERT_EQ(road()->getShakeCount(), 2);
    driver->press(StoneHome);
    driver->move(StoneHome + Point(0, 10));
    driver->release(StoneHome + Point(0, 10));
    // The stone is falling back from the small lift, so these swings are dropped, while the two
    // counted before are kept.
    feed(Swing, 2);
    EXPECT_EQ(road()->getShakeCount(), 2);
    driver->wait(1);
    EXPECT_EQ(stone()->getPosition(), StoneHome);
    // The phone is still ready and the count still 2, so a single swing now throws the stone.
    feed(Swing);
    EXPECT_EQ(road()->getShakeCount(), Level::StoneThrown);
}

TEST_F(CarPassByRoadDifficultTest, SwingsDoNotCountUnderThePauseMenuNorAfterACrash) {
    feed(AtRest, 11);
    road()->showMenu();
    // These three would throw the stone if the menu did not hold them back. The wait after closing
    // the menu shows that they are not made up for later.
    feed(Swing, 3);
    road()->hideMenu();
    EXPECT_EQ(road()->getShakeCount(), 0);
    EXPECT_EQ(road()->getTiltCounter(), 0);
    driver->wait(1);
    EXPECT_EQ(stone()->getPosition(), StoneHome);

    tapCar();
    waitUntil([&] { return timesPlayed(audio(), CrashSound) > 0; }, 6);
    driver->wait(1.5);
    // The whole sequence is repeated, readiness included, so the count of 0 comes from the crash
    // and not from an unready phone.
    feed(AtRest, 11);
    feed(Swing, 3);
    EXPECT_EQ(road()->getShakeCount(), 0);
    EXPECT_EQ(timesPlayed(audio(), "car_passby_road_difficult_feishitou.mp3"), 0);
}

TEST_F(CarPassByRoadDifficultTest, AnUpwardDragLiftsTheStoneWhichFallsBackWithAThud) {
    driver->press(StoneHome);
    driver->move(StoneHome + Point(0, 10));
    driver->move(StoneHome + Point(0, 30));
    EXPECT_EQ(stone()->getPosition(), StoneHome + Point(0, 30));
    // Too big a step, or downwards: the stone stays.
    driver->move(StoneHome + Point(0, 80));
    driver->move(StoneHome + Point(0, 20));
    // The steps of 10 and 20 upwards were followed. The one from 30 to 80 is a jump of 50 and the
    // one back to 20 goes down, so both were refused.
    EXPECT_EQ(stone()->getPosition(), StoneHome + Point(0, 30));
    driver->release(StoneHome + Point(0, 20));
    driver->wait(0.5);
    // The stone counts as up until it has landed, which happens between 0.5 and 0.95 s after the
    // release.
    EXPECT_TRUE(road()->getIsStoneUp());
    // Drags during the fall do nothing.
    driver->press(stone()->getPosition());
    driver->move(stone()->getPosition() + Point(0, 10));
    driver->release(stone()->getPosition());
    driver->wait(0.45);
    EXPECT_EQ(stone()->getPosition(), StoneHome);
    EXPECT_FALSE(road()->getIsStoneUp());
    EXPECT_EQ(timesPlayed(audio(), "car_passby_road_difficult_shitoudiaolou.mp3"), 1);
    auto* background = static_cast<engine::Sprite*>(road()->getActors()->childWithTag(Level::BackgroundTag));
    // The landing sets the background in motion; after a further 1.1 s it shows its usual picture
    // again.
    EXPECT_GT(background->runningActionCount(), 0);
    driver->wait(1.1);
    EXPECT_EQ(background->frameName(), "background.png");
}

TEST_F(CarPassByRoadDifficultTest, EachStartOfTheCarSavesThePictureOfTheLevel) {
    EXPECT_FALSE(std::filesystem::exists(shot()));
    tapCar();
    EXPECT_TRUE(shotIsWindowPicture());
    tapCar();
    // Removing the first picture means that the one found at the end can only come from the second
    // start.
    std::filesystem::remove(shot());
    // Stopping writes nothing; starting again writes it anew.
    EXPECT_FALSE(std::filesystem::exists(shot()));
    tapCar();
    EXPECT_TRUE(shotIsWindowPicture());
}
