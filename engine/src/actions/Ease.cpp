/*
 * Runs another action with its progress bent by a curve held as a value. Start, update and stop
 * are passed on to that action, whose duration is taken over at init; without an action the ease
 * lasts 0 and does nothing.
 */
#include "engine/actions/Ease.h"

#include "engine/base/Log.h"

namespace engine {

Ease* Ease::create(FiniteAction* action, EaseCurve curve) {
    return makeAutoreleased<Ease>(action, curve);
}

bool Ease::init(FiniteAction* action, EaseCurve curve) {
    if (!action) {
        Log::warning("Ease: no action to ease");
    }
    action_ = action;
    curve_ = curve;
    setDuration(action ? action->getDuration() : 0);
    return true;
}

void Ease::startOn(Node* target) {
    FiniteAction::startOn(target);
    if (action_) {
        action_->startOn(target);
    }
}

void Ease::update(float t) {
    if (action_ && target_) {
        // The ends pass through untouched, so the eased action ends exactly on its end values.
        action_->update(t == 0 || t == 1 ? t : curve_.at(t));
    }
}

void Ease::stop() {
    if (action_) {
        action_->stop();
    }
    FiniteAction::stop();
}

Ease* Ease::clone() const {
    return create(action_ ? action_->clone() : nullptr, curve_);
}

Ease* Ease::reverse() const {
    FiniteAction* back = action_ ? action_->reverse() : nullptr;
    // The action and the curve are both turned round, so an ease in becomes an ease out. If the
    // inner action gives no reverse, neither does this one.
    return back ? create(back, curve_.reversed()) : nullptr;
}

} // namespace engine
