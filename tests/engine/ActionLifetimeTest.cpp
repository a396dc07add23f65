/*
 * Checks what happens to actions that are stopped, run again, removed together with their node or
 * finished. Call-backs that change the running actions from inside a step get the most attention,
 * since the action being stepped may be stopped or lose its node at that moment. Tests that need
 * an object after the engine lets go of it hold it in a RefPtr. Leaks are found by comparing
 * Ref::liveCount() before and after.
 */
#include "ActionTestScene.h"
#include "engine/actions/Call.h"
#include "engine/actions/CallWithNode.h"
#include "engine/actions/CallWithNodeData.h"
#include "engine/actions/Delay.h"
#include "engine/actions/Forever.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/RemoveSelf.h"
#include "engine/actions/RotateBy.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Together.h"

using namespace engine;

using ActionTagTest = ActionTestScene;

TEST_F(ActionTagTest, ATaggedActionIsFoundAndStoppedByItsTag) {
    Action* move = node->run(MoveBy::create(1, Point(100, 0)));
    move->setTag(7);
    node->run(RotateBy::create(2, 90))->setTag(8);
    EXPECT_EQ(node->actionWithTag(7), move);
    EXPECT_EQ(node->runningActionCount(), 2);
    // Half a second takes the 1 s move to x = 50, where stopping it must leave the node. The
    // untouched rotation goes on and reaches 45 of its 90 degrees after 1 s.
    frames(30);
    node->stopActionByTag(7);
    EXPECT_EQ(node->actionWithTag(7), nullptr);
    EXPECT_NE(node->actionWithTag(8), nullptr);
    EXPECT_EQ(node->runningActionCount(), 1);
    frames(30);
    EXPECT_NEAR(node->getPositionX(), 50, 1e-3);
    EXPECT_NEAR(node->getRotation(), 45, 1e-3);
    frames(60);
    EXPECT_EQ(node->runningActionCount(), 0);
}

using RerunTest = ActionTestScene;

TEST_F(RerunTest, AStoppedMoveRunAgainMovesItsFullDistanceFromWhereTheNodeIs) {
    // The RefPtr keeps the move alive between stopAction and the second run, when the node no
    // longer runs it.
    RefPtr<MoveBy> move = MoveBy::create(1, Point(100, 0));
    node->run(move);
    frames(30);
    node->stopAction(move);
    frames(10);
    EXPECT_NEAR(node->getPositionX(), 50, 1e-3);
    node->run(move);
    // The second run starts at 50 and covers the whole 100 again, ending at 150. Had it kept its
    // old progress or start, it would end at 100.
    frames(60);
    EXPECT_NEAR(node->getPositionX(), 150, 1e-3);
    EXPECT_EQ(node->runningActionCount(), 0);
}

TEST_F(RerunTest, AStoppedSequenceRunAgainStartsFromItsFirstStep) {
    int calls = 0;
    RefPtr<Sequence> sequence =
        Sequence::create(MoveBy::create(0.5f, Point(10, 0)), Call::create([&] { ++calls; }));
    node->run(sequence);
    // Fifteen frames are half of the first move, so x is 5 when the sequence stops. The new run
    // needs all thirty frames before the call, and x ends at 5 + 10 = 15.
    frames(15);
    node->stopAllActions();
    node->run(sequence);
    frames(29);
    EXPECT_EQ(calls, 0);
    frames(1);
    EXPECT_EQ(calls, 1);
    EXPECT_NEAR(node->getPositionX(), 15, 1e-3);
}

TEST_F(RerunTest, AFinishedActionRunsAgain) {
    RefPtr<MoveBy> move = MoveBy::create(0.5f, Point(0, 10));
    node->run(move);
    frames(40);
    node->run(move);
    frames(40);
    EXPECT_EQ(node->getPosition(), Point(0, 20));
}

