/*
 * Checks how actions combine on one node: sequences, repeats, endless loops, parallel groups,
 * copies and reverses. Each test runs an action on the fixture's node, advances time through
 * frames() and then reads the node's state or counts call-backs. Many tests depend on time carried
 * over inside a frame, so frame counts and lengths are chosen to fall beside, across or exactly on
 * the step boundaries. The reverse cases are a table of factories fed to one parameterised test.
 */
#include "ActionTestScene.h"
#include "engine/actions/Call.h"
#include "engine/actions/Delay.h"
#include "engine/actions/Ease.h"
#include "engine/actions/FadeIn.h"
#include "engine/actions/Forever.h"
#include "engine/actions/JumpBy.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/Repeat.h"
#include "engine/actions/RotateBy.h"
#include "engine/actions/ScaleBy.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/TintBy.h"
#include "engine/actions/Together.h"

#include <functional>
#include <ostream>

using namespace engine;

using SequenceTest = ActionTestScene;

// The delay ends 0.05 s into the third frame: the move gets those 0.05 s in that same frame.
TEST_F(SequenceTest, CarriesLeftOverTimeIntoTheNextStepWithinTheFrame) {
    node->run(Sequence::create(Delay::create(0.25f), MoveBy::create(1, Point(100, 0))));
    const float expected[] = {0, 0, 5, 15, 25, 35, 45, 55, 65, 75, 85, 95, 100};
    for (float x : expected) {
        frames(1, 0.1f);
        EXPECT_NEAR(node->getPositionX(), x, 1e-3) << "at " << Director::get()->totalTime() << " s";
    }
    // The thirteen frames add up to 1.3 s, past the 1.25 s of delay and move, so the sequence must
    // be gone by now.
    EXPECT_EQ(node->runningActionCount(), 0);
}

// The single 5 s frame outlasts the sequence's 1 s, so left-over time has to pass through all five
// steps. The position is compared exactly because a finished move must land on its end value.
TEST_F(SequenceTest, OneLongFrameRunsEveryStepInOrder) {
    std::vector<int> order;
    node->run(Sequence::create(Call::create([&] { order.push_back(1); }), MoveBy::create(0.5f, Point(10, 0)),
                               Call::create([&] { order.push_back(2); }), Delay::create(0.5f),
                               Call::create([&] { order.push_back(3); })));
    frames(1, 5);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(node->getPosition(), Point(10, 0));
}

// Sixty float steps of 1/60 s may not sum to exactly 1, yet the call must not slip to frame 61.
// The last sixty frames show that it does not run again.
TEST_F(SequenceTest, ACallAfterADelayOfOneSecondRunsOnTheSixtiethFrame) {
    int calls = 0;
    node->run(Sequence::create(Delay::create(1), Call::create([&] { ++calls; })));
    frames(59);
    EXPECT_EQ(calls, 0);
    frames(1);
    EXPECT_EQ(calls, 1);
    frames(60);
    EXPECT_EQ(calls, 1);
}

using RepeatTest = ActionTestScene;

TEST_F(RepeatTest, RunsItsActionTheGivenNumberOfTimes) {
    int calls = 0;
    node->run(Repeat::create(
        Sequence::create(MoveBy::create(0.2f, Point(10, 0)), Call::create([&] { ++calls; })), 3));
    // Passes end at 0.2, 0.4 and 0.6 s. Eleven frames reach 0.55 s, clear of a boundary, so
    // exactly two have ended.
    frames(11, 0.05f);
    EXPECT_EQ(calls, 2);
    frames(20, 0.05f);
    EXPECT_EQ(calls, 3);
    EXPECT_NEAR(node->getPositionX(), 30, 1e-3);
    EXPECT_EQ(node->runningActionCount(), 0);
}

TEST_F(RepeatTest, EveryPassRunsEvenWithinOneLongFrame) {
    int calls = 0;
    node->run(Repeat::create(
        Sequence::create(MoveBy::create(0.2f, Point(10, 0)), Call::create([&] { ++calls; })), 4));
    // Four passes need only 0.8 s of this 10 s frame. The surplus must feed each next pass, yet
    // start no fifth one.
    frames(1, 10);
    EXPECT_EQ(calls, 4);
    EXPECT_EQ(node->getPosition(), Point(40, 0));
}

TEST_F(RepeatTest, RepeatsInstantActions) {
    int calls = 0;
    // Five passes without length finish within three frames, so at least one frame has to run
    // several of them.
    node->run(Repeat::create(Call::create([&] { ++calls; }), 5));
    frames(3);
    EXPECT_EQ(calls, 5);
}

using ForeverTest = ActionTestScene;

// 0.3 s frames never line up with the 1 s passes: a pass that dropped its left-over time would drift.
TEST_F(ForeverTest, NeverEndsAndKeepsItsPhase) {
    node->run(Forever::create(MoveBy::create(1, Point(100, 0))));
    for (int i = 1; i <= 40; ++i) {
        frames(1, 0.3f);
        // ASSERT stops at the first drifting frame, as the later ones would only repeat the
        // failure. Each pass adds to the last: 40 frames are 12 s, which puts x at 1200.
        ASSERT_NEAR(node->getPositionX(), 30.0f * static_cast<float>(i), 1e-2) << "frame " << i;
    }
    EXPECT_EQ(node->runningActionCount(), 1);
}

TEST_F(ForeverTest, CallsBackOncePerPass) {
    int calls = 0;
    node->run(Forever::create(Sequence::create(Delay::create(0.25f), Call::create([&] { ++calls; }))));
    // 1.9 s hold seven whole passes of 0.25 s, the seventh ending at 1.75 s. If each pass began on
    // a frame edge it would take three frames, and only six calls would come.
    frames(19, 0.1f);
    EXPECT_EQ(calls, 7);
}

