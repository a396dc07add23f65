/*
 * Connects a node to key, accelerometer and touch input for as long as it is in a running scene.
 * The key and accelerometer settings are remembered, so they can be set at any time and take
 * effect on entering; touches have no such setting.
 */
#include "engine/scene/Layer.h"

#include "engine/app/Director.h"

namespace engine {

Layer* Layer::create() {
    return makeAutoreleased<Layer>();
}

bool Layer::init() {
    setContentSize(Director::get()->visibleSize());
    return true;
}

void Layer::onEnter() {
    Node::onEnter();
    if (keysEnabled_) {
        Director::get()->keys().addKeys(this);
    }
    if (accelerometerEnabled_) {
        Director::get()->keys().addAccelerometer(this);
    }
}

void Layer::onExit() {
    // Removed whatever the flags say. The flags stay set, so onEnter adds keys and accelerometer
    // again, but touches need a new registerTouches call after each exit.
    Director::get()->keys().removeKeys(this);
    Director::get()->keys().removeAccelerometer(this);
    Director::get()->touches().remove(this);
    Node::onExit();
}

void Layer::setKeysEnabled(bool enabled) {
    keysEnabled_ = enabled;
    // Before the layer runs, only the flag changes and onEnter does the adding.
    if (!isRunning()) {
        return;
    }
    if (enabled) {
        Director::get()->keys().addKeys(this);
    } else {
        Director::get()->keys().removeKeys(this);
    }
}

void Layer::setAccelerometerEnabled(bool enabled) {
    accelerometerEnabled_ = enabled;
    if (!isRunning()) {
        return;
    }
    if (enabled) {
        Director::get()->keys().addAccelerometer(this);
    } else {
        Director::get()->keys().removeAccelerometer(this);
    }
}

void Layer::registerTouches(int priority, bool swallows) {
    Director::get()->touches().add(this, priority, swallows);
}

void Layer::unregisterTouches() {
    Director::get()->touches().remove(this);
}

} // namespace engine
