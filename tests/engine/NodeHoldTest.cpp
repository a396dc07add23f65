/*
 * Checks that holding a node stops its actions and timers and that they go on from the same point
 * once it is let go. Each test starts something on a node, lets whole frames pass before, during
 * or after the hold and compares positions or ticks. Sixty frames make one second, so a move of 60
 * points in one second covers one point per frame.
 */
#include "ActionTestScene.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/Sequence.h"

#include <gtest/gtest.h>

using engine::MoveBy;
using engine::Node;
using engine::Point;

namespace {

class NodeHoldTest : public ActionTestScene {
protected:
    void SetUp() override {
        ActionTestScene::SetUp();
        other = Node::create();
        scene()->addChild(other);
    }
    Node* other = nullptr;
};

} // namespace

TEST_F(NodeHoldTest, AHeldNodeStandsStillWhileTheRestMovesAndResumesWhereItStopped) {
    node->run(MoveBy::create(1, Point(60, 0)));
    other->run(MoveBy::create(1, Point(60, 0)));
    frames(15);
    node->setHeld(true);
    frames(30);
    EXPECT_NEAR(node->getPositionX(), 15, 0.01);
    EXPECT_NEAR(other->getPositionX(), 45, 0.01);
    node->setHeld(false);
    // 15 frames before the hold and 45 after it complete the 60; the 30 in between do not count.
    frames(45);
    EXPECT_NEAR(node->getPositionX(), 60, 0.01);
    EXPECT_EQ(node->runningActionCount(), 0);
}

TEST_F(NodeHoldTest, TimersAndTheUpdateOfAHeldNodeWaitWithoutLosingTheirTime) {
    int ticks = 0;
    node->scheduleOnce(
        "ring", [&](float) { ++ticks; }, 0.5f);
    frames(15);
    node->setHeld(true);
    frames(60);
    EXPECT_EQ(ticks, 0);
    node->setHeld(false);
    // Half a second is 30 frames. With 15 before the hold and 14 now the timer stands at 29, so
    // the next frame sets it off.
    frames(14);
    EXPECT_EQ(ticks, 0);
    frames(1);
    EXPECT_EQ(ticks, 1);
}

TEST_F(NodeHoldTest, AnActionStartedOnAHeldNodeWaitsForTheNodeToBeLetGo) {
    node->setHeld(true);
    node->run(
        engine::Sequence::create(MoveBy::create(0.5f, Point(0, 30)), MoveBy::create(0.5f, Point(30, 0))));
    frames(90);
    EXPECT_EQ(node->getPosition(), Point(0, 0));
    // The sequence is already registered as running although it has not moved the node yet.
    EXPECT_EQ(node->runningActionCount(), 1);
    node->setHeld(false);
    frames(60);
    EXPECT_NEAR(node->getPositionX(), 30, 0.01);
    EXPECT_NEAR(node->getPositionY(), 30, 0.01);
}

TEST_F(NodeHoldTest, HoldingAParentDoesNotHoldItsChildren) {
    Node* child = Node::create();
    node->addChild(child);
    node->run(MoveBy::create(1, Point(60, 0)));
    child->run(MoveBy::create(1, Point(60, 0)));
    node->setHeld(true);
    frames(30);
    // Exactly zero, because the node was held before its first frame. The child's position is
    // relative to the node, so 30 is the child's own movement.
    EXPECT_EQ(node->getPositionX(), 0);
    EXPECT_NEAR(child->getPositionX(), 30, 0.01);
}
