/*
 * Runs several actions side by side on one node, for as long as the longest of them. Overall
 * progress becomes a time, and each action gets its own progress from that time and its own
 * length. lastTime_ keeps the time of the previous update, so that shorter actions that have
 * finished are left alone.
 */
#include "engine/actions/Together.h"

#include "engine/base/Log.h"

#include <algorithm>
#include <limits>

namespace engine {

Together* Together::create(const std::vector<FiniteAction*>& actions) {
    return makeAutoreleased<Together>(actions);
}

bool Together::init(const std::vector<FiniteAction*>& actions) {
    float longest = 0;
    for (FiniteAction* action : actions) {
        if (!action) {
            Log::warning("Together: a null action was left out");
            continue;
        }
        longest = std::max(longest, action->getDuration());
        actions_.emplace_back(action);
    }
    setDuration(longest);
    return true;
}

void Together::startOn(Node* target) {
    FiniteAction::startOn(target);
    ++runs_;
    // No time has been played yet. With 0 here a zero-length action would count as finished and
    // never get its update.
    lastTime_ = -std::numeric_limits<float>::infinity();
    for (auto& action : actions_) {
        action->startOn(target);
    }
}

void Together::update(float t) {
    float time = t * getDuration();
    unsigned run = runs_;
    for (auto& action : actions_) {
        // An action's update may stop or restart the group, so this is checked again before each
        // one.
        if (!target_ || run != runs_) {
            return;
        }
        if (!finishedBefore(*action, time)) {
            action->update(localProgress(*action, time, t));
        }
    }
    lastTime_ = time;
}

// An action that already got its end values keeps them, unless an easing swings time back.
bool Together::finishedBefore(const FiniteAction& action, float time) const {
    float end = action.getDuration();
    // In a 3 second group, a 1 second action is skipped once it has been updated at or past 1; if
    // time falls back to 0.8 it is updated again.
    return lastTime_ >= end && time >= end;
}

float Together::localProgress(const FiniteAction& action, float time, float t) const {
    float length = action.getDuration();
    // The longest action takes t as it is, so it gets an exact 1 at the end and any overshoot of
    // an easing. Shorter ones are capped at 1.
    if (length >= getDuration()) {
        return t;
    }
    if (length <= 0) {
        return 1;
    }
    return std::min(1.0f, time / length);
}

void Together::stop() {
    for (auto& action : actions_) {
        action->stop();
    }
    ++runs_;
    FiniteAction::stop();
}

Together* Together::clone() const {
    std::vector<FiniteAction*> copies;
    copies.reserve(actions_.size());
    for (const auto& action : actions_) {
        copies.push_back(action->clone());
    }
    return create(copies);
}

Together* Together::reverse() const {
    std::vector<FiniteAction*> reversed;
    reversed.reserve(actions_.size());
    for (const auto& action : actions_) {
        FiniteAction* back = action->reverse();
        if (!back) {
            return nullptr;
        }
        reversed.push_back(back);
    }
    return create(reversed);
}

} // namespace engine
