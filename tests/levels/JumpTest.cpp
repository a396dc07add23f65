/*
 * Plays the level launched as 24, where a man stands on a ladder that a finger can slide down, and
 * checks whether his jump ends well. A drag on the ladder moves it and the man together, and a tap
 * on the man, the ladder or a marked area starts the jump. The ladder's height then decides the
 * result: -20 or lower wins, higher loses. The tests lower the ladder first, tap, and then follow
 * the landing, the sounds and the dialog. A drag must never count as a tap, nor disturb the tap
 * after it.
 */
#include "GameConfig.h"
#include "GameFixture.h"
#include "GameSceneFinal.h"
#include "LevelControler.h"
#include "LevelOutcome.h"
#include "engine/audio/AudioEngine.h"
#include "engine/render/FrameCache.h"
#include "levels/GameSceneJump.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

using engine::Point;
using Level = GameSceneJump;

namespace {

constexpr const char* LoseText = "Morvane欢迎您!";
constexpr const char* WinText = "瞧，哥落地的那瞬间\n帅痴了!";
// The ladder's height at the start, which is also the highest it can be dragged.
constexpr float TopY = 205;
// On the ladder's rungs, well below the man's feet.
constexpr Point Rungs{409, 300};
// This spot lies inside the area that starts a jump, so tests can also tap it.
constexpr Point Landing{824, 123};

class JumpTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        launch(24);
        // Failing here skips the test body, so man() and ladder() do not run on a null level.
        ASSERT_NE(jump(), nullptr);
    }

    Level* jump() const { return running<Level>(); }
    engine::Sprite* man() const { return jump()->getMaster(); }
    engine::Sprite* ladder() const { return jump()->getLadder(); }
    float ladderY() const { return ladder()->getPositionY(); }
    // 50 above the man's middle is still inside his box, which reaches 80 above it, and it moves
    // with him as the ladder goes down.
    Point manHead() const { return man()->getPosition() + Point(0, 50); }

    // One finger on the ladder moved by the steps (in whole points, down is negative), then lifted.
    void drag(Point from, float step, int steps) {
        driver->press(from);
        Point at = from;
        for (int i = 0; i < steps; ++i) {
            at = at + Point(0, step);
            driver->move(at);
        }
        driver->release(at);
    }
    // Each step moves the finger one point, so the step count is the distance: from 205 to -20
    // takes 225 steps and brings the finger from 300 to 75, still on the ladder.
    void lowerLadderTo(float y) { drag(Rungs, -1, static_cast<int>(TopY - y)); }
    // Plays the jump out and says which dialog came, if any.
    std::string outcome() {
        waitUntil([&] { return jump()->getIsGameOver(); }, 5);
        if (!dialogTexts(jump(), "win").empty()) {
            EXPECT_EQ(dialogTexts(jump(), "win"), std::vector<std::string>{WinText});
            EXPECT_TRUE(dialogTexts(jump(), "over").empty());
            return "won";
        }
        if (!dialogTexts(jump(), "over").empty()) {
            EXPECT_EQ(dialogTexts(jump(), "over"), std::vector<std::string>{LoseText});
            return "lost";
        }
        return "none";
    }
    void expectManOnLadder() const {
        EXPECT_FLOAT_EQ(man()->getPositionX(), 453);
        // Half the ladder's height is 210 and half the man's is 80, and his feet stand 25 below
        // the ladder's top. At the start this makes 205 + 210 + 80 - 25 = 470.
        EXPECT_FLOAT_EQ(man()->getPositionY(), ladderY() + 210 + 80 - 25);
    }
    static engine::Size frameSize(const char* name) {
        engine::SpriteFrame* frame = engine::FrameCache::shared().frame(name);
        return frame ? frame->originalSize() : engine::Size();
    }
};

} // namespace