// An action without length never uses up a frame's time, so repeating it until the time is gone
// would never return. One pass per frame is the rule.
TEST_F(ForeverTest, AnInstantActionRunsOncePerFrame) {
    int calls = 0;
    node->run(Forever::create(Call::create([&] { ++calls; })));
    frames(10);
    EXPECT_EQ(calls, 10);
}

using TogetherTest = ActionTestScene;

TEST_F(TogetherTest, RunsAllAtOnceForAsLongAsTheLongest) {
    int calls = 0;
    node->run(Sequence::create(Together::create(MoveBy::create(1, Point(100, 0)), RotateBy::create(0.5f, 90),
                                                ScaleBy::create(0.25f, 2)),
                               Call::create([&] { ++calls; })));
    // At 0.5 s the move is halfway while the rotation and the scaling have finished and hold their
    // ends. The call waits for the longest part, the 1 s move.
    frames(30);
    EXPECT_NEAR(node->getPositionX(), 50, 1e-3);
    EXPECT_EQ(node->getRotation(), 90);
    EXPECT_EQ(node->getScale(), 2);
    EXPECT_EQ(calls, 0);
    frames(30);
    EXPECT_EQ(node->getPositionX(), 100);
    EXPECT_EQ(calls, 1);
}

using CloneTest = ActionTestScene;

TEST_F(CloneTest, ACopyRunsOnAnotherNodeIndependently) {
    int calls = 0;
    Sequence* original = Sequence::create(MoveBy::create(0.5f, Point(10, 20)), Call::create([&] { ++calls; }),
                                          RotateBy::create(0.5f, 45));
    Node* other = Node::create();
    scene()->addChild(other);
    other->setPosition(100, 100);
    node->run(original);
    frames(30);
    // The copy is taken while the original is halfway through, yet it starts at its own first step
    // and moves from the other node's position. Both call-backs raise the same counter, hence two
    // calls.
    other->run(original->clone());
    frames(60);
    EXPECT_EQ(node->getPosition(), Point(10, 20));
    EXPECT_EQ(other->getPosition(), Point(110, 120));
    EXPECT_EQ(node->getRotation(), 45);
    EXPECT_EQ(other->getRotation(), 45);
    EXPECT_EQ(calls, 2);
}

namespace {

// Holds a factory instead of an action, so that nothing is created until the test body runs. The
// name becomes part of the test's name and must be unique and made of letters, digits or
// underscores.
struct ReverseCase {
    const char* name;
    std::function<FiniteAction*()> make;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ReverseCase.
void PrintTo(const ReverseCase& c, std::ostream* out) {
    *out << c.name;
}

// No case takes more than 0.5 s, which leaves time for the way back. The tint stays within 0 to
// 255 when it starts from 100 (50, 140, 110), because a clamped channel could not be undone.
const ReverseCase reverseCases[] = {
    {"MoveBy", [] { return MoveBy::create(0.5f, Point(30, -40)); }},
    {"JumpBy", [] { return JumpBy::create(0.5f, Point(30, 10), 25, 2); }},
    {"RotateBy", [] { return RotateBy::create(0.5f, 270); }},
    {"ScaleBy", [] { return ScaleBy::create(0.5f, 4, 0.5f); }},
    {"TintBy", [] { return TintBy::create(0.5f, -50, 40, 10); }},
    {"Sequence",
     [] { return Sequence::create(MoveBy::create(0.25f, Point(5, 0)), RotateBy::create(0.25f, 60)); }},
    {"Together",
     [] { return Together::create(MoveBy::create(0.5f, Point(0, 9)), ScaleBy::create(0.3f, 2)); }},
    {"Repeat", [] { return Repeat::create(MoveBy::create(0.1f, Point(3, 3)), 4); }},
    {"Eased", [] { return EaseIn::create(MoveBy::create(0.5f, Point(-20, 7)), 2); }},
};

class ReverseTest : public ActionTestScene, public ::testing::WithParamInterface<ReverseCase> {};

} // namespace

TEST_P(ReverseTest, AnActionFollowedByItsReverseEndsWhereItBegan) {
    node->setPosition(50, 60);
    node->setColor({100, 100, 100});
    // The reverse is made before the action has run, so it cannot rely on anything the run would
    // record.
    FiniteAction* forth = GetParam().make();
    FiniteAction* back = forth->reverse();
    ASSERT_NE(back, nullptr);
    node->run(Sequence::create(forth, back));
    frames(15);
    // Fifteen frames are 0.25 s, inside every forward action. Without this check, a pair of
    // actions that does nothing would pass.
    EXPECT_FALSE(node->getPosition() == Point(50, 60) && node->getRotation() == 0 && node->getScaleX() == 1 &&
                 node->getColor() == (Color3{100, 100, 100}))
        << "the action did nothing";
    // Sixty-five frames in all are about 1.08 s, past the longest pair of 1 s.
    frames(50);
    EXPECT_NEAR(node->getPositionX(), 50, 1e-3);
    EXPECT_NEAR(node->getPositionY(), 60, 1e-3);
    EXPECT_NEAR(node->getRotation(), 0, 1e-3);
    EXPECT_NEAR(node->getScaleX(), 1, 1e-5);
    EXPECT_NEAR(node->getScaleY(), 1, 1e-5);
    EXPECT_EQ(node->getColor(), (Color3{100, 100, 100}));
}

INSTANTIATE_TEST_SUITE_P(Reversible, ReverseTest, ::testing::ValuesIn(reverseCases),
                         [](const auto& info) { return std::string(info.param.name); });
