#pragma once

#include "engine/scene/Layer.h"

namespace engine {

class MenuItem;

// Holds menu items and handles their touches at the menu priority (−128), swallowing touches that begin
// on an enabled, visible item. The item under the finger shows pressed and follows the finger; release
// over an item activates it. A dialog may call the touch handlers directly to forward its touches.
class Menu : public Layer {
public:
    static Menu* create();
    bool init() override;
    void onEnter() override;
    void onExit() override;

    bool onTouchBegan(Touch& touch) override;
    void onTouchMoved(Touch& touch) override;
    void onTouchEnded(Touch& touch) override;
    void onTouchCancelled(Touch& touch) override;

    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }

private:
    MenuItem* itemAt(Point world) const;

    MenuItem* pressed_ = nullptr;
    bool tracking_ = false;
    bool enabled_ = true;
};

} // namespace engine
