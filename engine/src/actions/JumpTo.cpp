/*
 * Jumps to a fixed position, using the checks of JumpBy and filling in the offset and end point.
 */
#include "engine/actions/JumpTo.h"

namespace engine {

JumpTo* JumpTo::create(float duration, Point position, float height, int jumps) {
    return makeAutoreleased<JumpTo>(duration, position, height, jumps);
}

bool JumpTo::init(float duration, Point position, float height, int jumps) {
    position_ = position;
    return initJump("JumpTo", duration, height, jumps);
}

void JumpTo::startOn(Node* target) {
    PositionAction::startOn(target);
    // Needs the start position just read, so each start measures the offset afresh from where the
    // node stands.
    delta_ = position_ - startPosition();
    end_ = position_;
}

JumpTo* JumpTo::clone() const {
    return create(getDuration(), position_, height_, jumps_);
}

} // namespace engine
