/*
 * Merges lifted and cancelled touches into one callback. Entering the scene registers the node
 * with the touch dispatcher and leaving removes it, so the dispatcher holds it only in between.
 */
#include "levels/TouchWatch.h"

#include "engine/app/Director.h"
#include "engine/input/TouchDispatcher.h"

TouchWatch* TouchWatch::create(Callback onTouchOver) {
    TouchWatch* watch = engine::makeAutoreleased<TouchWatch>();
    if (watch) {
        watch->touchOver = std::move(onTouchOver);
    }
    return watch;
}

void TouchWatch::onEnter() {
    engine::Node::onEnter();
    engine::Director::get()->touches().add(this, 0, false);
}

void TouchWatch::onExit() {
    engine::Director::get()->touches().remove(this);
    engine::Node::onExit();
}

void TouchWatch::onTouchEnded(engine::Touch& touch) {
    // An empty callback is allowed; the touch then ends unreported.
    if (touchOver) {
        touchOver(touch);
    }
}

void TouchWatch::onTouchCancelled(engine::Touch& touch) {
    if (touchOver) {
        touchOver(touch);
    }
}
