#include "engine/actions/PositionAction.h"

#include "engine/scene/Node.h"

namespace engine {

void PositionAction::startOn(Node* target) {
    FiniteAction::startOn(target);
    start_ = target->getPosition();
    lastSet_ = start_;
    shift_ = Point();
}

void PositionAction::followPath(Point pathPoint) {
    if (!target_) {
        return;
    }
    // Other moves, and the game, move the node too; their moves are kept, not undone. A node nothing else
    // moved sits exactly on the path, so it ends exactly on the end point.
    Point current = target_->getPosition();
    if (current != lastSet_) {
        shift_ = shift_ + (current - lastSet_);
    }
    lastSet_ = pathPoint + shift_;
    target_->setPosition(lastSet_);
}

} // namespace engine