TEST_F(JumpTest, TheManCallsForHelpOnTopOfTheLadderByTheFire) {
    EXPECT_EQ(jump()->getMessages(),
              (std::vector<std::string>{"想办法，让他安全着地;", "我会告诉你，楼梯是\n可以滑动的吗;",
                                        "将楼梯降到安全高度\n以下就能安全着地。"}));
    EXPECT_EQ(audio().currentMusic(), "Jump_BG.mp3");
    EXPECT_TRUE(audio().isMusicPlaying());
    // Drawing order: background, ladder, fire, man.
    const auto& actors = jump()->getActors()->getChildren();
    // The children are checked by index, so their order in the list is part of what is tested.
    ASSERT_EQ(actors.size(), 4u);
    auto* background = static_cast<engine::Sprite*>(actors[0].get());
    auto* fire = static_cast<engine::Sprite*>(actors[2].get());
    EXPECT_EQ(background->frameName(), "Jump_BG.png");
    EXPECT_EQ(background->getPosition(), Point(670, 320));
    EXPECT_EQ(actors[1], ladder());
    EXPECT_EQ(fire->getPosition(), Point(366, 464));
    EXPECT_EQ(actors[3], man());
    EXPECT_EQ(ladder()->getPosition(), Point(409, TopY));
    EXPECT_EQ(ladder()->getZOrder(), -100);
    EXPECT_EQ(man()->getZOrder(), -98);
    expectManOnLadder();

    // He waves for help, the fire flickers.
    EXPECT_EQ(man()->frameName(), "Master_help.png");
    driver->wait(0.14);
    EXPECT_EQ(man()->frameName(), "Master_nervous.png");
    EXPECT_EQ(fire->frameName(), "fire_2.png");
    driver->wait(0.1);
    EXPECT_EQ(fire->frameName(), "fire_1.png");
}

TEST_F(JumpTest, TheSheetHasTheSizesTheJumpNeeds) {
    // The ladder must reach up to the man's spot and still hold the finger on screen with its centre at -20.
    engine::Size ladderSize = frameSize("ladder.png");
    EXPECT_GE(ladderSize.height, 200);
    // Stricter than the check before it: with the safe height at -20, half the ladder has to be at
    // least 120, so it must be 240 tall.
    EXPECT_GE(ladderSize.height / 2 + GameSceneJump::SafeLadderY, 100);
    EXPECT_EQ(frameSize("Jump_BG.png"), engine::Size(1600, 640));
    engine::Size manSize = frameSize("Master_nervous.png");
    EXPECT_GT(manSize.width, 60);
    for (const char* frame :
         {"Master_help.png", "Master_Died.png", "Master_happly.png", "Master_happly_1.png"}) {
        // Equal sizes keep the man's box, and with it the tappable region, the same when his
        // picture changes.
        EXPECT_EQ(frameSize(frame), manSize) << frame;
    }
    EXPECT_EQ(frameSize("fire_2.png"), frameSize("fire_1.png"));
}

namespace {

struct JumpTapCase {
    const char* name;
    Point at;
};

class JumpRightAway : public JumpTest, public ::testing::WithParamInterface<JumpTapCase> {};

} // namespace

TEST_P(JumpRightAway, FromTheTopHeDies) {
    driver->tap(GetParam().at);
    EXPECT_TRUE(jump()->getIsJumping());
    EXPECT_EQ(effectsPlayed(), std::vector<std::string>{"Jump_of_sound.mp3"});
    EXPECT_EQ(man()->frameName(), "Master_nervous.png");
    // 1.22 seconds covers the whole flight. The dialog must not be there yet, as the man first
    // lies where he fell.
    driver->wait(1.22);
    EXPECT_EQ(man()->getPosition(), Landing);
    EXPECT_EQ(man()->frameName(), "Master_Died.png");
    EXPECT_FALSE(jump()->getIsGameOver());
    driver->wait(0.75);
    EXPECT_EQ(outcome(), "lost");
    EXPECT_EQ(timesPlayed(audio(), "Jump_of_sound.mp3"), 1);
    EXPECT_EQ(timesPlayed(audio(), "Jump_yes.mp3"), 0);
    // A lost jump leaves the progress as it was.
    EXPECT_EQ(LevelControler::shareControler()->getLastLevelTag(), 1);
}

