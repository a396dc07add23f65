/*
 * Exercises touch, key and accelerometer delivery and the design resolution through the one shared
 * Director. Each Handler appends what it receives to a log owned by the fixture, so comparing that
 * log checks both who was called and in what order. Calls on touches() reach the handlers before
 * they return, while input queued on the Director waits for drawFrame. The fixture starts a new
 * scene before each of its tests and resets the Director afterwards, because the Director outlives
 * them.
 */
#include "engine/app/Director.h"
#include "engine/input/Touch.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Records every touch callback as text. The log pointer is used without a check, so it must be set
// before a touch can arrive; add() does this before registering.
struct Handler : Layer {
    std::vector<std::string>* log = nullptr;
    std::string name;
    // The answer given to a new touch. A handler that answers false still logs the began call but
    // gets no later event of that touch.
    bool claims = true;
    std::function<void()> onBegan;
    bool onTouchBegan(Touch& touch) override {
        log->push_back(name + " began " + std::to_string(static_cast<int>(touch.getLocation().x)));
        // Runs after the entry is logged, so a test can add or remove handlers while the
        // dispatcher is still going through them.
        if (onBegan) {
            onBegan();
        }
        return claims;
    }
    void onTouchMoved(Touch& touch) override {
        // Logs the point before the move, not the new one, which shows that the touch remembers
        // its last place: began at 1 and moved to 7 gives "moved from 1".
        log->push_back(name + " moved from " +
                       std::to_string(static_cast<int>(touch.getPreviousLocation().x)));
    }
    void onTouchEnded(Touch&) override { log->push_back(name + " ended"); }
    void onTouchCancelled(Touch&) override { log->push_back(name + " cancelled"); }
};

class TouchDispatcherTest : public ::testing::Test {
protected:
    void SetUp() override {
        scene = Scene::create();
        Director::get()->startWith(scene);
    }
    void TearDown() override { Director::get()->reset(); }
    Handler* add(const std::string& name, int priority, bool swallows, bool claims = true) {
        auto* handler = makeAutoreleased<Handler>();
        handler->log = &log;
        handler->name = name;
        handler->claims = claims;
        scene->addChild(handler);
        handler->registerTouches(priority, swallows);
        return handler;
    }
    TouchDispatcher& touches() { return Director::get()->touches(); }
    Scene* scene = nullptr;
    std::vector<std::string> log;
};

} // namespace

// The order of adding differs from the order of priorities on purpose. The dialog at -129 is asked
// before -128 and 0, claims the touch and swallows it, so the other two see neither its beginning
// nor its end.
TEST_F(TouchDispatcherTest, LowerPriorityFirstAndSwallowingStopsTheOffer) {
    add("level", 0, false);
    add("dialog", -129, true);
    add("menu", -128, true);
    touches().touchBegan(1, {5, 5});
    touches().touchEnded(1, {5, 5});
    EXPECT_EQ(log, (std::vector<std::string>{"dialog began 5", "dialog ended"}));
}

// With equal priorities the handlers are asked in the order they were added. The second one
// declines, so it appears once, and the move and the cancel go to the other two.
TEST_F(TouchDispatcherTest, NonSwallowingClaimersAllReceiveTheTouch) {
    add("a", 0, false);
    add("b", 0, false, false);
    add("c", 0, false);
    touches().touchBegan(1, {1, 1});
    touches().touchMoved(1, {7, 1});
    touches().touchCancelled(1, {7, 1});
    EXPECT_EQ(log, (std::vector<std::string>{"a began 1", "b began 1", "c began 1", "a moved from 1",
                                             "c moved from 1", "a cancelled", "c cancelled"}));
}

TEST_F(TouchDispatcherTest, HandlersAddedOrRemovedDuringDispatchTakeEffectAfterIt) {
    Handler* late = nullptr;
    Handler* first = add("first", 0, false);
    Handler* second = add("second", 1, false);
    // Runs in the middle of the first touch. The new handler's -5 would put it in front, yet it
    // gets nothing of this touch; the one at priority 1 is removed before its turn and is not
    // called either.
    first->onBegan = [&] {
        late = add("late", -5, false);
        second->unregisterTouches();
    };
    touches().touchBegan(1, {2, 2});
    touches().touchEnded(1, {2, 2});
    EXPECT_EQ(log, (std::vector<std::string>{"first began 2", "first ended"}));
    log.clear();
    // Without this the second touch would add yet another handler.
    first->onBegan = nullptr;
    touches().touchBegan(2, {3, 3});
    EXPECT_EQ(log, (std::vector<std::string>{"late began 3", "first began 3"}));
}

