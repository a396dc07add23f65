#include "GameFixture.h"
#include "LevelOutcome.h"
#include "NodeSearch.h"
#include "engine/render/FrameCache.h"
#include "levels/GameSceneCutRope.h"

#include <gtest/gtest.h>

using engine::Point;
using Level = GameSceneCutRope;

namespace {

constexpr const char* WinText = "终于吃到苹果啦！";
constexpr const char* LoseText = "居然！\n被苹果砸死了！";
constexpr const char* TapSound = "show.mp3";
constexpr const char* SwipeSound = "cut_rope_qie.mp3";
constexpr const char* FallSound = "cut_rope_ping_guo.mp3";
constexpr const char* EatSound = "cut_rope_chi.mp3";
constexpr const char* BonkSound = "cut_rope_peng_tou.mp3";

constexpr Point Pulley{670, 470};
constexpr Point AppleStart{670, 370};
// Across the rope between the pulley and the apple.
constexpr Point RopeMiddle{670, 420};

class CutRopeTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        launch(6);
        ASSERT_NE(ropeLevel(), nullptr);
    }

    Level* ropeLevel() const { return running<Level>(); }
    engine::Sprite* apple() const { return ropeLevel()->getApple(); }
    engine::Sprite* hero() const { return ropeLevel()->getHero(); }
    engine::Sprite* rope() const { return ropeLevel()->getRope(); }
    engine::Size frameSize(const char* name) const {
        engine::SpriteFrame* frame = engine::FrameCache::shared().frame(name);
        return frame ? frame->originalSize() : engine::Size();
    }

    // A tap is two frames: a quick run of taps has them 1/30 s apart.
    void quickTaps(int count) {
        for (int i = 0; i < count; ++i) {
            driver->tap(Pulley);
        }
    }
    // Taps the pulley every `gap` seconds until the apple reaches the man.
    void tapEvery(double gap) {
        for (int i = 0; i < 30 && apple()->getParent(); ++i) {
            driver->tap(Pulley);
            waitUntil([&] { return !apple()->getParent(); }, gap);
        }
    }
    void swipeAcrossTheRope(float y) {
        driver->press(Point(500, y));
        driver->move(Point(600, y));
        driver->move(Point(670, y));
        driver->move(Point(760, y));
        driver->release(Point(840, y));
    }
    bool decided() const { return ropeLevel()->getIsGameOver(); }
};

} // namespace

TEST_F(CutRopeTest, TheAppleHangsOnAShortRopeUnderThePulleyAboveTheMan) {
    EXPECT_EQ(ropeLevel()->getMessages(),
              (std::vector<std::string>{"滑轮可以降低\n苹果的高度!", "苹果下落太快\n会砸死人的!",
                                        "苹果靠近人后\n要慢慢的点!"}));
    EXPECT_EQ(audio().currentMusic(), "huaji-kongbu.mp3");
    EXPECT_FLOAT_EQ(audio().musicVolume(), 0.3f);
    EXPECT_EQ(ropeLevel()->getPulley()->getPosition(), Pulley);
    EXPECT_EQ(ropeLevel()->getPulley()->getZOrder(), 10000);
    EXPECT_EQ(rope()->getPosition(), Pulley);
    EXPECT_EQ(rope()->getAnchorPoint(), Point(0.5f, 1));
    EXPECT_FLOAT_EQ(rope()->getContentSize().height, 100);
    EXPECT_EQ(apple()->getPosition(), AppleStart);
    EXPECT_EQ(apple()->getZOrder(), 100);
    EXPECT_EQ(hero()->getPosition(), Point(670, 111));
    EXPECT_EQ(hero()->frameName(), "hero-01.png");
    EXPECT_EQ(spritesShowing(ropeLevel(), "line.png").front()->getPosition(), Point(670, 430));
    // The hand sweeps from x 500 to 840 every 2 s.
    engine::Sprite* hand = ropeLevel()->getHand();
    ASSERT_NE(hand, nullptr);
    EXPECT_NEAR(hand->getPositionX(), 500, 3);
    driver->wait(1);
    EXPECT_NEAR(hand->getPositionX(), 670, 3);
    EXPECT_FLOAT_EQ(hand->getPositionY(), 400);
    driver->wait(1.1);
    EXPECT_LT(hand->getPositionX(), 540);
}

