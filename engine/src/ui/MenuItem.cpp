/*
 * Holds the pressable items a menu drives: selected() and unselected() switch the look,
 * pressStarted() and activate() run the callbacks. The picture, text and toggle items each add
 * their content as children, take their size from it and place it at their middle. A toggle keeps
 * several items but has just the current one in the node tree.
 */
#include "engine/ui/MenuItem.h"

#include "engine/scene/NodeWriter.h"

#include <algorithm>

namespace engine {

bool MenuItem::initItem(Callback callback) {
    callback_ = std::move(callback);
    setAnchorPoint({0.5f, 0.5f});
    return true;
}

// The rectangle is in the parent's coordinates, as Menu::itemAt expects. An 80x20 item at (100,
// 50) with the centred anchor gives x 60, y 40, width 80, height 20.
Rect MenuItem::rect() const {
    Size size = getContentSize();
    Point anchor = getAnchorPoint();
    return {getPositionX() - size.width * anchor.x, getPositionY() - size.height * anchor.y, size.width,
            size.height};
}

void MenuItem::pressStarted() {
    if (enabled_ && onPress_) {
        onPress_();
    }
}

void MenuItem::activate() {
    if (enabled_ && callback_) {
        // The callback may remove this item (or its whole scene): keep it alive until we return.
        RefPtr<MenuItem> keep(this);
        // Running a copy keeps the function whole even if the call replaces callback_.
        Callback callback = callback_;
        callback(this);
    }
}

SpriteItem* SpriteItem::create(Sprite* normal, Sprite* pressed, Callback callback) {
    return makeAutoreleased<SpriteItem>(normal, pressed, std::move(callback));
}

bool SpriteItem::init(Sprite* normal, Sprite* pressed, Callback callback) {
    initItem(std::move(callback));
    normal_ = normal;
    pressed_ = pressed;
    Size size;
    for (Sprite* sprite : {normal, pressed}) {
        if (!sprite) {
            continue;
        }
        addChild(sprite);
        // The first picture with a size sets the item's size: a 60x30 normal and an 80x40 pressed
        // picture make a 60x30 item, with both placed at (30, 15). Either picture may be null.
        if (size.width == 0 && size.height == 0) {
            size = sprite->getContentSize();
        }
    }
    setContentSize(size);
    // Each picture sits centred in the item.
    for (Sprite* sprite : {normal, pressed}) {
        if (sprite) {
            sprite->setPosition(size.width / 2, size.height / 2);
        }
    }
    // Both pictures start out as added, so this hides the pressed one; it needs normal_ and
    // pressed_ already set.
    unselected();
    return true;
}

void SpriteItem::selected() {
    MenuItem::selected();
    // Without a pressed picture the normal one stays on show, so the item does not vanish under
    // the finger.
    if (pressed_) {
        pressed_->setVisible(true);
        if (normal_) {
            normal_->setVisible(false);
        }
    }
}

void SpriteItem::unselected() {
    MenuItem::unselected();
    if (normal_) {
        normal_->setVisible(true);
    }
    if (pressed_ && pressed_ != normal_) {
        pressed_->setVisible(false);
    }
}

void SpriteItem::describe(NodeWriter& out) const {
    MenuItem::describe(out);
    // Follows the same choice as selected(): an item held down without a pressed picture still
    // reports its normal frame.
    Sprite* shown = isSelected() && pressed_ ? pressed_ : normal_;
    if (shown) {
        out.field("frame", shown->frameName());
    }
}

ImageItem* ImageItem::create(const std::string& normalFrame, const std::string& pressedFrame,
                             Callback callback) {
    return static_cast<ImageItem*>(makeAutoreleased<ImageItem>(
        Sprite::fromFrame(normalFrame), Sprite::fromFrame(pressedFrame), std::move(callback)));
}

ImageItem* ImageItem::createFromFiles(const std::string& normalFile, const std::string& pressedFile,
                                      Callback callback) {
    return static_cast<ImageItem*>(makeAutoreleased<ImageItem>(
        Sprite::fromImage(normalFile), Sprite::fromImage(pressedFile), std::move(callback)));
}

TextItem* TextItem::create(Label* label, Callback callback) {
    return makeAutoreleased<TextItem>(label, std::move(callback));
}

bool TextItem::init(Label* label, Callback callback) {
    initItem(std::move(callback));
    label_ = label;
    // A null label is accepted and leaves the item without a child or a size from one.
    if (label) {
        addChild(label);
        Size size = label->getContentSize();
        setContentSize(size);
        label->setPosition(size.width / 2, size.height / 2);
    }
    return true;
}

ToggleItem* ToggleItem::create(Callback callback, const std::vector<MenuItem*>& items) {
    return makeAutoreleased<ToggleItem>(std::move(callback), items);
}

bool ToggleItem::init(Callback callback, const std::vector<MenuItem*>& items) {
    initItem(std::move(callback));
    for (MenuItem* item : items) {
        if (item) {
            // items_ holds references because items not on show have no parent to keep them. Nulls
            // are skipped, so in {a, null, b} item b has index 1.
            items_.emplace_back(item);
        }
    }
    // Starting at -1 lets setSelectedIndex(0) pass its check for an unchanged index. With no items
    // it stays -1 and selectedItem() returns null.
    index_ = -1;
    setSelectedIndex(0);
    return true;
}

void ToggleItem::setSelectedIndex(int index) {
    if (items_.empty() || index < 0 || index >= static_cast<int>(items_.size()) || index == index_) {
        return;
    }
    // The old item has to go before index_ changes, since selectedItem() looks it up through
    // index_.
    if (MenuItem* current = selectedItem()) {
        current->removeFromParent(false);
    }
    index_ = index;
    MenuItem* item = items_[static_cast<std::size_t>(index)].get();
    addChild(item);
    Size size = item->getContentSize();
    setContentSize(size);
    item->setPosition(size.width / 2, size.height / 2);
}

MenuItem* ToggleItem::selectedItem() const {
    if (index_ < 0 || index_ >= static_cast<int>(items_.size())) {
        return nullptr;
    }
    return items_[static_cast<std::size_t>(index_)].get();
}

void ToggleItem::selected() {
    MenuItem::selected();
    if (MenuItem* item = selectedItem()) {
        item->selected();
    }
}

void ToggleItem::unselected() {
    MenuItem::unselected();
    if (MenuItem* item = selectedItem()) {
        item->unselected();
    }
}

void ToggleItem::activate() {
    if (isEnabled() && !items_.empty()) {
        // Steps to the next item and wraps: with three items, index 2 goes to 0. This comes before
        // the base call so that the callback already sees the new index. Menu calls unselected()
        // before activate(), so the outgoing item has dropped its pressed look by then.
        setSelectedIndex((index_ + 1) % static_cast<int>(items_.size()));
    }
    MenuItem::activate();
}

void ToggleItem::describe(NodeWriter& out) const {
    MenuItem::describe(out);
    out.field("index", static_cast<double>(index_));
}

} // namespace engine
