/*
 * Keeps a timed action's clock: startOn rewinds it, advance moves it on and hands update the
 * progress, at most 1, and isDone compares it with the duration.
 */
#include "engine/actions/Action.h"

#include "actions/TimeSlack.h"

#include <algorithm>

namespace engine {

void Action::startOn(Node* target) {
    target_ = target;
}

void Action::stop() {
    target_ = nullptr;
}

void FiniteAction::startOn(Node* target) {
    Action::startOn(target);
    elapsed_ = 0;
    started_ = true;
}

bool FiniteAction::isDone() const {
    return started_ && elapsed_ >= duration_;
}

float FiniteAction::advance(float dt) {
    elapsed_ += dt;
    // Within a hair of the end is the end.
    if (elapsed_ < duration_ && duration_ - elapsed_ <= timeSlack(duration_)) {
        elapsed_ = duration_;
    }
    float t = duration_ > 0 ? static_cast<float>(std::min(1.0, elapsed_ / duration_)) : 1.0f;
    update(t);
    // Time left over past the end: a duration of 0.5 at elapsed 0.48 returns 0.03 for a dt of
    // 0.05.
    return static_cast<float>(std::max(0.0, elapsed_ - duration_));
}

} // namespace engine
