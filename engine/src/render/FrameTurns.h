#pragma once

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>

namespace engine {

// A worker preparing the next screen's pictures takes a short turn per frame drawn. On a single core the
// scheduler would otherwise hand it the core for a whole tick (4 ms or more) in the middle of a frame; a
// turn this short lets every frame keep its time, and on several cores it costs the worker nothing but
// its pauses. While no frames are drawn (a test, a paused game) the worker goes on unhindered.
class FrameTurns {
public:
    // Wall time a worker works per frame before it pauses for the next one.
    static constexpr std::chrono::microseconds Turn{300};
    // Longer than any frame: when no frame has been drawn for this long there is nothing to yield to.
    static constexpr std::chrono::milliseconds FramesStopped{50};

    // One worker's turns; the worker and its owner both hold it. Its first turn comes with the frame after
    // the one that made it, which has its own work.
    class Worker {
    public:
        Worker();
        // Called by the worker before its work and between its steps: once its turn is spent, waits for the
        // next frame.
        void pause();
        // Its owner waits for the work now: no more pauses.
        void hurry();

    private:
        bool turnSpent() const;
        long turn_ = 0;
        std::chrono::steady_clock::time_point turnStarted_;
        bool hurried_ = false;
    };
    static std::shared_ptr<Worker> newWorker();

    // The frame loop's thread, after each frame: every worker may take its next turn.
    static void frameDrawn();

private:
    static std::mutex lock_;
    static std::condition_variable turnGiven_;
    static long frames_;
    static std::chrono::steady_clock::time_point lastFrame_;
};

} // namespace engine
