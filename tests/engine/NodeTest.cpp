/*
 * Covers the tree of nodes: the order of children, conversion between local and world points, the
 * calls on entering and leaving a scene, timers and the release of removed nodes. Tests that need
 * a running scene start it through the one shared director, so the fixture resets that after each
 * test. A small node class writes its enter and exit calls to a list owned by the test, which
 * shows their order across the tree.
 */
#include "engine/app/Director.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>
#include <vector>

using namespace engine;

namespace {

struct Recorder : Node {
    // Borrowed from the test and used without a check: it is set before the node is handed out,
    // and the list must live until the node's last exit.
    std::vector<std::string>* log = nullptr;
    std::string name;
    static Recorder* make(std::vector<std::string>& log, const std::string& name) {
        auto* node = makeAutoreleased<Recorder>();
        node->log = &log;
        node->name = name;
        return node;
    }
    // The base class runs first and passes the call on to the children, so a child's line comes
    // before its parent's.
    void onEnter() override {
        Node::onEnter();
        log->push_back("enter " + name);
    }
    void afterEnter() override {
        Node::afterEnter();
        log->push_back("finished " + name);
    }
    // Written before the base class runs, so on the way out the parent's line comes first.
    void onExit() override {
        log->push_back("exit " + name);
        Node::onExit();
    }
};

class NodeTest : public ::testing::Test {
protected:
    void TearDown() override { Director::get()->reset(); }
};

std::vector<int> tagsOf(const Node* parent) {
    std::vector<int> tags;
    for (const Node* child : parent->getChildren()) {
        tags.push_back(child->getTag());
    }
    return tags;
}

} // namespace

TEST_F(NodeTest, ChildrenDrawInZOrderThenInsertionOrder) {
    Node* parent = Node::create();
    parent->addChild(Node::create(), 5, 1);
    parent->addChild(Node::create(), -1, 2);
    parent->addChild(Node::create(), 5, 3);
    parent->addChild(Node::create(), 0, 4);
    // Sorted by order -1, 0, 5, 5; the two with order 5 stay as they were added, 1 before 3.
    EXPECT_EQ(tagsOf(parent), (std::vector<int>{2, 4, 1, 3}));
    // The order value does not change, yet the child moves behind its equals, as if it had just
    // been added.
    parent->reorderChild(parent->childWithTag(1), 5);
    EXPECT_EQ(tagsOf(parent), (std::vector<int>{2, 4, 3, 1}));
}

TEST_F(NodeTest, WorldConversionFollowsParentsTransforms) {
    Node* parent = Node::create();
    parent->setPosition(100, 50);
    parent->setScale(2);
    Node* child = Node::create();
    child->setPosition(10, 5);
    parent->addChild(child);
    Point world = child->toWorld({0, 0});
    // The child's position is scaled before the parent's is added: 100 + 2 * 10 = 120 and 50 + 2 *
    // 5 = 60.
    EXPECT_FLOAT_EQ(world.x, 120);
    EXPECT_FLOAT_EQ(world.y, 60);
    Point back = child->toLocal(world);
    EXPECT_NEAR(back.x, 0, 1e-4);
    EXPECT_NEAR(back.y, 0, 1e-4);
}

TEST_F(NodeTest, PositiveRotationTurnsClockwiseOnScreen) {
    Node* node = Node::create();
    node->setRotation(90);
    // With y up, clockwise turns the x axis to point down.
    Point tip = node->toWorld({10, 0});
    EXPECT_NEAR(tip.x, 0, 1e-4);
    EXPECT_NEAR(tip.y, -10, 1e-4);
}

