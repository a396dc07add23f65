/*
 * Checks the single actions: where each one ends, how several add up on one node, and how they
 * treat values out of range. The end cases form a table that two parameterised tests run, once
 * with coarse 0.3 s frames and once with sixty frames of 1/60 s. Each case prepares the node,
 * makes its action and checks the result itself. The tests after it look at the middle of a run,
 * where moves, jumps and blinks overlap, are stopped or meet changes from outside.
 */
#include "ActionTestScene.h"
#include "engine/actions/Blink.h"
#include "engine/actions/Delay.h"
#include "engine/actions/Ease.h"
#include "engine/actions/FadeIn.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/FadeTo.h"
#include "engine/actions/FlipX.h"
#include "engine/actions/FlipY.h"
#include "engine/actions/Hide.h"
#include "engine/actions/JumpBy.h"
#include "engine/actions/JumpTo.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/Place.h"
#include "engine/actions/Repeat.h"
#include "engine/actions/RotateBy.h"
#include "engine/actions/RotateTo.h"
#include "engine/actions/ScaleBy.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Show.h"
#include "engine/actions/TintBy.h"
#include "engine/actions/TintTo.h"
#include "engine/actions/Together.h"
#include "engine/actions/ToggleVisibility.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <ostream>

using namespace engine;

