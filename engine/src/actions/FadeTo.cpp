/*
 * Changes a node's opacity evenly from the value read at the start to a fixed end value.
 */
#include "engine/actions/FadeTo.h"

#include "actions/CheckedDuration.h"
#include "engine/base/Log.h"
#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>

namespace engine {

FadeTo* FadeTo::create(float duration, int opacity) {
    return makeAutoreleased<FadeTo>(duration, opacity);
}

bool FadeTo::init(float duration, int opacity) {
    setDuration(checkedDuration(duration, "Fade"));
    if (opacity < 0 || opacity > 255) {
        Log::warning(Log::format("Fade: opacity %d clamped to 0..255", opacity));
    }
    end_ = static_cast<std::uint8_t>(std::clamp(opacity, 0, 255));
    return true;
}

void FadeTo::startOn(Node* target) {
    FiniteAction::startOn(target);
    start_ = target->getOpacity();
}

void FadeTo::update(float t) {
    if (!target_) {
        return;
    }
    // Worked out in floats because the end may lie below the start: 200 to 100 at t = 0.25 gives
    // 175.
    float value = static_cast<float>(start_) + (static_cast<float>(end_) - static_cast<float>(start_)) * t;
    // An easing can hand in t beyond 1: a fade from 0 to 255 at 1.1 gives about 280, which would
    // wrap round to a low opacity if it were not clamped.
    target_->setOpacity(t == 1 ? end_ : static_cast<std::uint8_t>(std::clamp(std::lround(value), 0L, 255L)));
}

FadeTo* FadeTo::clone() const {
    return create(getDuration(), end_);
}

} // namespace engine
