#pragma once

#include "engine/actions/JumpBy.h"

namespace engine {

// Hops the node to a position; the distance is taken when the action starts.
class JumpTo : public JumpBy {
public:
    static JumpTo* create(float duration, Point position, float height, int jumps);
    bool init(float duration, Point position, float height, int jumps);
    void startOn(Node* target) override;
    JumpTo* clone() const override;
    // Not reversible: where it came from is known only once it runs.
    JumpTo* reverse() const override { return nullptr; }

private:
    Point position_;
};

} // namespace engine
