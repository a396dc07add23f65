/*
 * Puts the node at a stored position in one go; clones carry the same position.
 */
#include "engine/actions/Place.h"

#include "engine/scene/Node.h"

namespace engine {

Place* Place::create(Point position) {
    return makeAutoreleased<Place>(position);
}

bool Place::init(Point position) {
    position_ = position;
    return true;
}

Place* Place::clone() const {
    return create(position_);
}

void Place::execute() {
    target_->setPosition(position_);
}

} // namespace engine
