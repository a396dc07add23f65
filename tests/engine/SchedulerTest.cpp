/*
 * Checks scheduled callbacks by stepping the Director by hand. Each test starts with one node in a
 * running scene, and time passes only as 1/60 s per drawFrame call, so delays translate into frame
 * counts. TearDown resets the shared Director, which keeps one test's scene and state out of the
 * next.
 */
#include "engine/app/Director.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

class SchedulerTest : public ::testing::Test {
protected:
    void SetUp() override {
        scene = Scene::create();
        node = Node::create();
        scene->addChild(node);
        Director::get()->startWith(scene);
    }
    void TearDown() override { Director::get()->reset(); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            Director::get()->drawFrame(1 / 60.f);
        }
    }
    Scene* scene = nullptr;
    Node* node = nullptr;
};

} // namespace

TEST_F(SchedulerTest, IntervalShorterThanAFrameRunsOncePerFrame) {
    int ticks = 0;
    node->schedule(
        "fast", [&](float) { ++ticks; }, 0.001f);
    frames(10);
    // Ten frames last about 0.167 s, room for some 166 intervals, but missed intervals are not
    // made up.
    EXPECT_EQ(ticks, 10);
}

TEST_F(SchedulerTest, ReschedulingKeepsTheWaitGoing) {
    int ticks = 0;
    node->schedule(
        "slow", [&](float) { ++ticks; }, 0.5f);
    frames(20);
    // Scheduling again does not restart the half second already under way.
    node->schedule(
        "slow", [&](float) { ++ticks; }, 0.5f);
    frames(11);
    // 31 frames are about 0.517 s, just past one interval. A wait restarted at frame 20 would have
    // reached only 11/60 s and given no tick.
    EXPECT_EQ(ticks, 1);
}

TEST_F(SchedulerTest, OnceRunsOnceAfterItsDelay) {
    int ticks = 0;
    node->scheduleOnce(
        "once", [&](float) { ++ticks; }, 0.25f);
    // 14 frames are about 0.233 s; the fifteenth reaches 0.25 s.
    frames(14);
    EXPECT_EQ(ticks, 0);
    frames(1);
    EXPECT_EQ(ticks, 1);
    frames(60);
    EXPECT_EQ(ticks, 1);
    EXPECT_FALSE(node->isScheduled("once"));
}

TEST_F(SchedulerTest, PausedDirectorRunsNothingButFramesGoOn) {
    int ticks = 0;
    node->schedule("tick", [&](float) { ++ticks; });
    Director::get()->pause();
    frames(5);
    EXPECT_EQ(ticks, 0);
    Director::get()->resume();
    frames(1);
    // The five paused frames are not made up after resuming.
    EXPECT_EQ(ticks, 1);
}

TEST_F(SchedulerTest, StoppedAnimationRunsNoFrames) {
    int ticks = 0;
    node->schedule("tick", [&](float) { ++ticks; });
    Director::get()->stopFrames();
    frames(5);
    // Unlike a pause, stopped frames are not even counted.
    EXPECT_EQ(Director::get()->frameCount(), 0);
    Director::get()->startFrames();
    frames(1);
    EXPECT_EQ(ticks, 1);
}

TEST_F(SchedulerTest, CallbackMayUnscheduleAndRemoveNodesWhileRunning) {
    Node* other = Node::create();
    scene->addChild(other);
    int otherTicks = 0;
    node->schedule("killer", [&](float) {
        other->removeFromParent(true);
        // Without this the next frame would use `other` again after its removal.
        node->unschedule("killer");
        node->schedule("fresh", [](float) {});
    });
    other->schedule("victim", [&](float) { ++otherTicks; });
    frames(3);
    // "killer" was scheduled first and removes `other` before "victim" gets its turn in the same
    // frame.
    EXPECT_EQ(otherTicks, 0);
    EXPECT_TRUE(node->isScheduled("fresh"));
}

TEST_F(SchedulerTest, NodesOutsideTheRunningSceneWait) {
    Node* loose = Node::create();
    // No parent holds the node during the first three frames, so the test keeps its own reference.
    RefPtr<Node> keep(loose);
    int ticks = 0;
    loose->schedule("tick", [&](float) { ++ticks; });
    frames(3);
    EXPECT_EQ(ticks, 0);
    scene->addChild(loose);
    frames(1);
    EXPECT_EQ(ticks, 1);
}

TEST_F(SchedulerTest, ReplacementHappensAtTheFramePointNotInsideTheHandler) {
    Scene* next = Scene::create();
    node->schedule("swap", [&](float) {
        Director::get()->switchTo(next);
        // The old scene must stay current until its callback has returned; the switch follows
        // within the same drawFrame call.
        EXPECT_EQ(Director::get()->currentScene(), scene);
    });
    frames(1);
    EXPECT_EQ(Director::get()->currentScene(), next);
}
