#pragma once

#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Node.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {

// A tappable item of a Menu, anchored at its centre; its touch area is its content size.
class MenuItem : public Node {
public:
    using Callback = std::function<void(Node* sender)>;

    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    bool isSelected() const { return selected_; }
    // The item's area in its parent's space (scale and rotation ignored).
    Rect rect() const;
    virtual void selected() { selected_ = true; }
    virtual void unselected() { selected_ = false; }
    virtual void activate();
    // Told when a finger comes down on the item, frames before the release that activates it: what the
    // item leads to (the next screen's pictures) can start getting ready.
    void setOnPress(std::function<void()> onPress) { onPress_ = std::move(onPress); }
    void pressStarted();

protected:
    bool initItem(Callback callback);

private:
    Callback callback_;
    std::function<void()> onPress_;
    bool enabled_ = true;
    bool selected_ = false;
};

// Shows one sprite normally and another while pressed.
class SpriteItem : public MenuItem {
public:
    static SpriteItem* create(Sprite* normal, Sprite* pressed, Callback callback);
    bool init(Sprite* normal, Sprite* pressed, Callback callback);
    void selected() override;
    void unselected() override;
    Sprite* normalSprite() const { return normal_; }
    void describe(NodeWriter& out) const override;

private:
    Sprite* normal_ = nullptr;
    Sprite* pressed_ = nullptr;
};

// A SpriteItem made from two frame names of the loaded sheets, or from two image files.
class ImageItem : public SpriteItem {
public:
    static ImageItem* create(const std::string& normalFrame, const std::string& pressedFrame,
                             Callback callback);
    static ImageItem* createFromFiles(const std::string& normalFile, const std::string& pressedFile,
                                      Callback callback);
};

// A label as an item; with a label box the box is the touch area.
class TextItem : public MenuItem {
public:
    static TextItem* create(Label* label, Callback callback);
    bool init(Label* label, Callback callback);
    Label* label() const { return label_; }

private:
    Label* label_ = nullptr;
};

// Shows one of its sub-items; a tap advances the selected index before the callback runs.
class ToggleItem : public MenuItem {
public:
    static ToggleItem* create(Callback callback, const std::vector<MenuItem*>& items);
    bool init(Callback callback, const std::vector<MenuItem*>& items);
    void setSelectedIndex(int index);
    int getSelectedIndex() const { return index_; }
    MenuItem* selectedItem() const;
    void selected() override;
    void unselected() override;
    void activate() override;
    void describe(NodeWriter& out) const override;

private:
    std::vector<RefPtr<MenuItem>> items_;
    int index_ = 0;
};

} // namespace engine