TEST_F(TouchDispatcherTest, UnregisteredClaimerGetsNoMoreOfItsTouch) {
    Handler* handler = add("h", 0, false);
    touches().touchBegan(1, {4, 4});
    // The claim was made when the touch began; unregistering ends it, so the release finds nobody
    // to tell.
    handler->unregisterTouches();
    touches().touchEnded(1, {4, 4});
    EXPECT_EQ(log, (std::vector<std::string>{"h began 4"}));
}

TEST_F(TouchDispatcherTest, QueuedInputArrivesAtTheStartOfTheNextFrame) {
    add("h", 0, false);
    Director::get()->queueTouchBegan(1, {9, 9});
    EXPECT_TRUE(log.empty());
    Director::get()->drawFrame(1 / 60.f);
    EXPECT_EQ(log, (std::vector<std::string>{"h began 9"}));
}

TEST_F(TouchDispatcherTest, KeysReachOnlyLayersThatEnabledThem) {
    struct KeyLayer : Layer {
        int back = 0;
        void onBackKey() override { ++back; }
    };
    auto* enabled = makeAutoreleased<KeyLayer>();
    auto* disabled = makeAutoreleased<KeyLayer>();
    // Keys are enabled here before the layer joins the scene, whereas the accelerometer test
    // enables after joining. Delivery works in both orders.
    enabled->setKeysEnabled(true);
    scene->addChild(enabled);
    scene->addChild(disabled);
    Director::get()->queueBackKey();
    Director::get()->drawFrame(1 / 60.f);
    EXPECT_EQ(enabled->back, 1);
    EXPECT_EQ(disabled->back, 0);
    // Leaving the scene must also take the layer off the key dispatcher, although keys were never
    // disabled on it.
    enabled->removeFromParent();
    Director::get()->queueBackKey();
    Director::get()->drawFrame(1 / 60.f);
    EXPECT_EQ(Director::get()->keys().hasKeys(enabled), false);
}

TEST(DesignResolution, FixedHeightFollowsTheSurfaceAspect) {
    Director* director = Director::get();
    director->setSurfaceSize(1920, 1080);
    director->setDesignResolution(1340, 640);
    EXPECT_FLOAT_EQ(director->visibleSize().height, 640);
    // The height stays at 640 and the width follows the surface: 640 * 1920 / 1080 = 1137.78, not
    // the 1340 asked for.
    EXPECT_NEAR(director->visibleSize().width, 1137.78, 0.01);
    // Pixel rows count downwards and design points upwards, so the bottom row, 1080, becomes y =
    // 0.
    Point p = director->pixelsToDesign(0, 1080);
    EXPECT_FLOAT_EQ(p.y, 0);
    // This test has no fixture to reset the shared Director, so it leaves a surface with the same
    // proportions as the design size.
    director->setSurfaceSize(1340, 640);
}

TEST_F(TouchDispatcherTest, AccelerometerSamplesReachOnlyLayersThatEnabledThem) {
    struct TiltLayer : Layer {
        std::vector<double> xs;
        void onAcceleration(const Acceleration& sample) override { xs.push_back(sample.x); }
    };
    auto* enabled = makeAutoreleased<TiltLayer>();
    auto* disabled = makeAutoreleased<TiltLayer>();
    scene->addChild(enabled);
    scene->addChild(disabled);
    enabled->setAccelerometerEnabled(true);
    Director::get()->queueAcceleration({0.5, -0.25, -1, 0});
    Director::get()->drawFrame(1 / 60.f);
    EXPECT_EQ(enabled->xs, std::vector<double>{0.5});
    EXPECT_TRUE(disabled->xs.empty());
    enabled->setAccelerometerEnabled(false);
    Director::get()->queueAcceleration({2.0, 0, 0, 0});
    Director::get()->drawFrame(1 / 60.f);
    EXPECT_EQ(enabled->xs.size(), 1u);
    Director::get()->keys().setAccelerometerInterval(0.1);
    EXPECT_DOUBLE_EQ(Director::get()->keys().accelerometerInterval(), 0.1);
}