// The ladder's box spans (309, -5) to (509, 415), the man's (393, 390) to (513, 550); the area R
// (670, 40) to (958, 180) has nothing of the level drawn on it. Edges count.
INSTANTIATE_TEST_SUITE_P(Taps, JumpRightAway,
                         ::testing::Values(JumpTapCase{"Man", {453, 500}}, JumpTapCase{"Ladder", Rungs},
                                           JumpTapCase{"LadderCorner", {309, 0}},
                                           JumpTapCase{"Area", {800, 100}},
                                           JumpTapCase{"AreaLowerLeft", {670, 40}},
                                           JumpTapCase{"AreaUpperRight", {958, 180}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(JumpTest, TapsOutsideTheManTheLadderAndTheAreaDoNothing) {
    // The first three points miss by a single point: 669 is left of the area, 181 is above it, and
    // 510 is right of the ladder.
    for (Point at : {Point(669, 100), Point(958, 181), Point(510, 200), Point(1200, 400), Point(800, 300)}) {
        driver->tap(at);
    }
    driver->wait(2.5);
    EXPECT_FALSE(jump()->getIsJumping());
    EXPECT_TRUE(effectsPlayed().empty());
    EXPECT_FALSE(jump()->getIsGameOver());
}

namespace {

// A ladder height and the word that outcome() should return for it.
struct HeightCase {
    float ladderY;
    const char* outcome;
};

class JumpFromHeight : public JumpTest, public ::testing::WithParamInterface<HeightCase> {};

} // namespace

TEST_P(JumpFromHeight, OnlyALadderAtMinusTwentyOrLowerSavesHim) {
    // Point by point: the sum of whole steps lands on the height exactly.
    lowerLadderTo(GetParam().ladderY);
    // An exact comparison is possible because steps of one whole point add up in a float without
    // rounding.
    EXPECT_EQ(ladderY(), GetParam().ladderY);
    expectManOnLadder();
    EXPECT_FALSE(jump()->getIsJumping());
    driver->tap(manHead());
    ASSERT_TRUE(jump()->getIsJumping());
    // outcome() returns a std::string, so this compares the text and not the pointers.
    EXPECT_EQ(outcome(), GetParam().outcome);
    EXPECT_EQ(ladderY(), GetParam().ladderY);
}

// -20 and -19 sit on either side of the limit, while -100 and 100 are well away from it.
INSTANTIATE_TEST_SUITE_P(Heights, JumpFromHeight,
                         ::testing::Values(HeightCase{-20, "won"}, HeightCase{-19, "lost"},
                                           HeightCase{-100, "won"}, HeightCase{100, "lost"}),
                         [](const auto& info) {
                             // Test names cannot contain a minus sign, so -20 becomes
                             // "wonAtMinus20" and 100 becomes "lostAt100".
                             return std::string(info.param.outcome) + "At" +
                                    (info.param.ladderY < 0 ? "Minus" : "") +
                                    std::to_string(int(std::abs(info.param.ladderY)));
                         });

TEST_F(JumpTest, ASafeLandingCheersOpensTheLastScreenAndPays) {
    // Starting from 24 lets the win show as a step to 25.
    LevelControler::shareControler()->setLastLevelTag(24);
    lowerLadderTo(-20);
    driver->tap(Landing);
    driver->wait(1.22);
    // The jump's sound is cut for the cheer.
    EXPECT_EQ(effectsPlayed(), (std::vector<std::string>{"Jump_of_sound.mp3", "Jump_yes.mp3"}));
    EXPECT_EQ(man()->getPosition(), Landing);
    EXPECT_EQ(man()->frameName(), "Master_happly.png");
    driver->wait(0.09);
    EXPECT_EQ(man()->frameName(), "Master_happly_1.png");
    // Together the waits place the dialog between 2.61 and 2.76 seconds after the tap, leaving
    // time for the cheer.
    driver->wait(1.3);
    EXPECT_TRUE(dialogTexts(jump(), "win").empty());
    EXPECT_EQ(man()->frameName(), "Master_happly_1.png");
    driver->wait(0.15);
    EXPECT_EQ(outcome(), "won");
    EXPECT_EQ(LevelControler::shareControler()->getLastLevelTag(), 25);
    EXPECT_EQ(GameConfig::shareConfig()->getScore(), 110);

    // The won dialog's next item leads to the screen for the player who has passed every level.
    driver->wait(1);
    driver->tap(Point(915, 250));
    driver->frames(2);
    EXPECT_NE(running<GameSceneFinal>(), nullptr);
}

// The finger starts near the ladder's top, so one move can ask for more than the ladder may travel
// and the limit has to cut it.
TEST_F(JumpTest, TheLadderStaysBetweenItsLowestAndItsStartingHeight) {
    driver->press(Point(409, 380));
    driver->move(Point(409, 5));
    EXPECT_EQ(ladderY(), GameSceneJump::LowestLadderY);
    expectManOnLadder();
    // Still at the limit, the finger goes to y = 0, so on the way up the expected height is simply
    // the lowest height plus the finger's y.
    driver->move(Point(409, 0));
    EXPECT_EQ(ladderY(), GameSceneJump::LowestLadderY);
    // Up again, the finger staying on the ladder; it stops at its starting height.
    for (float y : {100, 200, 300, 400}) {
        driver->move(Point(409, y));
        // Travel cut off at the limit is not saved up: the first 100 points upward lift the ladder
        // by the full 100. The minimum does the same job at the top.
        EXPECT_EQ(ladderY(), std::min(TopY, GameSceneJump::LowestLadderY + y));
    }
    expectManOnLadder();
    // A finger that left the ladder's box no longer moves it.
    driver->move(Point(700, 400));
    driver->move(Point(700, 50));
    EXPECT_EQ(ladderY(), TopY);
    driver->release(Point(700, 50));
    // The finger is lifted at (700, 50), inside the area where a tap would start a jump, yet a
    // touch that dragged the ladder must not.
    EXPECT_FALSE(jump()->getIsJumping());
}

TEST_F(JumpTest, OnlyAFingerOnTheLadderMovesIt) {
    // Both drags begin off the ladder. The first ends at y = 200, above the area's top edge of
    // 180, so lifting the finger is no tap on the area either.
    drag(Point(800, 300), -5, 20);
    drag(Point(1100, 500), -5, 20);
    EXPECT_EQ(ladderY(), TopY);
    EXPECT_FALSE(jump()->getIsJumping());
}

TEST_F(JumpTest, ADragNeverEndsInAJumpTheNextTapDoes) {
    drag(Rungs, -10, 3);
    // Three steps of 10 lower the ladder by 30. The finger is lifted at y = 270, still on the
    // ladder, where a plain tap would have started the jump.
    EXPECT_EQ(ladderY(), TopY - 30);
    EXPECT_FALSE(jump()->getIsJumping());
    EXPECT_FALSE(jump()->getIsDragging());
    driver->tap(Rungs);
    EXPECT_TRUE(jump()->getIsJumping());
}

TEST_F(JumpTest, ADragThatIsCancelledOrReleasedWhilePausedDoesNotSwallowTheNextTap) {
    driver->press(Rungs);
    driver->move(Rungs + Point(0, -40));
    // A cancelled touch has to clear the dragging state just as a release does, or the tap on the
    // man would be taken for the end of a drag.
    driver->cancel(Rungs + Point(0, -40));
    driver->tap(manHead());
    EXPECT_TRUE(jump()->getIsJumping());
    EXPECT_EQ(outcome(), "lost");

    // The first round is lost by now, so the second part needs a fresh level.
    stop();
    launch(24);
    driver->press(Rungs);
    driver->move(Rungs + Point(0, -40));
    // The menu opens while the finger is still down, so the release reaches a paused level and
    // must end the drag all the same.
    driver->backKey();
    ASSERT_TRUE(jump()->getMenuIsShow());
    driver->release(Rungs + Point(0, -40));
    driver->backKey();
    ASSERT_FALSE(jump()->getMenuIsShow());
    driver->tap(manHead());
    EXPECT_TRUE(jump()->getIsJumping());
}

TEST_F(JumpTest, DuringTheJumpTheLadderCannotMoveAndTapsDoNothing) {
    lowerLadderTo(0);
    driver->tap(manHead());
    driver->wait(0.3);
    // With the ladder at 0 this point is on its rungs, so at rest the drag would move it. The two
    // taps, on the ladder and in the area, would likewise start a jump.
    drag(Point(409, 100), -10, 5);
    driver->tap(Point(409, 100));
    driver->tap(Point(800, 100));
    EXPECT_EQ(ladderY(), 0);
    // Height 0 is above the limit of -20. A drag that still worked would have lowered the ladder
    // by 50 points, past that limit.
    EXPECT_EQ(outcome(), "lost");
    EXPECT_EQ(timesPlayed(audio(), "Jump_of_sound.mp3"), 1);
}
