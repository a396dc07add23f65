/*
 * Turns one touch at a time into a press on a child MenuItem. The press begins only on an item,
 * follows the finger from item to item, and activates whichever one it last rested on. tracking_
 * says that a touch is held, while pressed_ may be null during it, when the finger has slid off.
 */
#include "engine/ui/Menu.h"

#include "engine/input/Touch.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/ui/MenuItem.h"

namespace engine {

Menu* Menu::create() {
    return makeAutoreleased<Menu>();
}

bool Menu::init() {
    Layer::init();
    setPosition(0, 0);
    return true;
}

void Menu::onEnter() {
    Layer::onEnter();
    registerTouches(TouchDispatcher::MenuPriority, true);
}

void Menu::onExit() {
    // With tracking_ left set, a menu that enters again would refuse each new touch.
    pressed_ = nullptr;
    tracking_ = false;
    Layer::onExit();
}

namespace {
bool shownOnScreen(const Node* node) {
    for (; node; node = node->getParent()) {
        if (!node->isVisible()) {
            return false;
        }
    }
    return true;
}
} // namespace

MenuItem* Menu::itemAt(Point world) const {
    Point local = toLocal(world);
    const auto& children = getChildren();
    // Topmost first: the last drawn item wins where items overlap.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(it->get());
        if (item && item->isVisible() && item->isEnabled() && item->rect().contains(local)) {
            return item;
        }
    }
    return nullptr;
}

bool Menu::onTouchBegan(Touch& touch) {
    // A second finger is refused while the first is held.
    if (tracking_ || !enabled_ || !shownOnScreen(this)) {
        return false;
    }
    pressed_ = itemAt(touch.getLocation());
    if (!pressed_) {
        return false;
    }
    tracking_ = true;
    pressed_->selected();
    pressed_->pressStarted();
    return true;
}

void Menu::onTouchMoved(Touch& touch) {
    if (!tracking_) {
        return;
    }
    MenuItem* under = itemAt(touch.getLocation());
    // Leaving an item and coming back to it counts as a new press, so pressStarted() runs again.
    if (under != pressed_) {
        if (pressed_) {
            pressed_->unselected();
        }
        pressed_ = under;
        if (pressed_) {
            pressed_->selected();
            pressed_->pressStarted();
        }
    }
}

void Menu::onTouchEnded(Touch&) {
    if (!tracking_) {
        return;
    }
    tracking_ = false;
    // The press is cleared and the item held before activate(), because its callback may remove
    // the item or this menu.
    RefPtr<MenuItem> item(pressed_);
    pressed_ = nullptr;
    if (item) {
        item->unselected();
        item->activate();
    }
}

void Menu::onTouchCancelled(Touch&) {
    tracking_ = false;
    if (pressed_) {
        pressed_->unselected();
    }
    pressed_ = nullptr;
}

} // namespace engine
