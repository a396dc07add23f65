/*
 * Fits a fixed number of passes of an action into one duration. update turns progress into a pass
 * and a place within it, and finishPassesBefore completes the passes in between. pass_ only grows
 * until the next start.
 */
#include "engine/actions/Repeat.h"

#include "actions/TimeSlack.h"
#include "engine/base/Log.h"

#include <algorithm>
#include <cmath>

namespace engine {

Repeat* Repeat::create(FiniteAction* action, int times) {
    return makeAutoreleased<Repeat>(action, times);
}

bool Repeat::init(FiniteAction* action, int times) {
    if (!action) {
        Log::warning("Repeat: no action to repeat");
    }
    if (times < 0) {
        Log::warning(Log::format("Repeat: %d times is not usable, 0 taken", times));
    }
    action_ = action;
    // No action means 0 times, so a count above 0 guarantees that startOn and update have an
    // action to call.
    times_ = action ? std::max(0, times) : 0;
    setDuration(action ? action->getDuration() * static_cast<float>(times_) : 0);
    return true;
}

void Repeat::startOn(Node* target) {
    FiniteAction::startOn(target);
    ++runs_;
    pass_ = 0;
    if (times_ > 0) {
        action_->startOn(target);
    }
}

void Repeat::update(float t) {
    if (!target_ || times_ == 0) {
        return;
    }
    float passes = t * static_cast<float>(times_);
    // At the end the product equals times_, one too many, so the last pass is named outright. With
    // 3 times, t = 0.5 gives 1.5 passes, half way through pass 1.
    int pass = t >= 1 ? times_ - 1
                      : std::clamp(static_cast<int>(std::floor(passes + slackInPasses())), 0, times_ - 1);
    if (!finishPassesBefore(pass, runs_)) {
        return;
    }
    // Measured from pass_, the pass really running: when progress swings back to an earlier pass,
    // this goes negative.
    float progress = passes - static_cast<float>(pass_);
    // Only the first pass may see time before its start (an easing that swings back).
    action_->update(t == 1 ? 1 : pass_ == 0 ? progress : std::max(0.0f, progress));
}

float Repeat::slackInPasses() const {
    float length = action_->getDuration();
    return length > 0 ? timeSlack(getDuration()) / length : 0;
}

// Ends each pass exactly on its end values, then starts the next from there.
bool Repeat::finishPassesBefore(int pass, unsigned run) {
    // A long step from pass 0 to pass 2 still ends 0, starts and ends 1, then starts 2.
    while (pass_ < pass) {
        action_->update(1);
        // Ending a pass may stop or restart this action, and going on would disturb the new run.
        if (!target_ || run != runs_) {
            return false;
        }
        action_->startOn(target_);
        ++pass_;
    }
    return true;
}

void Repeat::stop() {
    if (action_) {
        action_->stop();
    }
    ++runs_;
    FiniteAction::stop();
}

Repeat* Repeat::clone() const {
    return create(action_ ? action_->clone() : nullptr, times_);
}

Repeat* Repeat::reverse() const {
    FiniteAction* back = action_ ? action_->reverse() : nullptr;
    return back ? create(back, times_) : nullptr;
}

} // namespace engine
