/*
 * Moves a node as MoveTo does and calls a stored callback after each step.
 */
#include "ui/ContentOffsetMove.h"

namespace engine {

ContentOffsetMove* ContentOffsetMove::create(float duration, Point position, StepCallback onStep) {
    return makeAutoreleased<ContentOffsetMove>(duration, position, std::move(onStep));
}

bool ContentOffsetMove::init(float duration, Point position, StepCallback onStep) {
    position_ = position;
    onStep_ = std::move(onStep);
    return MoveTo::init(duration, position);
}

void ContentOffsetMove::update(float t) {
    // The base class moves the node first, so the callback already reads the new position.
    MoveTo::update(t);
    if (onStep_) {
        onStep_();
    }
}

ContentOffsetMove* ContentOffsetMove::clone() const {
    return create(getDuration(), position_, onStep_);
}

} // namespace engine
