#include "render/FrameTurns.h"

namespace engine {

std::mutex FrameTurns::lock_;
std::condition_variable FrameTurns::turnGiven_;
long FrameTurns::frames_ = 0;
std::chrono::steady_clock::time_point FrameTurns::lastFrame_;

FrameTurns::Worker::Worker() {
    std::lock_guard<std::mutex> hold(lock_);
    turn_ = frames_;
}

std::shared_ptr<FrameTurns::Worker> FrameTurns::newWorker() {
    return std::make_shared<Worker>();
}

void FrameTurns::frameDrawn() {
    {
        std::lock_guard<std::mutex> hold(lock_);
        ++frames_;
        lastFrame_ = std::chrono::steady_clock::now();
    }
    turnGiven_.notify_all();
}

bool FrameTurns::Worker::turnSpent() const {
    return std::chrono::steady_clock::now() - turnStarted_ >= Turn;
}

void FrameTurns::Worker::pause() {
    std::unique_lock<std::mutex> hold(lock_);
    if (hurried_ || (turn_ == frames_ && !turnSpent())) {
        return;
    }
    while (!hurried_ && frames_ == turn_) {
        auto stopped = lastFrame_ + FramesStopped;
        if (std::chrono::steady_clock::now() >= stopped) {
            break;
        }
        turnGiven_.wait_until(hold, stopped);
    }
    turn_ = frames_;
    turnStarted_ = std::chrono::steady_clock::now();
}

void FrameTurns::Worker::hurry() {
    {
        std::lock_guard<std::mutex> hold(lock_);
        hurried_ = true;
    }
    turnGiven_.notify_all();
}

} // namespace engine
