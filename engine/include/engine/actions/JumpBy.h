#pragma once

#include "engine/actions/PositionAction.h"

namespace engine {

// Moves the node by a distance in parabolic hops of a given height; adds up with other moves like MoveBy.
class JumpBy : public PositionAction {
public:
    static JumpBy* create(float duration, Point delta, float height, int jumps);
    bool init(float duration, Point delta, float height, int jumps);
    void startOn(Node* target) override;
    void update(float t) override;
    JumpBy* clone() const override;
    JumpBy* reverse() const override;

protected:
    bool initJump(const char* name, float duration, float height, int jumps);
    Point delta_;
    Point end_;
    float height_ = 0;
    int jumps_ = 1;
};

} // namespace engine
