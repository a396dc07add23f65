#include "GameFixture.h"
#include "LevelOutcome.h"
#include "NodeSearch.h"
#include "Utils.h"
#include "levels/GameSceneRunAfter.h"

#include <gtest/gtest.h>

using engine::Point;
using Level = GameSceneRunAfter;

namespace {

constexpr const char* BittenText = "我叫Tarvosh！";
constexpr const char* WonText = "狗急跳墙！\n人急咬狗巴扎嘿!";
constexpr float Width = 1340;
// One frame of 1/60 s: 250 dt + 7 forward, 850 dt - 7 backward.
constexpr float ForwardStep = 250.0f / 60 + 7;
constexpr float BackwardStep = 850.0f / 60 - 7;

class RunAfterTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        launch(13);
        ASSERT_NE(chase(), nullptr);
    }

    Level* chase() const { return running<Level>(); }
    engine::Sprite* arrow() const { return chase()->getbackTurn(); }
    engine::Sprite* man() const { return chase()->getactor(); }
    engine::Sprite* dog() const { return chase()->getmonster(); }
    engine::Sprite* bg1() const { return chase()->getbg1(); }
    engine::Sprite* bg2() const { return chase()->getbg2(); }

    bool arrowOnScreen() const {
        engine::Rect box = Utils::boxOf(arrow());
        return box.maxX() > 0 && box.minX() < Width;
    }
    // The two halves join and cover the screen but for a strip of `leftGap` points at its left edge.
    bool streetCoversScreen(float leftGap = 0) const {
        engine::Rect left = Utils::boxOf(bg1());
        engine::Rect right = Utils::boxOf(bg2());
        if (left.minX() > right.minX()) {
            std::swap(left, right);
        }
        return left.minX() <= leftGap && right.minX() <= left.maxX() && right.maxX() >= Width;
    }
    void expectSignsOnTheirHalves() const {
        EXPECT_EQ(chase()->getsign_1()->getPosition(), bg1()->getPosition() + Point(-81, -60));
        EXPECT_EQ(chase()->getsign_2()->getPosition(), bg1()->getPosition() + Point(451, -61));
        EXPECT_EQ(chase()->getsign_3()->getPosition(), bg1()->getPosition() + Point(642, 26));
        EXPECT_EQ(chase()->getsign_4()->getPosition(), bg2()->getPosition() + Point(-81, -35));
        EXPECT_EQ(chase()->getsign_5()->getPosition(), bg2()->getPosition() + Point(642, -45));
        EXPECT_EQ(chase()->getsign_6()->getPosition(), bg1()->getPosition() + Point(-348, -45));
        EXPECT_EQ(arrow()->getPosition(), bg1()->getPosition() + Point(-348, 10));
    }
    void tapArrow() {
        // Aim where it will be on the frame of the press.
        driver->tap(arrow()->getPosition() - Point(ForwardStep, 0));
    }
};

} // namespace

TEST_F(RunAfterTest, TheArtLetsTheStreetJoinAndTheDogReachTheMan) {
    EXPECT_GE(bg1()->getContentSize().width, Width + 12);
    EXPECT_GE(bg2()->getContentSize().width, Width + 12);
    EXPECT_EQ(bg1()->getContentSize(), engine::Size(1600, 640));
    EXPECT_EQ(bg2()->getContentSize(), engine::Size(1600, 640));
    // The dog runs at y 188, the man at y 270: their boxes must overlap in height or the dog never bites.
    EXPECT_GE((dog()->getContentSize().height + man()->getContentSize().height) / 2, 82);
    for (const char* frame : {"man_2.png", "man_3.png", "man_4.png"}) {
        EXPECT_EQ(engine::Sprite::fromFrame(frame)->getContentSize(), man()->getContentSize()) << frame;
    }
    for (const char* frame : {"dog_2.png", "dog_3.png", "dog_4.png"}) {
        EXPECT_EQ(engine::Sprite::fromFrame(frame)->getContentSize(), dog()->getContentSize()) << frame;
    }
    EXPECT_EQ(engine::Sprite::fromFrame("boom_2.png")->getContentSize(),
              engine::Sprite::fromFrame("boom.png")->getContentSize());
}

