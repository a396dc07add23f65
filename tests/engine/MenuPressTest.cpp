// A menu item tells of a finger coming down on it, frames before the release that activates it.
#include "engine/app/Director.h"
#include "engine/app/HeadlessDriver.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"

#include <gtest/gtest.h>

namespace {

using engine::Point;

// Counts presses and activations separately, so that a test can tell which of the two a touch
// caused. The two points lie far enough apart for an 80 by 80 item at the first not to reach the
// second.
class MenuPressTest : public ::testing::Test {
protected:
    static constexpr Point OnItem{100, 100};
    static constexpr Point Beside{400, 400};

    void SetUp() override {
        engine::HeadlessDriver::Options options;
        options.draw = false;
        driver = std::make_unique<engine::HeadlessDriver>(options);
        item = engine::SpriteItem::create(engine::Sprite::create(), nullptr,
                                          [this](engine::Node*) { ++activated; });
        item->setContentSize({80, 80});
        item->setPosition(OnItem);
        item->setOnPress([this] { ++pressed; });
        engine::Menu* menu = engine::Menu::create();
        menu->setPosition(0, 0);
        menu->addChild(item);
        engine::Scene* scene = engine::Scene::create();
        scene->addChild(menu);
        engine::Director::get()->startWith(scene);
        // The scene gets one frame before any touch is sent.
        driver->frames(1);
    }
    // The director gives up the scene before the driver goes.
    void TearDown() override {
        engine::Director::get()->reset(false);
        driver.reset();
    }

    std::unique_ptr<engine::HeadlessDriver> driver;
    engine::MenuItem* item = nullptr;
    int pressed = 0;
    int activated = 0;
};

TEST_F(MenuPressTest, ThePressIsToldAtOnceAndTheActivationAtTheRelease) {
    driver->press(OnItem);
    EXPECT_EQ(pressed, 1);
    EXPECT_EQ(activated, 0);
    driver->frames(3);
    driver->release(OnItem);
    EXPECT_EQ(pressed, 1) << "the release is no second press";
    EXPECT_EQ(activated, 1);
}

TEST_F(MenuPressTest, AFingerSlidingBackOntoTheItemPressesItAgainAndOneBesideItOrOnADisabledOneDoesNot) {
    driver->press(Beside);
    driver->release(Beside);
    EXPECT_EQ(pressed, 0);
    driver->press(OnItem);
    // The finger stays down throughout: the first contact counts one press and the return to the
    // item a second, hence 2.
    driver->move(Beside);
    driver->move(OnItem);
    EXPECT_EQ(pressed, 2);
    // A cancelled touch ends without activating the item, although the finger was last on it.
    driver->cancel(OnItem);
    EXPECT_EQ(activated, 0);
    item->setEnabled(false);
    // A tap is a full press and release, yet the disabled item leaves the count at 2.
    driver->tap(OnItem);
    EXPECT_EQ(pressed, 2);
}

} // namespace
