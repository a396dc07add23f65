/*
 * Runs an action over and over until it is stopped, carrying the time left over from one pass into
 * the next.
 */
#include "engine/actions/Forever.h"

#include "engine/base/Log.h"

namespace engine {

Forever* Forever::create(FiniteAction* action) {
    return makeAutoreleased<Forever>(action);
}

bool Forever::init(FiniteAction* action) {
    if (!action) {
        Log::warning("Forever: no action to repeat");
    }
    action_ = action;
    return true;
}

void Forever::startOn(Node* target) {
    EndlessAction::startOn(target);
    ++runs_;
    if (action_) {
        action_->startOn(target);
    }
}

void Forever::step(float dt) {
    if (!target_ || !action_) {
        return;
    }
    // The action may stop or restart this one while it advances. Both change runs_, so the checks
    // below notice and leave the new state alone.
    unsigned run = runs_;
    float left = action_->advance(dt);
    // An action without length uses up no time, so it runs once per step; the loop below would
    // never finish.
    if (action_->getDuration() <= 0) {
        if (target_ && run == runs_) {
            action_->startOn(target_);
        }
        return;
    }
    while (target_ && run == runs_ && action_->isDone()) {
        action_->startOn(target_);
        left = action_->advance(left);
    }
}

void Forever::stop() {
    if (action_) {
        action_->stop();
    }
    ++runs_;
    EndlessAction::stop();
}

Forever* Forever::clone() const {
    return create(action_ ? action_->clone() : nullptr);
}

} // namespace engine