namespace {

// One row of the table. Both tests call prepare, then make, then expectEnd, so the action finds
// the prepared state when it starts. The name becomes part of the test's name, so it must be
// unique and contain only letters, digits and underscores.
struct EndCase {
    const char* name;
    std::function<void(Node&)> prepare;
    std::function<FiniteAction*()> make;
    std::function<void(const Node&)> expectEnd;
};

// Lets GoogleTest show a case by its name in failure messages. It is found through the namespace
// it shares with EndCase.
void PrintTo(const EndCase& c, std::ostream* out) {
    *out << c.name;
}

// Used where a fresh node will do. The field cannot be left empty, because both tests call it
// unconditionally and an empty std::function throws.
void noPreparation(Node&) {}

// No action here may last longer than 1 s, since the second test runs for just that long. End
// values are mostly compared with exact equality, and fractions such as 10.3 to 123.4 are chosen
// because adding up rounded steps would tend to miss them.
const EndCase endCases[] = {
    {"MoveTo", [](Node& n) { n.setPosition(10.3f, 20.7f); },
     [] { return MoveTo::create(1, Point(123.4f, -56.7f)); },
     [](const Node& n) { EXPECT_EQ(n.getPosition(), Point(123.4f, -56.7f)); }},
    {"MoveBy", [](Node& n) { n.setPosition(0.3f, 0.2f); },
     [] { return MoveBy::create(1, Point(0.1f, 0.7f)); },
     [](const Node& n) { EXPECT_EQ(n.getPosition(), Point(0.3f, 0.2f) + Point(0.1f, 0.7f)); }},
    {"JumpTo", noPreparation, [] { return JumpTo::create(1, Point(200.1f, 50.9f), 80, 3); },
     [](const Node& n) { EXPECT_EQ(n.getPosition(), Point(200.1f, 50.9f)); }},
    {"JumpBy", [](Node& n) { n.setPosition(5, 5); }, [] { return JumpBy::create(1, Point(30, -10), 40, 2); },
     [](const Node& n) { EXPECT_EQ(n.getPosition(), Point(35, -5)); }},
    {"RotateToTheExactAngleNotTheShortWay", [](Node& n) { n.setRotation(450); },
     [] { return RotateTo::create(1, 90); }, [](const Node& n) { EXPECT_EQ(n.getRotation(), 90); }},
    {"RotateBy", [](Node& n) { n.setRotation(10); }, [] { return RotateBy::create(1, -720); },
     [](const Node& n) { EXPECT_EQ(n.getRotation(), -710); }},
    {"ScaleTo", [](Node& n) { n.setScale(2); }, [] { return ScaleTo::create(1, 0.7f); },
     [](const Node& n) {
         // One number applies to both axes, and it is a target, not a factor: the start at 2 does
         // not count.
         EXPECT_EQ(n.getScaleX(), 0.7f);
         EXPECT_EQ(n.getScaleY(), 0.7f);
     }},
    {"ScaleToPerAxis", noPreparation, [] { return ScaleTo::create(1, 2, 0.5f); },
     [](const Node& n) {
         EXPECT_EQ(n.getScaleX(), 2);
         EXPECT_EQ(n.getScaleY(), 0.5f);
     }},
    {"ScaleBy", [](Node& n) { n.setScale(2); }, [] { return ScaleBy::create(1, 1.5f, 0.25f); },
     [](const Node& n) {
         // The factors multiply the prepared scale of 2: 2 * 1.5 = 3 and 2 * 0.25 = 0.5.
         EXPECT_EQ(n.getScaleX(), 3);
         EXPECT_EQ(n.getScaleY(), 0.5f);
     }},
    {"FadeIn", [](Node& n) { n.setOpacity(0); }, [] { return FadeIn::create(1); },
     [](const Node& n) { EXPECT_EQ(n.getOpacity(), 255); }},
    {"FadeOut", noPreparation, [] { return FadeOut::create(1); },
     [](const Node& n) { EXPECT_EQ(n.getOpacity(), 0); }},
    {"FadeTo", noPreparation, [] { return FadeTo::create(1, 128); },
     [](const Node& n) { EXPECT_EQ(n.getOpacity(), 128); }},
    {"TintTo", noPreparation, [] { return TintTo::create(1, 218, 15, 0); },
     [](const Node& n) {
         EXPECT_EQ(n.getColor(), (Color3{218, 15, 0}));
     }},
    {"TintByClampsEachChannel",
     [](Node& n) {
         n.setColor({200, 200, 200});
     },
     [] { return TintBy::create(1, -100, 50, 300); },
     [](const Node& n) {
         // From 200 the channels go to 100, 250 and 500, and only the last is cut, to 255.
         // Wrapping around instead would give 244.
         EXPECT_EQ(n.getColor(), (Color3{100, 250, 255}));
     }},
    {"BlinkEndsVisible", noPreparation, [] { return Blink::create(1, 3); },
     [](const Node& n) { EXPECT_TRUE(n.isVisible()); }},
    {"BlinkEndsHidden", [](Node& n) { n.setVisible(false); }, [] { return Blink::create(1, 3); },
     [](const Node& n) { EXPECT_FALSE(n.isVisible()); }},
    {"Show", [](Node& n) { n.setVisible(false); }, [] { return Show::create(); },
     [](const Node& n) { EXPECT_TRUE(n.isVisible()); }},
    {"Hide", noPreparation, [] { return Hide::create(); },
     [](const Node& n) { EXPECT_FALSE(n.isVisible()); }},
    {"ToggleVisibility", noPreparation, [] { return ToggleVisibility::create(); },
     [](const Node& n) { EXPECT_FALSE(n.isVisible()); }},
    {"FlipX", noPreparation, [] { return FlipX::create(true); },
     [](const Node& n) {
         // Flipping one axis must leave the other as it was.
         EXPECT_TRUE(n.isFlipX());
         EXPECT_FALSE(n.isFlipY());
     }},
    {"FlipY", [](Node& n) { n.setFlipY(true); }, [] { return FlipY::create(false); },
     [](const Node& n) { EXPECT_FALSE(n.isFlipY()); }},
    {"Place", noPreparation, [] { return Place::create(Point(7, 8)); },
     [](const Node& n) { EXPECT_EQ(n.getPosition(), Point(7, 8)); }},
    {"DelayChangesNothing", [](Node& n) { n.setPosition(3, 4); }, [] { return Delay::create(1); },
     [](const Node& n) { EXPECT_EQ(n.getPosition(), Point(3, 4)); }},
    {"BackOutEasedMove", noPreparation,
     [] { return EaseBackOut::create(MoveTo::create(1, Point(99.9f, 0.1f))); },
     [](const Node& n) { EXPECT_EQ(n.getPosition(), Point(99.9f, 0.1f)); }},
    {"Sequence", noPreparation,
     [] { return Sequence::create(MoveTo::create(0.4f, Point(1.1f, 2.2f)), RotateBy::create(0.4f, 33.3f)); },
     [](const Node& n) {
         // The move ends at 0.4 s, and its exact end must still stand after the rotation has run.
         EXPECT_EQ(n.getPosition(), Point(1.1f, 2.2f));
         EXPECT_EQ(n.getRotation(), 33.3f);
     }},
    {"TogetherEndsEveryPart", noPreparation,
     [] { return Together::create(MoveTo::create(1, Point(-4.4f, 5.5f)), ScaleTo::create(0.35f, 1.7f)); },
     [](const Node& n) {
         // The scaling is over at 0.35 s, long before the move. It must land exactly on 1.7 in its
         // own last step and keep that until the group ends.
         EXPECT_EQ(n.getPosition(), Point(-4.4f, 5.5f));
         EXPECT_EQ(n.getScale(), 1.7f);
     }},
    {"Repeat", noPreparation, [] { return Repeat::create(MoveBy::create(0.3f, Point(10, -2)), 3); },
     [](const Node& n) { EXPECT_EQ(n.getPosition(), Point(30, -6)); }},
};

class ActionEnd : public ActionTestScene, public ::testing::WithParamInterface<EndCase> {};

} // namespace