TEST_F(RunAfterTest, BuildsTheChase) {
    EXPECT_EQ(chase()->getMessages(),
              (std::vector<std::string>{"注意滚动的背景", "其实，只要你比狗凶，\n狗就会怕你的！",
                                        "在滚动的背景点返回\n箭头！"}));
    EXPECT_EQ(audio().currentMusic(), "runafter_BG.mp3");
    EXPECT_FLOAT_EQ(audio().musicVolume(), 0.3f);
    EXPECT_EQ(effectsPlayed(), (std::vector<std::string>{"runafter_run_seven.mp3", "runafter_dogwan.mp3"}));

    // Drawing order: the halves, the signs, the dog, the man on top.
    const auto& actors = chase()->getActors()->getChildren();
    ASSERT_EQ(actors.size(), 11u);
    EXPECT_EQ(actors[0], bg1());
    EXPECT_EQ(actors[1], bg2());
    EXPECT_EQ(actors[8], arrow());
    EXPECT_EQ(actors[9], dog());
    EXPECT_EQ(actors[10], man());
    EXPECT_EQ(arrow()->frameName(), "sign_7.png");
    // One frame has scrolled since set-up.
    EXPECT_FLOAT_EQ(bg1()->getPositionX(), 670 - ForwardStep);
    EXPECT_FLOAT_EQ(bg2()->getPositionX() - bg1()->getPositionX(), 1598);
    expectSignsOnTheirHalves();
    EXPECT_EQ(man()->getPosition(), Point(790, 270));
    EXPECT_FLOAT_EQ(dog()->getPositionY(), 188);
    EXPECT_NEAR(dog()->getPositionX(), 415, 1);
}

TEST_F(RunAfterTest, TheStreetScrollsWithoutGapsAndCarriesItsSigns) {
    for (int frame = 0; frame < 6 * 60; ++frame) {
        float before = bg1()->getPositionX();
        driver->frames(1);
        if (chase()->getIsBitten()) {
            break;
        }
        ASSERT_TRUE(streetCoversScreen()) << "frame " << frame;
        float moved = bg1()->getPositionX() - before;
        // Either a step to the left or a wrap behind the other half.
        if (moved < 0) {
            ASSERT_NEAR(moved, -ForwardStep, 1e-3);
        } else {
            ASSERT_NEAR(bg1()->getPositionX() - bg2()->getPositionX(), 1598, 1e-3);
        }
        expectSignsOnTheirHalves();
    }
}

TEST_F(RunAfterTest, LeftAloneTheDogBitesAfterTheArrowHasPassedTwice) {
    int passes = 0;
    bool wasOnScreen = arrowOnScreen();
    while (!chase()->getIsBitten() && driver->time() < 10) {
        driver->frames(1);
        if (wasOnScreen && !arrowOnScreen()) {
            ++passes;
        }
        wasOnScreen = arrowOnScreen();
    }
    ASSERT_TRUE(chase()->getIsBitten());
    EXPECT_NEAR(driver->time(), 5.8, 0.15);
    EXPECT_EQ(passes, 2);
    EXPECT_FALSE(arrowOnScreen());
    EXPECT_EQ(timesPlayed(audio(), "runafter_dogbitman.mp3"), 1);
    EXPECT_FALSE(chase()->getIsTouchAvailable());
    std::vector<engine::Sprite*> booms = spritesShowing(chase(), "boom.png");
    ASSERT_EQ(booms.size(), 1u);
    EXPECT_EQ(booms[0]->getParent(), chase());
    EXPECT_EQ(booms[0]->getPosition(), Point(790, 250));
    engine::Node* flash = chase()->childWithTag(Level::FlashTag);
    ASSERT_NE(flash, nullptr);
    EXPECT_EQ(flash->getZOrder(), 2);
    EXPECT_EQ(flash->getContentSize(), engine::Size(Width, 640));

    // The street keeps running under the flash for the half second of the boom, then all stops.
    float streetAt = bg1()->getPositionX();
    driver->wait(0.25);
    EXPECT_LT(bg1()->getPositionX(), streetAt);
    EXPECT_TRUE(dialogTexts(chase(), "over").empty());
    // The arrow is back by now, but touch is off.
    driver->tap(arrow()->getPosition());
    EXPECT_FALSE(chase()->getIsBackRun());
    EXPECT_TRUE(waitUntil([&] { return !dialogTexts(chase(), "over").empty(); }, 1));
    EXPECT_EQ(dialogTexts(chase(), "over"), std::vector<std::string>{BittenText});
    EXPECT_EQ(chase()->childWithTag(Level::FlashTag), nullptr);
    Point dogAt = dog()->getPosition();
    streetAt = bg1()->getPositionX();
    std::string dogFrame = dog()->frameName();
    driver->wait(1);
    EXPECT_EQ(bg1()->getPositionX(), streetAt);
    EXPECT_EQ(dog()->getPosition(), dogAt);
    EXPECT_EQ(dog()->frameName(), dogFrame);
    EXPECT_EQ(dialogTexts(chase(), "over").size(), 1u);
    EXPECT_TRUE(dialogTexts(chase(), "win").empty());
}

