#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <limits>
#include <map>
#include <mutex>
#include <string>

namespace engine {

// Calls handed over from any thread to the engine's, run there in the order they came. A frame runs them
// for a time budget at most and the rest wait, first in line, for the next frame: a host that calls without
// pause slows the frames, but cannot stop them.
class TaskQueue {
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    // What one frame gives the waiting calls, an eighth of a frame at 60 a second: a storm also makes the
    // frame commit its settings and redraw the coins it pays, and still leaves more than 30 frames a second.
    static constexpr std::chrono::microseconds FrameBudget{2000};

    // Calls waiting beyond mostWaiting are dropped, with one log line per run of drops.
    explicit TaskQueue(std::size_t mostWaiting = std::numeric_limits<std::size_t>::max(),
                       Clock clock = std::chrono::steady_clock::now);
    TaskQueue(const TaskQueue&) = delete;
    TaskQueue& operator=(const TaskQueue&) = delete;

    // Safe from any thread; name is for the log. A call that supersedes itself (a sensor sample) replaces
    // the waiting one of the same name, so only the newest is played. False when the call was dropped.
    bool push(const char* name, std::function<void()> task, bool supersedes = false);
    // On the engine thread: runs the calls waiting now, oldest first, until the budget is spent (one runs
    // at least). Calls pushed meanwhile wait for the next frame.
    void runFor(std::chrono::nanoseconds budget = FrameBudget);
    std::size_t size() const;
    void clear();

private:
    struct Waiting {
        std::string name;
        std::function<void()> task;
        bool supersedes = false;
        std::uint64_t serial = 0;
    };
    // For each name that supersedes itself, the serial of its newest call: an older one still in line is
    // dead, skipped when its turn comes. Marking it costs nothing, where finding it in a full line under
    // the lock held up every other caller and the frame.
    using Newest = std::map<std::string, std::uint64_t>;

    static bool isDead(const Waiting& waiting, const Newest& newest);
    void putBack(std::deque<Waiting> rest, const Newest& newestWhenTaken);
    void dropDead();
    // The calls a frame took count as waiting until they run or go back in line.
    std::size_t liveCount() const { return waiting_.size() - dead_ + taken_; }

    const std::size_t mostWaiting_;
    const Clock clock_;
    mutable std::mutex mutex_;
    std::deque<Waiting> waiting_;
    Newest newest_;
    std::size_t dead_ = 0;
    std::size_t taken_ = 0;
    std::uint64_t lastSerial_ = 0;
    bool warnedFull_ = false;
};

} // namespace engine