TEST_F(CutRopeTest, TheAppleIsTallEnoughToReachIntoTheManAndTheRopeLongEnough) {
    // A cut drops the apple's centre onto the man's top edge, but his top 20 points do not count: only an
    // apple at least 40 tall reaches into the rest of him.
    EXPECT_GE(frameSize("apple.png").height, 40);
    EXPECT_GE(frameSize("rope.png").height, 360);
    EXPECT_LE(frameSize("rope.png").width, 20);
    engine::Size man = frameSize("hero-01.png");
    for (const char* frame :
         {"hero-02.png", "hero-03.png", "hero-04.png", "hero-star-01.png", "hero-star-02.png"}) {
        EXPECT_EQ(frameSize(frame), man) << frame;
    }
    // He stands on the screen.
    EXPECT_LE(man.height / 2, 111);
    EXPECT_EQ(frameSize("background.png"), engine::Size(1600, 640));
}

struct LoweringCase {
    const char* name;
    double firstWait; // before the first tap
    int taps;         // in a quick run
    float drop;       // after every move has ended
    float nextStep;
};

class CutRopeLowering : public CutRopeTest, public ::testing::WithParamInterface<LoweringCase> {};

TEST_P(CutRopeLowering, QuickTapsLowerInGrowingStepsAndASlowOneStartsAgainAtTwenty) {
    driver->wait(GetParam().firstWait);
    quickTaps(GetParam().taps);
    EXPECT_EQ(timesPlayed(audio(), TapSound), GetParam().taps);
    driver->wait(1.6);
    EXPECT_NEAR(apple()->getPositionY(), AppleStart.y - GetParam().drop, 0.01);
    EXPECT_NEAR(ropeLevel()->getDropStep(), GetParam().nextStep, 0.001);
    // The rope still ends at the apple's centre.
    EXPECT_NEAR(rope()->getContentSize().height, Pulley.y - apple()->getPositionY(), 0.01);
}