// dt 0.3 overshoots the end of every one-second action: the last step must still land exactly on the end.
TEST_P(ActionEnd, EndsExactlyOnItsEndValueWithAnOvershootingStep) {
    // Four frames make 1.2 s. The last begins near 0.9 s and so has about 0.2 s too much for a
    // one-second action.
    const EndCase& c = GetParam();
    c.prepare(*node);
    node->run(c.make());
    frames(4, 0.3f);
    c.expectEnd(*node);
    EXPECT_EQ(node->runningActionCount(), 0);
}

// The float sum of sixty steps can fall slightly short of 1 s. The action must still count as
// finished on this frame, with its exact end value and nothing left running.
TEST_P(ActionEnd, EndsExactlyOnItsSixtiethFrameOfASecond) {
    const EndCase& c = GetParam();
    c.prepare(*node);
    node->run(c.make());
    frames(60);
    c.expectEnd(*node);
    EXPECT_EQ(node->runningActionCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(EveryKind, ActionEnd, ::testing::ValuesIn(endCases),
                         [](const auto& info) { return std::string(info.param.name); });

using MoveTest = ActionTestScene;

// Each move adds its own share to the position. If each wrote an absolute position, the later one
// would wipe out the other's progress.
TEST_F(MoveTest, MovesRunningTogetherAddUp) {
    node->run(MoveBy::create(1, Point(100, 0)));
    node->run(MoveBy::create(1, Point(0, 50)));
    frames(30);
    EXPECT_NEAR(node->getPositionX(), 50, 1e-3);
    EXPECT_NEAR(node->getPositionY(), 25, 1e-3);
    frames(31);
    EXPECT_NEAR(node->getPositionX(), 100, 1e-3);
    EXPECT_NEAR(node->getPositionY(), 50, 1e-3);
}

TEST_F(MoveTest, MoveToAddsUpWithAMoveByOnTheSameNode) {
    node->run(MoveTo::create(1, Point(100, 0)));
    node->run(MoveBy::create(0.5f, Point(0, 40)));
    // y ends at 40 although the target says 0: MoveTo covers the distance it measured at its start
    // and does not pull the node back to its target.
    frames(61);
    EXPECT_NEAR(node->getPositionX(), 100, 1e-3);
    EXPECT_NEAR(node->getPositionY(), 40, 1e-3);
}

// Taps that each push the node down start their moves at different times; every push counts in full.
TEST_F(MoveTest, StaggeredMovesEachMoveTheirFullDistance) {
    node->setPosition(0, 300);
    node->run(MoveBy::create(1.5f, Point(0, -20)));
    frames(30);
    node->run(MoveBy::create(1.5f, Point(0, -24)));
    frames(30);
    node->run(MoveBy::create(1.5f, Point(0, -28.8f)));
    // The third move starts at 1 s and needs 1.5 s, and these two seconds cover it. The pushes add
    // up to 72.8, so y goes from 300 to 227.2.
    frames(120);
    EXPECT_NEAR(node->getPositionY(), 300 - 20 - 24 - 28.8f, 1e-3);
}

TEST_F(MoveTest, AMoveFollowsThePathFromWhereTheGameSetTheNode) {
    node->run(MoveBy::create(1, Point(100, 0)));
    frames(30);
    // The move has to carry on from this new position. Working from a remembered start would put y
    // back to 0 on the next frame.
    node->setPosition(node->getPositionX(), 70);
    frames(31);
    EXPECT_NEAR(node->getPositionX(), 100, 1e-3);
    EXPECT_NEAR(node->getPositionY(), 70, 1e-3);
}

TEST_F(MoveTest, MoveToTakesItsDistanceWhenItsTurnComesInASequence) {
    node->run(Sequence::create(MoveBy::create(0.5f, Point(100, 0)), MoveTo::create(0.5f, Point(100, 100))));
    // At 0.75 s the second move is halfway. Its distance must be (0, 100), measured from (100, 0).
    // Measured at creation, from the origin, it would be (100, 100) and x would be at 150 here.
    frames(45);
    EXPECT_NEAR(node->getPositionX(), 100, 1e-3);
    EXPECT_NEAR(node->getPositionY(), 50, 1e-3);
}

TEST_F(MoveTest, AnActionOnANodeOutsideTheRunningSceneWaits) {
    // The node has no parent to keep it alive, so the test holds it.
    RefPtr<Node> outside = Node::create();
    outside->run(MoveBy::create(1, Point(100, 0)));
    frames(30);
    EXPECT_EQ(outside->getPosition(), Point());
    scene()->addChild(outside);
    // Only these thirty frames count, which gives x = 50. If time had also passed outside the
    // scene, the move would be complete at 100.
    frames(30);
    EXPECT_NEAR(outside->getPositionX(), 50, 1e-3);
}

using JumpTest = ActionTestScene;

TEST_F(JumpTest, SixJumpsInPlaceReachTheirHeightAndEndWhereTheyBegan) {
    node->setPosition(100, 100);
    node->run(JumpBy::create(2, Point(), 50, 6));
    float highest = 100;
    float lowest = 100;
    int landings = 0;
    // One jump lasts 20 frames: it peaks at its 10th and lands on its 20th.
    for (int i = 1; i <= 120; ++i) {
        frames(1);
        float y = node->getPositionY();
        highest = std::max(highest, y);
        lowest = std::min(lowest, y);
        // A landing counts only if the node is back at its starting height on that very frame, so
        // a jump out of step with the others lowers the total.
        if (i % 20 == 0 && std::abs(y - 100) < 1e-3) {
            ++landings;
        }
        if (i % 20 == 10) {
            // Integer division numbers the jumps from one: frame 50 gives 50 / 20 + 1 = 3.
            EXPECT_NEAR(y, 150, 1e-2) << "peak of jump " << i / 20 + 1;
        }
        EXPECT_NEAR(node->getPositionX(), 100, 1e-4);
    }
    EXPECT_NEAR(highest, 150, 1e-2);
    // The peaks and landings are single frames. This catches a dip below the ground on any frame
    // between them.
    EXPECT_GE(lowest, 100 - 1e-3);
    EXPECT_EQ(landings, 6);
    EXPECT_EQ(node->getPosition(), Point(100, 100));
    EXPECT_EQ(node->runningActionCount(), 0);
}

TEST_F(JumpTest, AJumpAddsUpWithAMove) {
    node->run(JumpBy::create(1, Point(0, 0), 30, 1));
    node->run(MoveBy::create(1, Point(60, 0)));
    frames(30);
    // Frame 30 is the top of the only jump, so y is the full height of 30 while x is half of the
    // move's 60.
    EXPECT_NEAR(node->getPositionX(), 30, 1e-3);
    EXPECT_NEAR(node->getPositionY(), 30, 1e-3);
    frames(31);
    EXPECT_NEAR(node->getPositionX(), 60, 1e-3);
    EXPECT_NEAR(node->getPositionY(), 0, 1e-3);
}

using BlinkTest = ActionTestScene;

TEST_F(BlinkTest, TenBlinksInSixSecondsHideAndShowTheNodeTenTimesEach) {
    node->run(Blink::create(6, 10));
    int hidings = 0;
    int showings = 0;
    bool visible = true;
    // A blink lasts 0.6 s, or 36 frames, so ten of them take 360. The extra frame catches a last
    // change that comes late.
    for (int i = 0; i < 361; ++i) {
        frames(1);
        if (node->isVisible() != visible) {
            visible = node->isVisible();
            // The flag already holds the new state here, so a change to visible counts as a
            // showing.
            ++(visible ? showings : hidings);
        }
    }
    EXPECT_EQ(hidings, 10);
    EXPECT_EQ(showings, 10);
    EXPECT_TRUE(node->isVisible());
}

TEST_F(BlinkTest, StoppedWhileHiddenTheNodeGetsItsVisibilityBack) {
    node->run(Blink::create(1, 2));
    frames(5);
    // Each blink lasts 0.5 s, and five frames fall in its hidden part. If the node were visible
    // here, the check after the stop would prove nothing, hence the ASSERT.
    ASSERT_FALSE(node->isVisible());
    node->stopAllActions();
    EXPECT_TRUE(node->isVisible());
}

TEST_F(BlinkTest, AHideAfterABlinkStaysWhenTheSequenceIsStoppedLater) {
    node->run(Sequence::create(Blink::create(0.2f, 2), Hide::create(), Delay::create(5)));
    // At 0.5 s the blink is long finished and the sequence waits in its delay. Stopping it must
    // not make the finished blink restore the visibility it found, as that would undo the Hide.
    frames(30);
    ASSERT_FALSE(node->isVisible());
    node->stopAllActions();
    EXPECT_FALSE(node->isVisible());
}

using BadInputTest = ActionTestScene;

TEST_F(BadInputTest, AbsurdValuesActSoundlyAndSayOnceWhy) {
    recordLog();
    // Despite its negative duration, the move still covers its full distance, so x ends at 10.
    node->run(MoveBy::create(-3, Point(10, 0)));
    // Starting from 10 makes the final 255 a real change: 300 is cut to the highest opacity.
    node->setOpacity(10);
    node->run(FadeTo::create(1, 300));
    node->run(Repeat::create(RotateBy::create(1, 90), -2));
    node->run(Blink::create(1, -4));
    // A MoveTo has no way back, so its reverse must do nothing: the position stays at (10, 0), not
    // (5, 5). It may not take a second of its own either, since the scaling after it has to finish
    // within 61 frames.
    node->run(Sequence::create(MoveTo::create(1, Point(5, 5))->reverse(), ScaleTo::create(1, 2)));
    // One warning each for the duration, the opacity, the repeat count, the blink count and the
    // reverse. They are counted before any frame runs, so they have to come when the actions are
    // made or started.
    EXPECT_EQ(logged.size(), 5u);
    frames(61);
    EXPECT_EQ(node->getPosition(), Point(10, 0));
    EXPECT_EQ(node->getOpacity(), 255);
    EXPECT_EQ(node->getRotation(), 0);
    EXPECT_TRUE(node->isVisible());
    EXPECT_EQ(node->getScale(), 2);
    EXPECT_EQ(node->runningActionCount(), 0);
}
