#include "engine/actions/Action.h"

#include <algorithm>

namespace engine {

void Action::startWithTarget(Node* target) { target_ = target; }

void Action::stop() { target_ = nullptr; }

void FiniteAction::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    elapsed_ = 0;
    started_ = true;
}

bool FiniteAction::isDone() const { return started_ && elapsed_ >= duration_; }

float FiniteAction::advance(float dt) {
    elapsed_ += dt;
    float t = duration_ > 0 ? std::min(1.0f, elapsed_ / duration_) : 1.0f;
    update(t);
    return std::max(0.0f, elapsed_ - duration_);
}

} // namespace engine
