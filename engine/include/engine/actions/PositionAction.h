#pragma once

#include "engine/actions/Action.h"
#include "engine/base/Geometry.h"

namespace engine {

// Base of the actions that move a node along a path. Several of them running on one node add up:
// each step applies only the change of its own path since its last step.
class PositionAction : public FiniteAction {
public:
    void startOn(Node* target) override;

protected:
    // Puts the node on its path, shifted by whatever else moved it since the start.
    void followPath(Point pathPoint);
    Point startPosition() const { return start_; }

private:
    Point start_;
    Point lastSet_;
    Point shift_;
};

} // namespace engine
