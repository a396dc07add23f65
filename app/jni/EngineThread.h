#pragma once

#include "engine/app/TaskQueue.h"

#include <functional>
#include <mutex>
#include <string>
#include <thread>

// The one thread the game runs on: the host renderer's thread, the one that created the surface. A call
// from any other thread is handed over and runs on the engine thread at the start of its next frame, in
// the order the calls came; the game itself never sees a second thread.
class EngineThread {
public:
    // Calls waiting beyond this are dropped with a log line: a host that sends and never draws would
    // otherwise queue without end and replay stale input on resume.
    static constexpr std::size_t MostWaiting = 8192;

    EngineThread() = default;
    ~EngineThread();
    EngineThread(const EngineThread&) = delete;
    EngineThread& operator=(const EngineThread&) = delete;

    // The calling thread becomes the engine thread, until another claims it or the thread ends (a later
    // thread may be given the ended one's id, and must not pass for it).
    void claim();
    bool isKnown() const;
    bool isCurrent() const;

    // Keeps the task for the engine thread's next frame; name is for the log. A call that supersedes
    // itself (a sensor sample) replaces the waiting one of the same name, so only the newest is played.
    void handOver(const char* name, std::function<void()> task, bool supersedes = false);
    // On the engine thread: runs what was handed over, oldest first, for a frame's budget; the rest, and
    // tasks handed over meanwhile, wait for the next frame.
    void runHandedOver();
    std::size_t handedOverCount() const;

    // Called when a thread ends: it is no longer the engine thread.
    void threadEnded(std::thread::id thread);

private:
    mutable std::mutex mutex_;
    std::thread::id owner_;
    engine::TaskQueue inbox_{MostWaiting};
};
