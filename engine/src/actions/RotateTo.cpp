/*
 * Turns a node to a given angle, whatever rotation it has when the action starts.
 */
#include "engine/actions/RotateTo.h"

#include "actions/CheckedDuration.h"
#include "engine/scene/Node.h"

namespace engine {

RotateTo* RotateTo::create(float duration, float degrees) {
    return makeAutoreleased<RotateTo>(duration, degrees);
}

bool RotateTo::init(float duration, float degrees) {
    setDuration(checkedDuration(duration, "RotateTo"));
    angle_ = degrees;
    return true;
}

void RotateTo::startOn(Node* target) {
    FiniteAction::startOn(target);
    start_ = target->getRotation();
    // The plain difference is taken, with no wrap to the shorter way round: from 350 to 10 it is
    // -340, not 20.
    delta_ = angle_ - start_;
    end_ = angle_;
}

RotateTo* RotateTo::clone() const {
    return create(getDuration(), angle_);
}

} // namespace engine
