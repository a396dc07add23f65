#pragma once

#include "engine/actions/MoveTo.h"

#include <functional>

namespace engine {

// A move-to that tells its owner after each step, so a scroll view can report every position of an
// animated scroll, the final one included.
class ContentOffsetMove : public MoveTo {
public:
    using StepCallback = std::function<void()>;
    static ContentOffsetMove* create(float duration, Point position, StepCallback onStep);
    bool init(float duration, Point position, StepCallback onStep);
    void update(float t) override;
    ContentOffsetMove* clone() const override;

private:
    Point position_;
    StepCallback onStep_;
};

} // namespace engine
