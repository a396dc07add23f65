#include "render/FrameTurns.h"

namespace engine {

std::mutex FrameTurns::lock_;
std::condition_variable FrameTurns::turnGiven_;
long FrameTurns::frames_ = 0;
bool FrameTurns::drawing_ = false;
FrameTurns::Clock::time_point FrameTurns::lastFrame_;
FrameTurns::Clock::duration FrameTurns::gap_;
FrameTurns::Clock::time_point FrameTurns::idleUntil_;

FrameTurns::Worker::Worker() {
    std::lock_guard<std::mutex> hold(lock_);
    turn_ = frames_;
}

std::shared_ptr<FrameTurns::Worker> FrameTurns::newWorker() {
    return std::make_shared<Worker>();
}

void FrameTurns::frameStarting() {
    std::lock_guard<std::mutex> hold(lock_);
    drawing_ = true;
    gap_ = Clock::now() - lastFrame_;
}

// Frames drawn back to back leave no idle time: the gap between them is their input and update alone.
void FrameTurns::frameDrawn() {
    {
        std::lock_guard<std::mutex> hold(lock_);
        Clock::time_point now = Clock::now();
        bool paced = gap_ >= PacedGap && gap_ < FramesStopped;
        idleUntil_ = paced ? now + gap_ - BeforeNextFrame : now;
        ++frames_;
        lastFrame_ = now;
        drawing_ = false;
    }
    turnGiven_.notify_all();
}

bool FrameTurns::Worker::turnSpent() const {
    Clock::time_point now = Clock::now();
    return now - turnStarted_ >= Turn && (drawing_ || now >= idleUntil_);
}

void FrameTurns::Worker::pause() {
    std::unique_lock<std::mutex> hold(lock_);
    if (hurried_ || (turn_ == frames_ && !turnSpent())) {
        return;
    }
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
        hurried_ = true;
    }
    turnGiven_.notify_all();
}

} // namespace engine
