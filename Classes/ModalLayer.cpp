/*
 * Runs a dialog from entry to exit and passes touches to its menu by hand. init makes the empty
 * menu, onEnter registers for touches and has the subclass fill the menu through onCreateMenu, and
 * onExit unregisters. From began to ended, touchMenu remembers that the menu took the touch.
 */
#include "ModalLayer.h"

#include "engine/app/Director.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/render/ColorLayer.h"

bool ModalLayer::init() {
    if (!ElseScene::init()) {
        return false;
    }
    touchMenu = false;
    menu = engine::Menu::create();
    menu->setAnchorPoint({0, 0});
    menu->setPosition(0, 0);
    addChild(menu, 900);
    return true;
}

void ModalLayer::onEnter() {
    ElseScene::onEnter();
    registerTouches(engine::TouchDispatcher::DialogPriority, true);
    onCreateMenu();
    // The dark layer has z 0, so content that onCreateMenu has added at a higher z still lies over
    // it.
    createBackground();
}

void ModalLayer::onExit() {
    unregisterTouches();
    ElseScene::onExit();
}

void ModalLayer::createBackground() {
    engine::Size size = engine::Director::get()->visibleSize();
    addChild(engine::ColorLayer::create({0, 0, 0, 200}, size.width, size.height), 0);
}

engine::Point ModalLayer::middle() const {
    engine::Size size = engine::Director::get()->visibleSize();
    return {size.width / 2, size.height / 2};
}

bool ModalLayer::onTouchBegan(engine::Touch& touch) {
    // While the menu holds a touch, a second finger is not offered to it.
    if (!touchMenu) {
        touchMenu = menu->onTouchBegan(touch);
    }
    return true;
}

void ModalLayer::onTouchMoved(engine::Touch& touch) {
    if (touchMenu) {
        menu->onTouchMoved(touch);
    }
}

void ModalLayer::onTouchEnded(engine::Touch& touch) {
    if (touchMenu) {
        // Cleared before the menu is told, since the item's callback may leave this scene.
        touchMenu = false;
        menu->onTouchEnded(touch);
    }
}

// The system cancelling a touch counts as lifting it: the item under the finger is activated.
void ModalLayer::onTouchCancelled(engine::Touch& touch) {
    onTouchEnded(touch);
}

engine::Label* ModalLayer::makeMessageLabel(const char* text) {
    engine::Label* label = engine::Label::create(text, "fzktjt.ttf", 32, {320, 190}, engine::HAlign::Center,
                                                 engine::VAlign::Center);
    label->setColor({127, 104, 103});
    return label;
}
