#pragma once

#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

// The one thread the game runs on: the host renderer's thread, the one that created the surface. A call
// from any other thread is handed over and runs on the engine thread at the start of its next frame, in
// the order the calls came; the game itself never sees a second thread.
class EngineThread {
public:
    // The calling thread becomes the engine thread.
    void claim();
    bool isKnown() const;
    bool isCurrent() const;

    // Keeps the task for the engine thread's next frame; name is for the log.
    void handOver(const char* name, std::function<void()> task);
    // On the engine thread: runs what was handed over, oldest first. Tasks handed over meanwhile wait for
    // the next frame.
    void runHandedOver();
    std::size_t handedOverCount() const;

private:
    mutable std::mutex mutex_;
    std::thread::id owner_;
    std::deque<std::function<void()>> inbox_;
};