// The first two passes restart the sequence before its third step, so the upward move runs only in
// the last pass: x gains 10 three times, y once. The sequence is stopped while it is itself being
// stepped, and the RefPtr keeps it alive through that.
TEST_F(RerunTest, ASequenceMayRestartItselfFromItsOwnCallBack) {
    int passes = 0;
    RefPtr<Sequence> sequence;
    // The capture must be by reference: the sequence is assigned only after this lambda exists, so
    // a copy would hold a null pointer.
    auto restart = [&] {
        if (++passes < 3) {
            node->stopAction(sequence);
            node->run(sequence);
        }
    };
    sequence = Sequence::create(MoveBy::create(0.5f, Point(10, 0)), Call::create(restart),
                                MoveBy::create(0.5f, Point(0, 10)));
    node->run(sequence);
    frames(60, 0.1f);
    EXPECT_EQ(passes, 3);
    EXPECT_NEAR(node->getPositionX(), 30, 1e-3);
    EXPECT_NEAR(node->getPositionY(), 10, 1e-3);
}

using CallBackTest = ActionTestScene;

TEST_F(CallBackTest, CallBacksGetTheActingNodeAndTheirData) {
    int data = 0;
    int plainCalls = 0;
    Node* seenByNodeCall = nullptr;
    Node* seenByDataCall = nullptr;
    void* seenData = nullptr;
    node->run(Sequence::create(Delay::create(0.5f), Call::create([&] { ++plainCalls; }),
                               CallWithNode::create([&](Node* acting) { seenByNodeCall = acting; }),
                               CallWithNodeData::create(
                                   [&](Node* acting, void* word) {
                                       seenByDataCall = acting;
                                       seenData = word;
                                   },
                                   &data)));
    // The delay ends on frame 30, so nothing may have been called after 29. The remaining frames
    // would reveal a second plain call.
    frames(29);
    EXPECT_EQ(plainCalls, 0);
    frames(31);
    EXPECT_EQ(plainCalls, 1);
    EXPECT_EQ(seenByNodeCall, node);
    EXPECT_EQ(seenByDataCall, node);
    EXPECT_EQ(seenData, &data);
}

TEST_F(CallBackTest, AnInstantActionRunsOnceAndIsDone) {
    int calls = 0;
    node->run(Call::create([&] { ++calls; }));
    // The delay keeps the group running for 0.5 s after its call is done. The call must not be
    // repeated in those frames, so the total stays at two.
    node->run(Together::create(Call::create([&] { ++calls; }), Delay::create(0.5f)));
    frames(60);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(node->runningActionCount(), 0);
}

TEST_F(CallBackTest, ACallBackThatStopsEveryActionOfItsNodeEndsTheRestAtOnce) {
    node->run(Forever::create(RotateBy::create(1, 360)));
    node->run(Sequence::create(MoveBy::create(0.1f, Point(10, 0)),
                               CallWithNode::create([](Node* acting) { acting->stopAllActions(); }),
                               MoveBy::create(1, Point(100, 0))));
    // The call-back comes at 0.1 s, on the sixth frame, and stops the very sequence that is
    // calling it. The final move must not start, not even with time left in that frame.
    frames(6);
    // The angle is recorded, not computed, because it only matters that it stops changing.
    float rotation = node->getRotation();
    frames(60);
    EXPECT_EQ(node->getPosition(), Point(10, 0));
    EXPECT_EQ(node->getRotation(), rotation);
    EXPECT_EQ(node->runningActionCount(), 0);
}

// The action started inside the call-back must survive although the one calling it was just
// stopped. The node ends at (50, 50), and the old move by -500 never happens.
TEST_F(CallBackTest, ACallBackMayStopItsNodeAndRunSomethingNew) {
    node->run(Sequence::create(MoveBy::create(0.5f, Point(50, 0)), CallWithNode::create([](Node* acting) {
                                   acting->stopAllActions();
                                   acting->run(MoveBy::create(0.5f, Point(0, 50)));
                               }),
                               MoveBy::create(1, Point(-500, 0))));
    frames(70);
    EXPECT_NEAR(node->getPositionX(), 50, 1e-3);
    EXPECT_NEAR(node->getPositionY(), 50, 1e-3);
}

