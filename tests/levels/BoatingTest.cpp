/*
 * Plays level 14 with simulated touches. Tapping the boat rows it 105 points to the left, and once
 * its whole box is off the screen the level is lost. Tapping a flag turns it, and only while all
 * five face left can the finish be dragged; dropped near enough to the boat it snaps there and the
 * level is won, otherwise it goes back. The tests check the rules alone and where they meet: taps
 * and drags cut by the pause menu, overlapping flags, and a drag still going on when the boat is
 * lost.
 */
#include "GameConfig.h"
#include "GameFixture.h"
#include "LevelControler.h"
#include "LevelOutcome.h"
#include "Utils.h"
#include "engine/audio/AudioEngine.h"
#include "levels/GameSceneBoating.h"

#include <gtest/gtest.h>

using engine::Point;
using Level = GameSceneBoating;

namespace {

constexpr const char* LostText = "摇呀摇...摇到外婆桥...";
constexpr const char* WonText = "这样也行 — —||";
constexpr const char* FlagSound = "input_password_button.mp3";
// This is the centre of the man's box. At 240 points wide it spans x 275 to 515, and the stroke
// and drop limits in the tests follow from that right edge.
constexpr Point Boat{395, 165};
constexpr Point Finish{934, 320};
// The flags' positions, in order.
const Point Flags[] = {{460, 285}, {665, 276}, {392, 73}, {610, 73}, {869, 69}};

// Each test starts from a fresh launch of level 14. The accessors ask for the running level on
// each call, so they must not be used once another scene is showing.
class BoatingTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        launch(14);
        ASSERT_NE(boating(), nullptr);
    }

    Level* boating() const { return running<Level>(); }
    engine::Sprite* man() const { return boating()->getMaster(); }
    engine::Sprite* finish() const { return boating()->getEndPoint(); }
    // Counts from 0, while the comments number the flags from 1: flag 2 is index 1. An index past
    // the end throws.
    engine::Sprite* flag(int index) const { return boating()->getBannerArray().at(index); }
    std::vector<std::string> over() const { return dialogTexts(boating(), "over"); }
    std::vector<std::string> won() const { return dialogTexts(boating(), "win"); }

    // Which flags point left, and which are drawn mirrored.
    std::vector<bool> marks() const {
        std::vector<bool> left;
        for (const auto& banner : boating()->getBannerArray()) {
            left.push_back(Level::facesLeft(banner));
        }
        return left;
    }
    // Read apart from marks() so that a test notices when a flag's direction and its picture
    // disagree: a flag facing right is drawn mirrored.
    std::vector<bool> mirrored() const {
        std::vector<bool> flipped;
        for (const auto& banner : boating()->getBannerArray()) {
            flipped.push_back(banner->isFlipX());
        }
        return flipped;
    }
    // Flags 2 and 4 start pointing right.
    void turnAllFlagsLeft() {
        // Right only from the opening layout, since a tap turns a flag whichever way it faces; a
        // second call would turn these two back. A failed assertion here leaves this helper, not
        // the test that called it.
        driver->tap(Flags[1]);
        driver->tap(Flags[3]);
        ASSERT_TRUE(boating()->review());
    }
    // One stroke, and its end.
    void row() {
        // Taps where the man is now, as each stroke moves him 105 points. Waiting for the end
        // matters because a tap during a stroke is ignored; 1.6 s is enough for a stroke of 1.44
        // s.
        driver->tap(man()->getPosition());
        ASSERT_TRUE(waitUntil([&] { return !boating()->getIsRowing(); }, 1.6));
    }
    // The finger takes the finish at its middle and draws it sideways to x, a step every frame.
    void dragFinishTo(float x, double seconds = 0.5) {
        driver->swipe(finish()->getPosition(), Point(x, finish()->getPositionY()), seconds);
    }
};

} // namespace

