#pragma once

#include "engine/scene/Node.h"

namespace engine {

// A full-screen node that can take the back and menu keys and accelerometer samples while it runs.
class Layer : public Node {
public:
    static Layer* create();
    bool init() override;
    void onEnter() override;
    void onExit() override;

    void setKeysEnabled(bool enabled);
    void setAccelerometerEnabled(bool enabled);
    bool isAccelerometerEnabled() const { return accelerometerEnabled_; }

    // Registers this layer for targeted touches until unregisterTouches (or until it leaves the scene).
    void registerTouches(int priority, bool swallows);
    void unregisterTouches();

private:
    bool keysEnabled_ = false;
    bool accelerometerEnabled_ = false;
};

} // namespace engine
