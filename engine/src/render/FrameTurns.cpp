/*
 * Shares time between the frame loop and its workers by counting drawn frames. frameStarting
 * measures how long the loop's thread idled, frameDrawn turns that into a turn length and an idle
 * deadline and wakes the waiters, and Worker::pause compares its own turn with the counter. lock_
 * guards all of this state.
 */
#include "render/FrameTurns.h"

#include <algorithm>
#include <ctime>

namespace engine {

std::mutex FrameTurns::lock_;
std::condition_variable FrameTurns::turnGiven_;
long FrameTurns::frames_ = 0;
bool FrameTurns::drawing_ = false;
FrameTurns::Clock::time_point FrameTurns::lastFrame_;
FrameTurns::Clock::duration FrameTurns::lastFrameWorked_;
FrameTurns::Clock::duration FrameTurns::turnLength_ = FrameTurns::Turn;
FrameTurns::Clock::duration FrameTurns::idle_;
FrameTurns::Clock::time_point FrameTurns::idleUntil_;

FrameTurns::Worker::Worker() {
    std::lock_guard<std::mutex> hold(lock_);
    turn_ = frames_;
}

std::shared_ptr<FrameTurns::Worker> FrameTurns::newWorker() {
    return std::make_shared<Worker>();
}

FrameTurns::Clock::duration FrameTurns::threadWorked() {
#ifdef CLOCK_THREAD_CPUTIME_ID
    timespec worked{};
    if (clock_gettime(CLOCK_THREAD_CPUTIME_ID, &worked) == 0) {
        return std::chrono::seconds(worked.tv_sec) + std::chrono::nanoseconds(worked.tv_nsec);
    }
#endif
    return Clock::duration::zero();
}

// Frames drawn back to back leave no idle time, however long an update (a scene built on a tap) takes:
// the thread worked all the while.
void FrameTurns::frameStarting() {
    Clock::duration worked = threadWorked();
    std::lock_guard<std::mutex> hold(lock_);
    drawing_ = true;
    idle_ = (Clock::now() - lastFrame_) - (worked - lastFrameWorked_);
}

void FrameTurns::frameDrawn() {
    Clock::duration worked = threadWorked();
    {
        std::lock_guard<std::mutex> hold(lock_);
        Clock::time_point now = Clock::now();
        // With 16 ms between frames and 2 ms of work, idle_ is 14 ms and workers may run until 10
        // ms from now. Without a thread clock, worked is zero and the gap cannot be told from
        // work, so it never counts as paced.
        bool paced = idle_ >= PacedGap && idle_ < FramesStopped && worked > Clock::duration::zero();
        idleUntil_ = paced ? now + idle_ - BeforeNextFrame : now;
        Clock::duration frameWork = worked - lastFrameWorked_;
        // 200 µs of frame work leaves a 400 µs turn; 500 µs would leave 100, so Turn's 150
        // applies.
        turnLength_ = std::max<Clock::duration>(Turn, FrameShare - frameWork);
        ++frames_;
        lastFrame_ = now;
        lastFrameWorked_ = worked;
        drawing_ = false;
    }
    turnGiven_.notify_all();
}

// Reads shared state: the caller must hold lock_.
bool FrameTurns::Worker::turnSpent() const {
    Clock::time_point now = Clock::now();
    return now - turnStarted_ >= turnLength_ && (drawing_ || now >= idleUntil_);
}

void FrameTurns::Worker::pause() {
    std::unique_lock<std::mutex> hold(lock_);
    if (hurried_ || (turn_ == frames_ && !turnSpent())) {
        return;
    }
    // Checked again after each wake-up, as a wait may end without a new frame.
    while (!hurried_ && frames_ == turn_) {
        auto stopped = lastFrame_ + FramesStopped;
        if (Clock::now() >= stopped) {
            break;
        }
        turnGiven_.wait_until(hold, stopped);
    }
    turn_ = frames_;
    turnStarted_ = Clock::now();
}

void FrameTurns::Worker::hurry() {
    {
        std::lock_guard<std::mutex> hold(lock_);
        // Set under the lock, so a worker about to wait cannot miss it.
        hurried_ = true;
    }
    turnGiven_.notify_all();
}

} // namespace engine