// A turn an action adds up in steps ends a hair off its quarter turn; it is drawn as the exact one, so the
// picture's corners stay on whole axes (and on the renderer's upright path). A real small turn is kept.
TEST_F(NodeTest, TurnsAHairOffAQuarterTurnAreExactQuarterTurns) {
    struct Case {
        float degrees;
        Point tip; // where (10, 0) goes
        bool exact;
    };
    const Case cases[] = {{720.0004f, {10, 0}, true}, {-359.9996f, {10, 0}, true},
                          {90.0003f, {0, -10}, true}, {179.9998f, {-10, 0}, true},
                          {-90.0002f, {0, 10}, true}, {0.01f, {10, 0}, false}};
    for (const Case& c : cases) {
        Node* node = Node::create();
        node->setRotation(c.degrees);
        Point tip = node->toWorld({10, 0});
        if (c.exact) {
            // Compared exactly on purpose. An unrounded turn of 90.0003 degrees would leave x at
            // about -0.00005, which a tolerance would hide.
            EXPECT_EQ(tip.x, c.tip.x) << c.degrees;
            EXPECT_EQ(tip.y, c.tip.y) << c.degrees;
        } else {
            // A turn of 0.01 degrees moves the tip down by about 0.0017, small but not zero, while
            // x barely changes.
            EXPECT_NE(tip.y, 0) << c.degrees;
            EXPECT_NEAR(tip.x, c.tip.x, 1e-3) << c.degrees;
        }
    }
}

TEST_F(NodeTest, AnchorPlacesContentAroundPosition) {
    Node* node = Node::create();
    node->setContentSize({100, 40});
    node->setAnchorPoint({0.5f, 0.5f});
    node->setPosition(200, 100);
    Point corner = node->toWorld({0, 0});
    // The anchor takes half the size off the position: 200 - 50 = 150 and 100 - 20 = 80.
    EXPECT_FLOAT_EQ(corner.x, 150);
    EXPECT_FLOAT_EQ(corner.y, 80);
}

TEST_F(NodeTest, EnterAndExitReachTheWholeSubtreeInOrder) {
    std::vector<std::string> log;
    Scene* scene = Scene::create();
    Recorder* parent = Recorder::make(log, "parent");
    parent->addChild(Recorder::make(log, "child"));
    scene->addChild(parent);
    Director::get()->startWith(scene);
    EXPECT_EQ(log,
              (std::vector<std::string>{"enter child", "enter parent", "finished child", "finished parent"}));
    log.clear();
    Recorder* late = Recorder::make(log, "late");
    // The parent is already in the running scene, so the new child enters at once and the others
    // are not called again.
    parent->addChild(late);
    EXPECT_EQ(log, (std::vector<std::string>{"enter late", "finished late"}));
    log.clear();
    Director::get()->end();
    EXPECT_EQ(log, (std::vector<std::string>{"exit parent", "exit child", "exit late"}));
}

TEST_F(NodeTest, RemovingWithCleanupStopsTimers) {
    Scene* scene = Scene::create();
    Node* node = Node::create();
    scene->addChild(node);
    Director::get()->startWith(scene);
    int ticks = 0;
    node->schedule("tick", [&](float) { ++ticks; });
    // Holds the node while it has no parent; without this reference the removal could destroy it
    // before it is added again.
    RefPtr<Node> kept(node);
    Director::get()->drawFrame(1 / 60.f);
    EXPECT_EQ(ticks, 1);
    node->removeFromParent(true);
    scene->addChild(node);
    Director::get()->drawFrame(1 / 60.f);
    // The node is back in the scene and a frame has passed, but the cleanup dropped its timer for
    // good.
    EXPECT_EQ(ticks, 1);
}

TEST_F(NodeTest, SceneReplacedAThousandTimesLeavesNoObjectBehind) {
    Director::get()->startWith(Scene::create());
    Director::get()->drawFrame(1 / 60.f);
    // The starting count includes one running, empty scene, and the loop is followed by a switch
    // to another such scene to make the counts comparable.
    long before = Ref::liveCount();
    for (int i = 0; i < 1000; ++i) {
        // Each round creates a scene, a layer and five nodes, so leaking just one object per round
        // would raise the count by a thousand.
        Scene* scene = Scene::create();
        Layer* layer = Layer::create();
        for (int k = 0; k < 5; ++k) {
            layer->addChild(Node::create(), k, k);
        }
        layer->schedule(
            "tick", [](float) {}, 0.1f);
        scene->addChild(layer);
        Director::get()->switchTo(scene);
        Director::get()->drawFrame(1 / 60.f);
    }
    Director::get()->switchTo(Scene::create());
    Director::get()->drawFrame(1 / 60.f);
    EXPECT_EQ(Ref::liveCount(), before);
}