TEST_F(BoatingTest, TheManSitsInHisBoatAmongFiveFlagsWithTheFinishOnTheRight) {
    EXPECT_EQ(boating()->getMessages(),
              (std::vector<std::string>{"别点船了，会死人的；", "其实，我吹的是西风；",
                                        "旗杆齐齐向左，\n便可移动终点。\n亲，学会逆向思维哦!"}));
    EXPECT_EQ(audio().currentMusic(), "Boating_BG.mp3");
    EXPECT_TRUE(audio().isMusicPlaying());

    const auto& actors = boating()->getActors()->getChildren();
    // One background, the man, five flags and the finish make eight. The flags therefore start at
    // index 2.
    ASSERT_EQ(actors.size(), 8u);
    EXPECT_EQ(static_cast<engine::Sprite*>(actors[0].get())->frameName(), "Boating_Background.png");
    EXPECT_EQ(actors[0]->getPosition(), Point(670, 320));
    EXPECT_EQ(actors[1], man());
    EXPECT_EQ(actors[7], finish());
    EXPECT_EQ(man()->getPosition(), Boat);
    EXPECT_EQ(finish()->getPosition(), Finish);
    EXPECT_EQ(finish()->frameName(), "Boating_Win.png");
    ASSERT_EQ(boating()->getBannerArray().size(), 5u);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(actors[2 + i], flag(i));
        EXPECT_EQ(flag(i)->getPosition(), Flags[i]) << i;
        EXPECT_EQ(flag(i)->frameName(), "Boating_Boating.png");
    }
    EXPECT_EQ(flag(0), boating()->getBanner1());
    EXPECT_EQ(flag(4), boating()->getBanner5());
    EXPECT_EQ(marks(), (std::vector<bool>{true, false, true, false, true}));
    EXPECT_EQ(mirrored(), (std::vector<bool>{false, true, false, true, false}));
    EXPECT_FALSE(boating()->review());
    EXPECT_FALSE(boating()->getIsEndPointMoved());

    // He idles in his boat, 0.49 s a frame, starting with the second frame.
    EXPECT_EQ(man()->frameName(), "Boating_Master_2.png");
    // The frames change at 0.49 s and 0.98 s, so looks at 0.5 s and 1 s each fall just after a
    // change.
    driver->wait(0.5);
    EXPECT_EQ(man()->frameName(), "Boating_Master_1.png");
    driver->wait(0.5);
    EXPECT_EQ(man()->frameName(), "Boating_Master_2.png");
    EXPECT_EQ(man()->getPosition(), Boat);
}

TEST_F(BoatingTest, TheArtKeepsTheBoatOffTheFlagsAndFiveStrokesFromTheEdge) {
    engine::Size size = man()->getContentSize();
    EXPECT_EQ(size, (engine::Size{240, 136}));
    for (const char* frame : {"Boating_Master_2.png", "Boating_Master_3.png", "Boating_Master_win1.png",
                              "Boating_Master_win2.png"}) {
        // The edge and drop rules measure the man's box, so a frame of another size would shift
        // those limits in the middle of an animation.
        EXPECT_EQ(engine::Sprite::fromFrame(frame)->getContentSize(), size) << frame;
    }
    engine::Rect boat = Utils::boxOf(man());
    // The box reaches from y 97 to 233. Flag 3 at y 73 lies just below it and flag 1 at y 285
    // above, so a tap on either centre misses the boat.
    EXPECT_FALSE(Utils::boxHolds(boat, Flags[2]));
    EXPECT_FALSE(Utils::boxHolds(boat, Flags[0]));
    EXPECT_FALSE(Utils::boxesMeet(boat, Utils::boxOf(finish())));
    // After four strokes part of the boat still shows; the fifth takes all of it off.
    EXPECT_GE(boat.maxX() - 4 * 105, 0);
    // The right edge starts at 515: four strokes leave it at 95, the fifth at -10.
    EXPECT_LT(boat.maxX() - 5 * 105, 0);
    engine::Size flagSize = flag(0)->getContentSize();
    EXPECT_GE(flagSize.width, 44);
    EXPECT_GE(flagSize.height, 44);
}

