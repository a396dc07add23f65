/*
 * Moves a node in a straight line by an offset, through followPath, which keeps moves made by
 * others meanwhile.
 */
#include "engine/actions/MoveBy.h"

#include "actions/CheckedDuration.h"

namespace engine {

MoveBy* MoveBy::create(float duration, Point delta) {
    return makeAutoreleased<MoveBy>(duration, delta);
}

bool MoveBy::init(float duration, Point delta) {
    setDuration(checkedDuration(duration, "MoveBy"));
    delta_ = delta;
    return true;
}

void MoveBy::startOn(Node* target) {
    PositionAction::startOn(target);
    end_ = startPosition() + delta_;
}

void MoveBy::update(float t) {
    // An offset of 20 from 10 gives 15 at t = 0.25; at exactly 1 the stored end is used without
    // further arithmetic.
    followPath(t == 1 ? end_ : startPosition() + delta_ * t);
}

MoveBy* MoveBy::clone() const {
    return create(getDuration(), delta_);
}

MoveBy* MoveBy::reverse() const {
    return create(getDuration(), Point() - delta_);
}

} // namespace engine