class ArrowTapped : public RunAfterTest, public ::testing::WithParamInterface<double> {};

TEST_P(ArrowTapped, TheManTurnsOnTheDogAndWinsThreeSecondsLater) {
    ASSERT_TRUE(waitUntil([&] { return driver->time() >= GetParam() && arrowOnScreen(); }, 6));
    Point dogAt = dog()->getPosition();
    tapArrow();
    ASSERT_TRUE(chase()->getIsBackRun());
    double tappedAt = driver->time();
    EXPECT_FALSE(chase()->getIsTouchAvailable());
    EXPECT_EQ(timesPlayed(audio(), "runafter_ya_back_run.mp3"), 1);
    EXPECT_EQ(timesPlayed(audio(), "runafter_run.mp3"), 1);
    // The dog's approach ended where it was; both now run the other way.
    EXPECT_NEAR(dog()->getPositionX(), dogAt.x, 2);
    driver->wait(0.1);
    EXPECT_TRUE(man()->frameName() == "man_3.png" || man()->frameName() == "man_4.png");
    EXPECT_TRUE(dog()->frameName() == "dog_3.png" || dog()->frameName() == "dog_4.png");

    for (int frame = 0; frame < 60; ++frame) {
        float before = bg2()->getPositionX();
        driver->frames(1);
        // The backward wrap waits until the leading half is 2 points short of the left edge and then
        // steps: for a frame the strip of one step is bare.
        ASSERT_TRUE(streetCoversScreen(2 + BackwardStep)) << "frame " << frame;
        if (bg2()->getPositionX() > before) {
            ASSERT_NEAR(bg2()->getPositionX() - before, BackwardStep, 1e-3);
        }
        expectSignsOnTheirHalves();
    }
    // Wherever the dog stands now, it never bites.
    dog()->setPosition(man()->getPosition());
    EXPECT_TRUE(waitUntil([&] { return !dialogTexts(chase(), "win").empty(); }, 3));
    EXPECT_NEAR(driver->time() - tappedAt, 3, 0.05);
    EXPECT_FALSE(chase()->getIsBitten());
    EXPECT_EQ(timesPlayed(audio(), "runafter_dogbitman.mp3"), 0);
    EXPECT_EQ(dialogTexts(chase(), "win"), std::vector<std::string>{WonText});
    EXPECT_TRUE(dialogTexts(chase(), "over").empty());
}

// At the start, and on its second pass just before the bite.
INSTANTIATE_TEST_SUITE_P(Passes, ArrowTapped, ::testing::Values(0.0, 4.6),
                         [](const auto& info) { return info.param < 1 ? "FirstPass" : "SecondPass"; });

TEST_F(RunAfterTest, TapsAnywhereButOnTheArrowChangeNothing) {
    driver->wait(1);
    ASSERT_FALSE(arrowOnScreen());
    for (Point p : {man()->getPosition(), dog()->getPosition(), Point(100, 600), Point(1200, 100),
                    chase()->getsign_1()->getPosition(), chase()->getsign_3()->getPosition()}) {
        driver->tap(p);
    }
    EXPECT_FALSE(chase()->getIsBackRun());
    EXPECT_TRUE(chase()->getIsTouchAvailable());
    ASSERT_TRUE(waitUntil([&] { return chase()->getIsBitten(); }, 6));
    EXPECT_NEAR(driver->time(), 5.8, 0.15);
}

struct BiteCase {
    float dogX;
    bool bites;
};

class BiteZone : public RunAfterTest, public ::testing::WithParamInterface<BiteCase> {};

TEST_P(BiteZone, OnlyTheMiddleFifthOfTheDogBites) {
    dog()->stopAllActions();
    dog()->setPosition(GetParam().dogX, dog()->getPositionY());
    driver->frames(2);
    EXPECT_EQ(chase()->getIsBitten(), GetParam().bites);
}

// The man's box starts at x 710; the dog's 44-point middle reaches it with its centre at 688. At 620 the
// whole dog overlaps the man by 20 points, the middle not.
INSTANTIATE_TEST_SUITE_P(DogAt, BiteZone,
                         ::testing::Values(BiteCase{620, false}, BiteCase{687.5f, false}, BiteCase{688, true},
                                           BiteCase{790, true}, BiteCase{892, true}, BiteCase{892.5f, false}),
                         [](const auto& info) { return "X" + std::to_string(int(info.param.dogX * 10)); });
