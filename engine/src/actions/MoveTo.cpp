/*
 * Moves a node to a fixed position by measuring the offset on each start.
 */
#include "engine/actions/MoveTo.h"

#include "actions/CheckedDuration.h"

namespace engine {

MoveTo* MoveTo::create(float duration, Point position) {
    return makeAutoreleased<MoveTo>(duration, position);
}

bool MoveTo::init(float duration, Point position) {
    setDuration(checkedDuration(duration, "MoveTo"));
    position_ = position;
    return true;
}

void MoveTo::startOn(Node* target) {
    PositionAction::startOn(target);
    delta_ = position_ - startPosition();
    // Taken from position_ itself, since start plus offset may round to a point beside it.
    end_ = position_;
}

MoveTo* MoveTo::clone() const {
    return create(getDuration(), position_);
}

} // namespace engine