TEST_F(BoatingTest, ATapOnTheBoatRowsOneStrokeBackwardsAndTapsDuringItAreIgnored) {
    driver->tap(Boat);
    EXPECT_TRUE(boating()->getIsRowing());
    EXPECT_EQ(timesPlayed(audio(), "sound_of_water.mp3"), 1);
    driver->wait(0.5);
    // Aimed at the moving boat itself, so the tap is ignored because of the stroke and not because
    // it missed.
    driver->tap(man()->getPosition());
    EXPECT_EQ(timesPlayed(audio(), "sound_of_water.mp3"), 1);

    // The boat moves 105 points in 1.3 s; the stroke animation ends at 1.44 s.
    ASSERT_TRUE(waitUntil([&] { return man()->getPositionX() == Boat.x - 105; }, 1));
    // The tap takes one frame, 1/60 s, before the 1.3 s of movement.
    EXPECT_NEAR(driver->time(), 1 / 60.0 + 1.3, 0.02);
    // The boat has stopped but the stroke is not over until its animation ends, so a new tap would
    // still be ignored.
    EXPECT_TRUE(boating()->getIsRowing());
    ASSERT_TRUE(waitUntil([&] { return !boating()->getIsRowing(); }, 0.2));
    EXPECT_EQ(man()->getPosition(), Point(Boat.x - 105, Boat.y));

    // The idling does not come back, and another tap starts another stroke.
    driver->wait(1.5);
    EXPECT_EQ(man()->frameName(), "Boating_Master_1.png");
    row();
    EXPECT_EQ(man()->getPositionX(), Boat.x - 210);
    EXPECT_TRUE(boating()->getIsTouchAvailable());
    EXPECT_TRUE(over().empty());
}

TEST_F(BoatingTest, FiveStrokesTakeTheBoatOffTheScreenAndTheLevelIsLost) {
    for (int stroke = 1; stroke <= 4; ++stroke) {
        row();
    }
    EXPECT_TRUE(boating()->getIsTouchAvailable());
    EXPECT_EQ(timesPlayed(audio(), "FingerGuess_lose_huanhusheng.mp3"), 0);
    row();
    // 395 - 525 = -130, which puts the right edge at -10.
    EXPECT_EQ(man()->getPositionX(), Boat.x - 525);
    EXPECT_EQ(timesPlayed(audio(), "FingerGuess_lose_huanhusheng.mp3"), 1);
    EXPECT_FALSE(boating()->getIsTouchAvailable());
    // The loss is decided when the stroke ends, but the dialog follows about a second later; touch
    // is already off in between.
    driver->wait(0.9);
    EXPECT_TRUE(over().empty());
    ASSERT_TRUE(waitUntil([&] { return !over().empty(); }, 0.2));
    EXPECT_EQ(over(), std::vector<std::string>{LostText});
    EXPECT_TRUE(won().empty());
    driver->wait(1);
    EXPECT_EQ(over().size(), 1u);
}

// Where the right edge of the man's box stands once the stroke has ended, and whether that loses
// the level.
struct EdgeCase {
    float rightEdgeAfter;
    bool lost;
};

class BoatAtTheEdge : public BoatingTest, public ::testing::WithParamInterface<EdgeCase> {};

TEST_P(BoatAtTheEdge, OnlyAWholeBoxLeftOfTheScreenCountsAsGone) {
    // Start the stroke where it ends with the box's right edge at the given x.
    man()->setPosition(GetParam().rightEdgeAfter + 105 - 120, Boat.y);
    // The position is the box's centre, 120 points left of its right edge. For -0.5 the man starts
    // at -15.5 and ends at -120.5, which puts the edge at -0.5.
    row();
    EXPECT_FLOAT_EQ(Utils::boxOf(man()).maxX(), GetParam().rightEdgeAfter);
    EXPECT_EQ(boating()->getIsTouchAvailable(), !GetParam().lost);
    driver->wait(1.1);
    // The dialog comes about a second after the loss, so 1.1 s is enough to see it or to know that
    // it is not coming.
    EXPECT_EQ(over().size(), GetParam().lost ? 1u : 0u);
}

// An edge exactly at 0 still counts as showing; only a value below it loses.
INSTANTIATE_TEST_SUITE_P(RightEdges, BoatAtTheEdge,
                         ::testing::Values(EdgeCase{0.5f, false}, EdgeCase{0, false}, EdgeCase{-0.5f, true}),
                         [](const auto& info) {
                             // Two cases are not lost, so the index keeps their names apart;
                             // googletest needs each name to be unique.
                             return info.param.lost ? "JustGone"
                                                    : "StillShowing" + std::to_string(info.index);
                         });

