#pragma once

#include "engine/scene/Node.h"

#include <functional>

// Follows every touch to its end and reports it, whether or not the level takes touches at that moment
// (paused, or touch switched off): what a touch began must be undone when it ends. Add it to the level;
// it listens while it is in the running scene, at priority 0, without swallowing.
class TouchWatch : public engine::Node {
public:
    using Callback = std::function<void(engine::Touch&)>;

    static TouchWatch* create(Callback onTouchOver);
    void onEnter() override;
    void onExit() override;
    bool onTouchBegan(engine::Touch&) override { return true; }
    void onTouchEnded(engine::Touch& touch) override;
    void onTouchCancelled(engine::Touch& touch) override;

private:
    Callback touchOver;
};
