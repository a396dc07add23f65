/*
 * Runs actions one after another on one node by turning overall progress into a time and finding
 * the action that covers it. ends_ holds the running end time for each entry of actions_, so the
 * two lists must keep the same length and order. current_ is the action in play, and started_
 * counts those whose startOn has run. update walks current_ through the actions between the old
 * and the new position, so a long frame skips none.
 */
#include "engine/actions/Sequence.h"

#include "actions/TimeSlack.h"
#include "engine/base/Log.h"

#include <algorithm>

namespace engine {

Sequence* Sequence::create(const std::vector<FiniteAction*>& actions) {
    return makeAutoreleased<Sequence>(actions);
}

bool Sequence::init(const std::vector<FiniteAction*>& actions) {
    float end = 0;
    for (FiniteAction* action : actions) {
        if (!action) {
            Log::warning("Sequence: a null action was left out");
            continue;
        }
        end += action->getDuration();
        actions_.emplace_back(action);
        ends_.push_back(end);
    }
    setDuration(end);
    return true;
}

void Sequence::startOn(Node* target) {
    FiniteAction::startOn(target);
    // Changes on every start and stop. update hands its copy to stillOn, because an action's
    // update may stop or restart this same sequence.
    ++runs_;
    current_ = 0;
    started_ = 0;
    if (!actions_.empty()) {
        // Later actions start only when reached, so they read the node's values as the earlier
        // ones left them.
        actions_[0]->startOn(target);
        started_ = 1;
    }
}

void Sequence::update(float t) {
    if (!target_ || actions_.empty()) {
        return;
    }
    float time = t * getDuration();
    std::size_t index = t >= 1 ? actions_.size() - 1 : indexAt(time);
    unsigned run = runs_;
    if (moveForwardTo(index, run) && moveBackTo(index, run)) {
        actions_[current_]->update(localProgress(current_, time, t));
    }
}

// The action running at `time`: the first one that ends after it, or the last.
std::size_t Sequence::indexAt(float time) const {
    // The search begins at current_ and goes either way. With ends 1, 3 and 6, time 1 gives index
    // 1, since an end that is reached counts as passed.
    float reached = time + timeSlack(getDuration());
    std::size_t index = current_;
    while (index + 1 < ends_.size() && ends_[index] <= reached) {
        ++index;
    }
    while (index > 0 && ends_[index - 1] > reached) {
        --index;
    }
    return index;
}

float Sequence::localProgress(std::size_t index, float time, float t) const {
    bool last = index + 1 == actions_.size();
    // Values above 1 from an overshooting easing are not caught here and go through the division
    // below.
    if (t == 1 && last) {
        return 1;
    }
    float begin = index == 0 ? 0 : ends_[index - 1];
    float length = ends_[index] - begin;
    // A zero-length action is complete as soon as it is reached, and must not be divided by.
    if (length <= 0) {
        return 1;
    }
    float progress = (time - begin) / length;
    // Only the first action may see time before its start (an easing that swings back).
    return index == 0 ? progress : std::max(0.0f, progress);
}

// Returns false when the run ended during an action's update; update must then leave the actions
// alone.
bool Sequence::moveForwardTo(std::size_t index, unsigned run) {
    while (current_ < index) {
        // Finished actions land exactly on their end values before the next one starts.
        actions_[current_]->update(1);
        if (!stillOn(run)) {
            return false;
        }
        ++current_;
        // started_ is not lowered on the way back, so coming forward again does not restart an
        // action and its start values hold.
        if (current_ >= started_) {
            actions_[current_]->startOn(target_);
            started_ = current_ + 1;
        }
    }
    return true;
}

// Only an easing that swings back (back-in) takes a sequence back in time.
bool Sequence::moveBackTo(std::size_t index, unsigned run) {
    while (current_ > index) {
        // Puts the action back at its start before the previous one takes over.
        actions_[current_]->update(0);
        if (!stillOn(run)) {
            return false;
        }
        --current_;
    }
    return true;
}

void Sequence::stop() {
    for (std::size_t i = 0; i < started_ && i < actions_.size(); ++i) {
        actions_[i]->stop();
    }
    started_ = 0;
    current_ = 0;
    ++runs_;
    FiniteAction::stop();
}

Sequence* Sequence::clone() const {
    std::vector<FiniteAction*> copies;
    copies.reserve(actions_.size());
    for (const auto& action : actions_) {
        copies.push_back(action->clone());
    }
    return create(copies);
}

Sequence* Sequence::reverse() const {
    std::vector<FiniteAction*> reversed;
    reversed.reserve(actions_.size());
    for (auto it = actions_.rbegin(); it != actions_.rend(); ++it) {
        FiniteAction* back = (*it)->reverse();
        // One action without a reverse leaves the whole sequence without one.
        if (!back) {
            return nullptr;
        }
        reversed.push_back(back);
    }
    return create(reversed);
}

} // namespace engine
