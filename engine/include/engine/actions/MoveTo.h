#pragma once

#include "engine/actions/MoveBy.h"

namespace engine {

// Moves the node to a position over a duration; the distance is taken when the action starts.
class MoveTo : public MoveBy {
public:
    static MoveTo* create(float duration, Point position);
    bool init(float duration, Point position);
    void startOn(Node* target) override;
    MoveTo* clone() const override;
    // Not reversible: where it came from is known only once it runs.
    MoveTo* reverse() const override { return nullptr; }

private:
    Point position_;
};

} // namespace engine
