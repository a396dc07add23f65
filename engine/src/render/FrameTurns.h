#pragma once

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>

namespace engine {

// A worker preparing the next screen's pictures takes a short turn per frame drawn. On a single core the
// scheduler would otherwise hand it the core for a whole tick (4 ms or more) in the middle of a frame; a
// turn this short lets every frame keep its time. Frames paced to the display leave most of their period
// idle: the turn then lasts until shortly before the next frame is due. While no frames are drawn (a test,
// a paused game) the worker goes on unhindered.
class FrameTurns {
public:
    using Clock = std::chrono::steady_clock;
    // Wall time a worker works per frame before it pauses for the next one: what the last frame's own work
    // left of FrameShare, and at least Turn. A quiet screen's frames let the worker finish within a few
    // dozen frames, before a tap may need its picture; a busy one's lose little.
    static constexpr std::chrono::microseconds Turn{150};
    static constexpr std::chrono::microseconds FrameShare{600};
    // Longer than any frame: when no frame has been drawn for this long there is nothing to yield to.
    static constexpr std::chrono::milliseconds FramesStopped{50};
    // The frame loop's thread idle this long between the end of one frame and the drawing of the next (its
    // wall time less its own working time): the frames are paced and leave idle time, and the turn ends
    // this much before the next frame would start drawing, which leaves room for its input and update.
    static constexpr std::chrono::milliseconds PacedGap{8};
    static constexpr std::chrono::milliseconds BeforeNextFrame{4};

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
        Clock::time_point turnStarted_;
        bool hurried_ = false;
    };
    static std::shared_ptr<Worker> newWorker();

    // The frame loop's thread, as a frame's drawing starts and after it: every worker may take its next turn.
    static void frameStarting();
    static void frameDrawn();

private:
    // The calling thread's own working time; zero where the system does not tell it.
    static Clock::duration threadWorked();
    static std::mutex lock_;
    static std::condition_variable turnGiven_;
    static long frames_;
    static bool drawing_;
    static Clock::time_point lastFrame_;
    static Clock::duration lastFrameWorked_;
    static Clock::duration turnLength_;
    // The frame loop's thread idle between the last frame drawn and the drawing of the one after.
    static Clock::duration idle_;
    // Until when the frame loop is expected to stay idle, judged from the last gap between frames.
    static Clock::time_point idleUntil_;
};

} // namespace engine