// The clock of the taps starts at -1 s, so a tap in the first 1.2 s counts as quick.
INSTANTIATE_TEST_SUITE_P(Runs, CutRopeLowering,
                         ::testing::Values(LoweringCase{"OneSlow", 1.3, 1, 20, 20},
                                           LoweringCase{"SlowThenQuick", 1.3, 2, 40, 24},
                                           LoweringCase{"SlowThenTwoQuick", 1.3, 3, 64, 28.8f},
                                           LoweringCase{"FirstMomentIsQuick", 0, 1, 20, 24},
                                           LoweringCase{"QuickFromTheStart", 0, 3, 72.8f, 34.56f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CutRopeTest, UnhurriedTapsLetTheManEatTheApple) {
    tapEvery(1.6);
    ASSERT_EQ(apple()->getParent(), nullptr);
    EXPECT_GT(ropeLevel()->getLastTapInterval(), 1.5f);
    EXPECT_EQ(timesPlayed(audio(), EatSound), 1);
    EXPECT_EQ(timesPlayed(audio(), BonkSound), 0);
    EXPECT_EQ(hero()->frameName(), "hero-03.png");
    // Two chewing frames and six wobbles before the dialog.
    driver->wait(1.0);
    EXPECT_TRUE(dialogTexts(ropeLevel(), "win").empty());
    driver->wait(0.2);
    EXPECT_EQ(dialogTexts(ropeLevel(), "win"), std::vector<std::string>{WinText});
    EXPECT_TRUE(dialogTexts(ropeLevel(), "over").empty());
    EXPECT_NEAR(hero()->getRotation(), 0, 0.01);
}

TEST_F(CutRopeTest, AHastyLastTapKnocksTheManOut) {
    tapEvery(1.0);
    ASSERT_EQ(apple()->getParent(), nullptr);
    EXPECT_LE(ropeLevel()->getLastTapInterval(), 1.5f);
    EXPECT_EQ(timesPlayed(audio(), BonkSound), 1);
    EXPECT_EQ(timesPlayed(audio(), EatSound), 0);
    driver->wait(1.4);
    EXPECT_TRUE(dialogTexts(ropeLevel(), "over").empty());
    driver->wait(0.2);
    EXPECT_EQ(dialogTexts(ropeLevel(), "over"), std::vector<std::string>{LoseText});
    // He has tipped over onto his side.
    EXPECT_FLOAT_EQ(hero()->getRotation(), 90);
    EXPECT_EQ(hero()->getAnchorPoint(), Point(0, 0));
}

TEST_F(CutRopeTest, TheManLooksUpOnceTheAppleHangsBelowTheMiddle) {
    for (int i = 0; i < 3; ++i) {
        driver->tap(Pulley);
        driver->wait(1.6);
        EXPECT_EQ(hero()->frameName(), i < 2 ? "hero-01.png" : "hero-02.png") << "after tap " << i + 1;
    }
}

TEST_F(CutRopeTest, CuttingTheRopeAtOnceDropsTheAppleOnHisHead) {
    swipeAcrossTheRope(RopeMiddle.y);
    EXPECT_TRUE(ropeLevel()->getIsRopeCut());
    EXPECT_EQ(timesPlayed(audio(), SwipeSound), 1);
    std::vector<unsigned> falls = effectIdsPlayed(audio(), FallSound);
    ASSERT_EQ(falls.size(), 1u);
    EXPECT_EQ(ropeLevel()->getHand(), nullptr);
    EXPECT_TRUE(spritesShowing(ropeLevel(), "hand.png").empty());
    // Cut 50 below the pulley, where the finger first crossed the rope's zone: the rope keeps those 50.
    EXPECT_FLOAT_EQ(rope()->getContentSize().height, 50);
    // The release landed in the pulley's zone, but touch input is off.
    EXPECT_EQ(timesPlayed(audio(), TapSound), 0);
    ASSERT_TRUE(waitUntil([&] { return !apple()->getParent(); }, 1));
    EXPECT_EQ(timesPlayed(audio(), BonkSound), 1);
    EXPECT_EQ(effectIdsStopped(audio()), falls);
    waitUntil([&] { return decided(); }, 3);
    EXPECT_EQ(dialogTexts(ropeLevel(), "over"), std::vector<std::string>{LoseText});
}

TEST_F(CutRopeTest, AfterACutThePulleyDoesNothing) {
    swipeAcrossTheRope(RopeMiddle.y);
    driver->tap(Pulley);
    driver->frames(2);
    EXPECT_EQ(timesPlayed(audio(), TapSound), 0);
    EXPECT_FLOAT_EQ(ropeLevel()->getDropStep(), 20);
}

struct CutCase {
    Point at;
    bool cuts;
};

class CutRopeZone : public CutRopeTest, public ::testing::WithParamInterface<CutCase> {};

TEST_P(CutRopeZone, ASwipeCutsWithinFiveRopeWidthsOfItsLeftEdgeAtAHeightItCovers) {
    float width = rope()->getContentSize().width;
    float left = Pulley.x - width / 2;
    Point at(left + GetParam().at.x * width, GetParam().at.y);
    driver->press(Point(100, 600));
    driver->move(at);
    driver->move(at + Point(0, 1));
    EXPECT_EQ(ropeLevel()->getIsRopeCut(), GetParam().cuts);
    // One swipe sound per touch, cut or not.
    EXPECT_EQ(timesPlayed(audio(), SwipeSound), 1);
    EXPECT_EQ(timesPlayed(audio(), FallSound), GetParam().cuts ? 1 : 0);
}

// x in rope widths from the rope's left edge; the rope hangs from y 470 to the apple at 370.
INSTANTIATE_TEST_SUITE_P(Points, CutRopeZone,
                         ::testing::Values(CutCase{{0, 420}, true}, CutCase{{-4.9f, 420}, true},
                                           CutCase{{4.9f, 420}, true}, CutCase{{-5.2f, 420}, false},
                                           CutCase{{5.2f, 420}, false}, CutCase{{0.5f, 468}, true},
                                           CutCase{{0.5f, 372}, true}, CutCase{{0.5f, 475}, false},
                                           CutCase{{0.5f, 360}, false}),
                         [](const auto& info) {
                             return "X" + std::to_string(int(info.param.at.x * 10 + 100)) + "Y" +
                                    std::to_string(int(info.param.at.y));
                         });

struct StrokeCase {
    float length;
    bool cuts;
};

class CutRopeStroke : public CutRopeTest, public ::testing::WithParamInterface<StrokeCase> {};

// A phone reads a resting finger as a touch that moves a point or so; on the pulley's lower half, over
// the rope, that is a tap, and only a real stroke cuts.
TEST_P(CutRopeStroke, OnlyAStrokeOfTwentyPointsCuts) {
    Point start(Pulley.x, Pulley.y - 10);
    driver->press(start);
    driver->move(start + Point(GetParam().length, 0));
    driver->release(start + Point(GetParam().length, 0));
    EXPECT_EQ(ropeLevel()->getIsRopeCut(), GetParam().cuts);
    EXPECT_EQ(timesPlayed(audio(), FallSound), GetParam().cuts ? 1 : 0);
    EXPECT_EQ(timesPlayed(audio(), TapSound), GetParam().cuts ? 0 : 1);
    driver->wait(1.6);
    EXPECT_EQ(apple()->getParent() == nullptr, GetParam().cuts);
    if (!GetParam().cuts) {
        EXPECT_FLOAT_EQ(apple()->getPositionY(), AppleStart.y - 20);
        EXPECT_FALSE(decided());
    }
}

INSTANTIATE_TEST_SUITE_P(Lengths, CutRopeStroke,
                         ::testing::Values(StrokeCase{1, false}, StrokeCase{19, false}, StrokeCase{20, true},
                                           StrokeCase{-25, true}),
                         [](const auto& info) {
                             return "Length" + std::to_string(int(info.param.length + 100));
                         });

TEST_F(CutRopeTest, TheSwipeSoundPlaysOncePerTouch) {
    for (int touch = 0; touch < 3; ++touch) {
        driver->press(Point(100, 600));
        driver->move(Point(150, 600));
        driver->move(Point(200, 600));
        if (touch == 1) {
            driver->cancel(Point(200, 600));
        } else {
            driver->release(Point(200, 600));
        }
    }
    EXPECT_EQ(timesPlayed(audio(), SwipeSound), 3);
    EXPECT_FALSE(ropeLevel()->getIsRopeCut());
}

TEST_F(CutRopeTest, AfterUnhurriedTapsEvenACutLetsHimEat) {
    for (int i = 0; i < 2; ++i) {
        driver->wait(1.6);
        driver->tap(Pulley);
    }
    driver->wait(1.6);
    swipeAcrossTheRope(RopeMiddle.y);
    waitUntil([&] { return decided(); }, 3);
    EXPECT_EQ(dialogTexts(ropeLevel(), "win"), std::vector<std::string>{WinText});
    EXPECT_EQ(timesPlayed(audio(), EatSound), 1);
}

TEST_F(CutRopeTest, AtTheMeetingTouchesNoLongerReachTheGoneApple) {
    tapEvery(1.6);
    ASSERT_EQ(apple()->getParent(), nullptr);
    Point gone = apple()->getPosition();
    float ropeLength = rope()->getContentSize().height;
    int taps = timesPlayed(audio(), TapSound);
    driver->tap(Pulley);
    swipeAcrossTheRope(RopeMiddle.y);
    driver->frames(5);
    EXPECT_EQ(timesPlayed(audio(), TapSound), taps);
    EXPECT_EQ(timesPlayed(audio(), SwipeSound), 0);
    EXPECT_EQ(apple()->getPosition(), gone);
    EXPECT_FLOAT_EQ(rope()->getContentSize().height, ropeLength);
    EXPECT_FALSE(ropeLevel()->getIsRopeCut());
    waitUntil([&] { return decided(); }, 3);
    EXPECT_EQ(dialogTexts(ropeLevel(), "win"), std::vector<std::string>{WinText});
}

// The rope never gets that long in play, but a cut far below the pulley must land the apple at once
// rather than ask for a move of negative length.
TEST_F(CutRopeTest, ACutFarBelowThePulleyDropsTheAppleAtOnce) {
    ropeLevel()->cutedRopeAction(Point(670, 120));
    EXPECT_FLOAT_EQ(rope()->getContentSize().height, 350);
    driver->frames(1);
    EXPECT_EQ(apple()->getPosition(), Point(670, 111 + hero()->getContentSize().height / 2));
    driver->frames(1);
    EXPECT_EQ(apple()->getParent(), nullptr);
    EXPECT_EQ(timesPlayed(audio(), BonkSound), 1);
}
