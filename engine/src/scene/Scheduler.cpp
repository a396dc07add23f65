/*
 * Runs timers and per-frame updates for nodes, timers first, from tick(). Removal only marks an
 * entry, and compact() erases the marked ones, at once outside a tick or at its end, so that
 * callbacks may schedule and unschedule freely while the lists are being walked.
 */
#include "engine/scene/Scheduler.h"

#include "engine/scene/Node.h"

#include <algorithm>

namespace engine {

void Scheduler::startUpdate(Node* target) {
    for (Update& update : updates_) {
        // A removed entry doesn't count, so stopping and restarting within a tick appends a fresh
        // one.
        if (update.target == target && !update.removed) {
            return;
        }
    }
    updates_.push_back({target, false});
}

void Scheduler::stopUpdate(Node* target) {
    for (Update& update : updates_) {
        if (update.target == target) {
            update.removed = true;
        }
    }
    // Erasing during a tick would shift entries under the indexes tick() walks by.
    if (!ticking_) {
        compact();
    }
}

void Scheduler::schedule(Node* target, const std::string& key, std::function<void(float)> callback,
                         float interval, bool once) {
    for (Timer& timer : timers_) {
        if (timer.target == target && timer.key == key && !timer.removed) {
            // The time already elapsed is kept, so a shorter interval may fire on the next tick.
            timer.interval = interval;
            timer.once = once;
            timer.callback = std::move(callback);
            return;
        }
    }
    timers_.push_back({target, key, std::move(callback), interval, 0.0f, once, false});
}

void Scheduler::unschedule(Node* target, const std::string& key) {
    for (Timer& timer : timers_) {
        if (timer.target == target && timer.key == key) {
            timer.removed = true;
        }
    }
    if (!ticking_) {
        compact();
    }
}

void Scheduler::unscheduleAll(Node* target) {
    for (Timer& timer : timers_) {
        if (timer.target == target) {
            timer.removed = true;
        }
    }
    stopUpdate(target);
}

bool Scheduler::isScheduled(const Node* target, const std::string& key) const {
    return std::any_of(timers_.begin(), timers_.end(), [&](const Timer& timer) {
        return timer.target == target && timer.key == key && !timer.removed;
    });
}

void Scheduler::tick(float dt) {
    ticking_ = true;
    // Entries added while ticking wait for the next frame; indexes stay valid because we only append.
    std::size_t timerCount = timers_.size();
    for (std::size_t i = 0; i < timerCount; ++i) {
        Timer& timer = timers_[i];
        // The removed mark is tested first, so the target of a removed entry is never touched. A
        // held or stopped node's timers gather no time.
        if (timer.removed || !timer.target->isRunning() || timer.target->isHeld()) {
            continue;
        }
        timer.elapsed += dt;
        if (timer.elapsed + 1e-6f < timer.interval) {
            continue;
        }
        float elapsed = timer.elapsed;
        // The overshoot is handed to the callback, not carried over: at interval 0.1 and ticks of
        // 0.04, the third tick passes 0.12 and counting restarts from 0.
        timer.elapsed = 0;
        if (timer.once) {
            timer.removed = true;
        }
        // The callback may append timers (reallocating the vector), so copy it out first.
        auto callback = timers_[i].callback;
        callback(elapsed);
    }
    // Counted after the timers ran, so an update started by a timer callback already runs in this
    // tick.
    std::size_t updateCount = updates_.size();
    for (std::size_t i = 0; i < updateCount; ++i) {
        if (updates_[i].removed || !updates_[i].target->isRunning() || updates_[i].target->isHeld()) {
            continue;
        }
        updates_[i].target->update(dt);
    }
    ticking_ = false;
    compact();
}

void Scheduler::compact() {
    std::erase_if(timers_, [](const Timer& timer) { return timer.removed; });
    std::erase_if(updates_, [](const Update& update) { return update.removed; });
}

void Scheduler::clear() {
    timers_.clear();
    updates_.clear();
}

} // namespace engine
