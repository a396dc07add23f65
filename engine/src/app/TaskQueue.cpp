/*
 * Holds named calls, pushed under a lock, until runFor executes them in order within a time
 * budget. A superseding call makes the earlier superseding one of its name dead: newest_ maps a
 * name to the serial that counts, and dead entries stay in waiting_ until skipped or swept. runFor
 * takes the whole batch out and runs it unlocked, so a task may itself push; putBack returns what
 * the budget left.
 */
#include "engine/app/TaskQueue.h"

#include "engine/base/Log.h"

#include <algorithm>

namespace engine {

TaskQueue::TaskQueue(std::size_t mostWaiting, Clock clock)
    : mostWaiting_(mostWaiting), clock_(std::move(clock)) {}

bool TaskQueue::push(const char* name, std::function<void()> task, bool supersedes) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto older = supersedes ? newest_.find(name) : newest_.end();
    // One taking an older one's place always fits.
    if (older == newest_.end() && liveCount() >= mostWaiting_) {
        if (!warnedFull_) {
            Log::warning(Log::format("%zu calls wait for the engine thread: %s and later ones dropped",
                                     liveCount(), name));
            warnedFull_ = true;
        }
        return false;
    }
    waiting_.push_back({name, std::move(task), supersedes, ++lastSerial_});
    if (supersedes) {
        // Pushing a superseding "pos" three times as serials 1, 2 and 3 leaves newest_ at 3 and
        // dead_ at 2.
        dead_ += older != newest_.end() ? 1 : 0;
        newest_[name] = lastSerial_;
    }
    // A host sending nothing but samples, and no frame to run them, would otherwise fill memory with dead
    // ones.
    if (dead_ > 1024 && dead_ * 2 > waiting_.size()) {
        // 1025 dead of 2049 waiting get swept, of 2050 not yet, so each sweep removes over half
        // the queue.
        dropDead();
    }
    return true;
}

bool TaskQueue::isDead(const Waiting& waiting, const Newest& newest) {
    if (!waiting.supersedes) {
        return false;
    }
    auto found = newest.find(waiting.name);
    return found != newest.end() && found->second != waiting.serial;
}

void TaskQueue::dropDead() {
    std::erase_if(waiting_, [this](const Waiting& waiting) { return isDead(waiting, newest_); });
    dead_ = 0;
}

void TaskQueue::runFor(std::chrono::nanoseconds budget) {
    std::deque<Waiting> now;
    Newest newest;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Counted before the swap, while waiting_ and dead_ still describe this batch.
        taken_ = liveCount();
        now.swap(waiting_);
        newest.swap(newest_);
        dead_ = 0;
        warnedFull_ = false;
    }
    auto end = clock_() + budget;
    while (!now.empty()) {
        Waiting next = std::move(now.front());
        now.pop_front();
        if (isDead(next, newest)) {
            continue;
        }
        next.task();
        // Checked after the task, so even a zero budget runs one live call, and a long one can
        // overrun.
        if (clock_() >= end) {
            break;
        }
    }
    putBack(std::move(now), newest);
}

// Ahead of the calls pushed meanwhile, except the samples superseded before or since.
void TaskQueue::putBack(std::deque<Waiting> rest, const Newest& newestWhenTaken) {
    std::lock_guard<std::mutex> lock(mutex_);
    taken_ = 0;
    std::erase_if(rest, [&](const Waiting& old) {
        return isDead(old, newestWhenTaken) || (old.supersedes && newest_.count(old.name) != 0);
    });
    for (const Waiting& old : rest) {
        if (old.supersedes) {
            // Serials are kept, so a later superseding push of the same name finds this one and
            // counts it dead.
            newest_[old.name] = old.serial;
        }
    }
    waiting_.insert(waiting_.begin(), std::make_move_iterator(rest.begin()),
                    std::make_move_iterator(rest.end()));
}

std::size_t TaskQueue::size() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return liveCount();
}

void TaskQueue::clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    waiting_.clear();
    newest_.clear();
    dead_ = 0;
}

} // namespace engine