TEST_F(BoatingTest, TappingAFlagTurnsItAndAllFacingLeftFreesTheFinish) {
    driver->tap(Flags[0]);
    driver->frames(1);
    EXPECT_EQ(timesPlayed(audio(), FlagSound), 1);
    EXPECT_EQ(marks(), (std::vector<bool>{false, false, true, false, true}));
    EXPECT_EQ(mirrored(), (std::vector<bool>{true, true, false, true, false}));
    // The second tap on flag 1 turns it back to the left, so flag 4 is then the last one facing
    // right.
    driver->tap(Flags[0]);
    driver->tap(Flags[1]);
    driver->frames(1);
    EXPECT_FALSE(boating()->review());
    driver->tap(Flags[3]);
    driver->frames(1);
    EXPECT_EQ(marks(), (std::vector<bool>(5, true)));
    EXPECT_EQ(mirrored(), (std::vector<bool>(5, false)));
    EXPECT_TRUE(boating()->review());
    // Two taps on flag 1 and one each on flags 2 and 4: every turn sounds, whichever way it goes.
    EXPECT_EQ(timesPlayed(audio(), FlagSound), 4);
    // A press that slides off a flag before lifting turns nothing.
    driver->press(Flags[4]);
    driver->move(Flags[4] + Point(0, 120));
    driver->release(Flags[4] + Point(0, 120));
    EXPECT_TRUE(Level::facesLeft(flag(4)));
}

TEST_F(BoatingTest, FlagsCanBeTurnedWhileHeRows) {
    driver->tap(Boat);
    driver->tap(Flags[1]);
    driver->tap(Flags[3]);
    // A stroke blocks further taps on the boat but not on the flags.
    EXPECT_TRUE(boating()->getIsRowing());
    EXPECT_TRUE(boating()->review());
}

// The taps are indexes into Flags, made in order from the opening layout.
struct LockedCase {
    const char* name;
    std::vector<int> taps;
};

class FinishLocked : public BoatingTest, public ::testing::WithParamInterface<LockedCase> {};

TEST_P(FinishLocked, WhileAFlagFacesRightTheFinishCannotBeDragged) {
    for (int index : GetParam().taps) {
        driver->tap(Flags[index]);
    }
    ASSERT_FALSE(boating()->review());
    // With the finish free, a drop at 400 would snap to the boat, so a finish back in its place
    // shows that the lock held.
    dragFinishTo(400);
    driver->wait(0.5);
    EXPECT_EQ(finish()->getPosition(), Finish);
    EXPECT_FALSE(boating()->getIsEndPointMoved());
    EXPECT_TRUE(boating()->getIsTouchAvailable());
    EXPECT_TRUE(won().empty());
}

// With no taps flags 2 and 4 face right; tapping index 1 leaves flag 4; in the last case both are
// turned left but flag 5 is turned to the right.
INSTANTIATE_TEST_SUITE_P(Flags, FinishLocked,
                         ::testing::Values(LockedCase{"AsSetUp", {}}, LockedCase{"OneStillRight", {1}},
                                           LockedCase{"OneTurnedBack", {1, 3, 4}}),
                         [](const auto& info) { return info.param.name; });

TEST_F(BoatingTest, TheFinishDroppedByTheBoatSnapsToItAndTheLevelIsWon) {
    // Makes level 14 the last one reached, so that the win can be seen to move the record on to
    // 15.
    LevelControler::shareControler()->setLastLevelTag(14);
    turnAllFlagsLeft();
    dragFinishTo(500);
    EXPECT_FALSE(boating()->getIsTouchAvailable());
    EXPECT_EQ(timesPlayed(audio(), "FingerGuess_win_huanhusheng.mp3"), 1);
    driver->wait(0.35);
    // The finish settles 32 points left of the boat's centre, at x 363, and not where it was
    // dropped.
    EXPECT_EQ(finish()->getPosition(), Point(Boat.x - 32, 320));
    std::string frame = man()->frameName();
    EXPECT_TRUE(frame == "Boating_Master_win1.png" || frame == "Boating_Master_win2.png") << frame;

    // The dialog is due about 1.5 s after the drop: 1.45 s have now passed without it, and the
    // next wait allows 0.1 s more.
    driver->wait(1.1);
    EXPECT_TRUE(won().empty());
    ASSERT_TRUE(waitUntil([&] { return !won().empty(); }, 0.1));
    EXPECT_EQ(won(), std::vector<std::string>{WonText});
    EXPECT_TRUE(over().empty());
    EXPECT_EQ(LevelControler::shareControler()->getLastLevelTag(), 15);
    EXPECT_EQ(GameConfig::shareConfig()->getScore(), 110);
    EXPECT_EQ(timesPlayed(audio(), FlagSound), 2);
}

