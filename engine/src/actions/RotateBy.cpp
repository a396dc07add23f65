/*
 * Turns a node by a fixed number of degrees from whatever rotation it has when the action starts.
 * startOn fixes the start and end angles, and update moves between them by progress t.
 */
#include "engine/actions/RotateBy.h"

#include "actions/CheckedDuration.h"
#include "engine/scene/Node.h"

namespace engine {

RotateBy* RotateBy::create(float duration, float degrees) {
    return makeAutoreleased<RotateBy>(duration, degrees);
}

bool RotateBy::init(float duration, float degrees) {
    setDuration(checkedDuration(duration, "RotateBy"));
    degrees_ = degrees;
    return true;
}

void RotateBy::startOn(Node* target) {
    FiniteAction::startOn(target);
    start_ = target->getRotation();
    delta_ = degrees_;
    end_ = start_ + delta_;
}

void RotateBy::update(float t) {
    if (target_) {
        // Starting at 30 with 90 degrees, t = 0.5 gives 75 and t = 1 gives 120.
        target_->setRotation(t == 1 ? end_ : start_ + delta_ * t);
    }
}

RotateBy* RotateBy::clone() const {
    return create(getDuration(), degrees_);
}

RotateBy* RotateBy::reverse() const {
    return create(getDuration(), -degrees_);
}

} // namespace engine
