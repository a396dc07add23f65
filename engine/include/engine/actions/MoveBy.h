#pragma once

#include "engine/actions/PositionAction.h"

namespace engine {

// Moves the node by a distance over a duration.
class MoveBy : public PositionAction {
public:
    static MoveBy* create(float duration, Point delta);
    bool init(float duration, Point delta);
    void startOn(Node* target) override;
    void update(float t) override;
    MoveBy* clone() const override;
    MoveBy* reverse() const override;

protected:
    Point delta_;
    Point end_;
};

} // namespace engine