// The x at which the finish's centre is dropped, and whether it snaps to the boat from there.
struct DropCase {
    float x;
    bool snaps;
};

class FinishDrop : public BoatingTest, public ::testing::WithParamInterface<DropCase> {};

TEST_P(FinishDrop, TheFinishMustLandLessThanTenPointsRightOfTheBoat) {
    turnAllFlagsLeft();
    dragFinishTo(GetParam().x);
    driver->wait(0.4);
    EXPECT_EQ(boating()->getIsTouchAvailable(), !GetParam().snaps);
    // The limit is 515 + 10 = 525 and is itself outside: 524.5 snaps, 525 goes back. A drop well
    // to the left of the boat, at 200, snaps too.
    EXPECT_EQ(finish()->getPosition(), GetParam().snaps ? Point(Boat.x - 32, 320) : Finish);
    EXPECT_EQ(boating()->getIsEndPointMoved(), GetParam().snaps);
}

// The boat's box ends at x 515.
INSTANTIATE_TEST_SUITE_P(DropPoints, FinishDrop,
                         ::testing::Values(DropCase{200, true}, DropCase{524.5f, true}, DropCase{525, false},
                                           DropCase{800, false}),
                         [](const auto& info) {
                             // The cast drops the fraction, as a test name may not hold a dot:
                             // 524.5 becomes Snaps524.
                             return (info.param.snaps ? "Snaps" : "GoesBack") +
                                    std::to_string(int(info.param.x));
                         });

TEST_F(BoatingTest, AFinishDroppedFarAwayBouncesBackAndCanBeDraggedAgain) {
    turnAllFlagsLeft();
    dragFinishTo(700);
    driver->frames(6);
    // The back-out easing overshoots its start on the way home.
    EXPECT_GT(finish()->getPositionX(), 750);
    driver->wait(0.4);
    EXPECT_EQ(finish()->getPosition(), Finish);
    EXPECT_FALSE(boating()->getIsEndPointMoved());
    EXPECT_TRUE(boating()->getIsTouchAvailable());

    // With the drag settled, a tap on a flag turns it again.
    driver->tap(Flags[2]);
    // One flag turned to the right locks the finish again, so it is tapped once more before the
    // next drag.
    EXPECT_FALSE(boating()->review());
    driver->tap(Flags[2]);
    dragFinishTo(450);
    // Long enough for the snap and for the dialog, which comes about 1.5 s after the drop.
    driver->wait(2);
    EXPECT_EQ(won(), std::vector<std::string>{WonText});
}

TEST_F(BoatingTest, ADragCutByThePauseMenuEndsAsIfReleased) {
    turnAllFlagsLeft();
    driver->press(Finish);
    // The finger stops well to the right of 525, so a drag ended here must send the finish home
    // and not win.
    for (float x = Finish.x; x >= 700; x -= 20) {
        driver->move(Point(x, Finish.y));
    }
    // Back opens the pause menu while the finger is down; the finger lifts over the menu.
    driver->backKey();
    // If the menu had not opened, the release below would be an ordinary drop and the test would
    // prove nothing.
    ASSERT_TRUE(boating()->getMenuIsShow());
    driver->release(Point(700, Finish.y));
    driver->backKey();
    ASSERT_FALSE(boating()->getMenuIsShow());
    driver->wait(0.5);
    EXPECT_EQ(finish()->getPosition(), Finish);
    EXPECT_FALSE(boating()->getIsEndPointMoved());
    // The next tap on a flag turns it.
    driver->tap(Flags[0]);
    // Had the drag been left open, this tap might have been taken for part of it; flag 1 turning
    // shows that it ended.
    EXPECT_EQ(marks(), (std::vector<bool>{false, true, true, true, true}));
    EXPECT_EQ(finish()->getPosition(), Finish);
}