TEST_F(CallBackTest, ACallBackThatRemovesItsNodeMidSequenceLeavesNothingBehind) {
    // One frame passes before the count, so that anything the set-up leaves for the first frame is
    // not mistaken for a change.
    frames(1);
    long before = Ref::liveCount();
    Node* doomed = Node::create();
    scene()->addChild(doomed);
    doomed->run(Forever::create(RotateBy::create(1, 360)));
    doomed->run(Together::create(MoveBy::create(1, Point(5, 5)),
                                 Sequence::create(Delay::create(0.1f), CallWithNode::create([](Node* acting) {
                                                      acting->removeFromParent();
                                                  }),
                                                  MoveBy::create(1, Point(100, 0)))));
    // The node is removed from within its own nested action. Nothing here owns it, so the pointer
    // must not be used after these frames. The one child left is the fixture's node.
    frames(30);
    EXPECT_EQ(scene()->getChildrenCount(), 1u);
    EXPECT_EQ(Ref::liveCount(), before);
}

using RemoveSelfTest = ActionTestScene;

TEST_F(RemoveSelfTest, RemovesTheNodeAndCleansUpItsActionsTimersAndChildren) {
    RefPtr<Node> child = Node::create();
    node->addChild(child);
    child->run(Forever::create(RotateBy::create(1, 90)));
    node->schedule(
        "tick", [](float) {}, 0.1f);
    node->run(Forever::create(MoveBy::create(1, Point(10, 0))));
    node->run(Sequence::create(Delay::create(0.2f), RemoveSelf::create()));
    // The scene lets go of the node when it removes itself. This reference keeps it alive for the
    // checks below, as the one above does for the child.
    RefPtr<Node> kept = node;
    frames(20);
    EXPECT_EQ(kept->getParent(), nullptr);
    EXPECT_EQ(scene()->getChildrenCount(), 0u);
    EXPECT_EQ(kept->runningActionCount(), 0);
    EXPECT_EQ(child->runningActionCount(), 0);
    EXPECT_FALSE(kept->isScheduled("tick"));
}

TEST_F(RemoveSelfTest, WithoutCleanUpTheActionsWaitForTheNodeToComeBack) {
    node->run(Forever::create(MoveBy::create(1, Point(60, 0))));
    // With false, removal leaves the endless move in place but waiting, so one action remains once
    // this sequence is done. Back in the scene, it gains 30 in half a second.
    node->run(Sequence::create(Delay::create(0.5f), RemoveSelf::create(false)));
    RefPtr<Node> kept = node;
    frames(60);
    EXPECT_EQ(kept->getParent(), nullptr);
    EXPECT_EQ(kept->runningActionCount(), 1);
    float x = kept->getPositionX();
    scene()->addChild(kept);
    frames(30);
    EXPECT_NEAR(kept->getPositionX(), x + 30, 1e-3);
}

using ActionMemoryTest = ActionTestScene;

TEST_F(ActionMemoryTest, FinishedAndStoppedActionsAreReleased) {
    frames(1);
    long before = Ref::liveCount();
    int calls = 0;
    node->run(Sequence::create(MoveBy::create(0.2f, Point(1, 1)), Call::create([&] { ++calls; })));
    node->run(Forever::create(Together::create(RotateBy::create(0.1f, 5), Delay::create(0.3f))));
    frames(30);
    // At 0.5 s the sequence has finished by itself while the endless action is in its second pass,
    // so both ways of ending are covered. The extra frame leaves room for a release that is put
    // off.
    node->stopAllActions();
    frames(1);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(Ref::liveCount(), before);
}
