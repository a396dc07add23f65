/*
 * Common part of the easings that have a class each: it passes start, update and stop on to a
 * wrapped action and asks ease for the bent progress. The duration is the wrapped action's at
 * init.
 */
#include "engine/actions/EaseAction.h"

#include "engine/base/Log.h"

namespace engine {

bool EaseAction::init(FiniteAction* action) {
    if (!action) {
        Log::warning("Ease: no action to ease");
    }
    action_ = action;
    setDuration(action ? action->getDuration() : 0);
    return true;
}

void EaseAction::startOn(Node* target) {
    FiniteAction::startOn(target);
    if (action_) {
        action_->startOn(target);
    }
}

void EaseAction::update(float t) {
    if (action_ && target_) {
        // The ends pass through untouched, so the eased action ends exactly on its end values.
        action_->update(t == 0 || t == 1 ? t : ease(t));
    }
}

void EaseAction::stop() {
    if (action_) {
        action_->stop();
    }
    FiniteAction::stop();
}

FiniteAction* EaseAction::reversedInner() const {
    // Null when there is no action or it has no reverse; the easings that call this then return
    // null from their own reverse.
    return action_ ? action_->reverse() : nullptr;
}

FiniteAction* EaseAction::clonedInner() const {
    return action_ ? action_->clone() : nullptr;
}

} // namespace engine