TEST_F(BoatingTest, ATapCutByThePauseMenuTurnsNoFlag) {
    driver->press(Flags[0]);
    driver->backKey();
    // Press and release are at the same point, which without the menu between them would be a tap
    // and turn the flag.
    driver->release(Flags[0]);
    driver->backKey();
    driver->wait(0.5);
    EXPECT_EQ(marks(), (std::vector<bool>{true, false, true, false, true}));
    EXPECT_EQ(timesPlayed(audio(), FlagSound), 0);
}

TEST_F(BoatingTest, ADragThatEndsOnAFlagTurnsNoFlag) {
    turnAllFlagsLeft();
    // Over flag 1, which lies inside the finish's box at that point.
    driver->swipe(Finish, Point(Flags[0].x, Finish.y), 0.5);
    driver->frames(1);
    // Checks the test's own setup: if the drop point were not on flag 1, leaving the flag unturned
    // would show nothing.
    EXPECT_TRUE(Utils::boxHolds(Utils::boxOf(flag(0)), Point(Flags[0].x, Finish.y)));
    EXPECT_EQ(marks(), (std::vector<bool>(5, true)));
    // Both sounds come from turnAllFlagsLeft, none from the drop.
    EXPECT_EQ(timesPlayed(audio(), FlagSound), 2);
    // At x 460 the drop is left of 525, so the finish snaps and touch is switched off.
    EXPECT_FALSE(boating()->getIsTouchAvailable());
}

TEST_F(BoatingTest, ATapWhereTwoFlagsOverlapTurnsBoth) {
    flag(3)->setPosition(Flags[2] + Point(40, 0));
    // The point is 20 from the centre of each flag, and flags are at least 44 wide, so it lies
    // inside both boxes.
    driver->tap(Flags[2] + Point(20, 0));
    driver->frames(1);
    EXPECT_EQ(timesPlayed(audio(), FlagSound), 2);
    // Each flag turns from its own direction: flag 3 from left to right, flag 4 from right to
    // left.
    EXPECT_EQ(marks(), (std::vector<bool>{true, false, false, true, true}));
    EXPECT_EQ(mirrored(), (std::vector<bool>{false, true, true, false, false}));
}

TEST_F(BoatingTest, ADragStillUnderWayWhenTheBoatIsLostCannotWinTheLevel) {
    turnAllFlagsLeft();
    for (int stroke = 1; stroke <= 4; ++stroke) {
        row();
    }
    // A boat a little wider would end its last stroke with its edge 5 points off screen.
    man()->setPosition(man()->getPositionX() + 5, Boat.y);
    // The right edge is now at 95 + 5 = 100, so this stroke ends with it at -5. That is off the
    // screen, yet a finish dropped left of -5 + 10 = 5 would still snap. At the usual -10 the
    // limit would be 0, and a drop at x 2 would go back for that reason alone.
    driver->tap(man()->getPosition());
    // The finger takes the finish during the last stroke and is still dragging it when the boat goes.
    driver->press(Finish);
    // Steps of 20 from 934 stop at 14; the move after the loop brings the finger to exactly 2.
    for (float x = Finish.x; x > 2; x -= 20) {
        driver->move(Point(x, Finish.y));
    }
    driver->move(Point(2, Finish.y));
    // Touch going off marks the moment of the loss, with the finger still down on the finish.
    ASSERT_TRUE(waitUntil([&] { return !boating()->getIsTouchAvailable(); }, 1.5));
    EXPECT_LT(Utils::boxOf(man()).maxX(), 0);
    // Dropped at x 2, it would snap to the boat; the loss has been decided, so nothing happens.
    driver->move(Point(2, Finish.y));
    driver->release(Point(2, Finish.y));
    driver->wait(2);
    EXPECT_EQ(over(), std::vector<std::string>{LostText});
    EXPECT_TRUE(won().empty());
    EXPECT_EQ(timesPlayed(audio(), "FingerGuess_win_huanhusheng.mp3"), 0);
    // Still at 1, so no win was recorded either.
    EXPECT_EQ(LevelControler::shareControler()->getLastLevelTag(), 1);
}
