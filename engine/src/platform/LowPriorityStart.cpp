#include "engine/platform/LowPriorityStart.h"

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <atomic>
#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <system_error>
#include <thread>
#include <unistd.h>
#endif

namespace engine {

void LowPriorityStart::run(const std::function<void()>& start) {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
    constexpr int Lower = 10;
    // On Linux a thread's policy and nice value are its own, and the threads it starts begin with them. As a
    // batch thread, a worker never takes the core from a thread it is started by or wakes up beside; the
    // nice value leaves it a tenth of a core the frames keep busy, and all of one they leave free.
    std::atomic<bool> done{false};
    bool failed = false;
    std::thread starter;
    try {
        starter = std::thread([&start, &done, &failed] {
            sched_param normal{};
            pthread_setschedparam(pthread_self(), SCHED_BATCH, &normal);
            setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), Lower);
            try {
                start();
            } catch (const std::system_error&) {
                // Nor one for the worker: the caller tries again at its own standing.
                failed = true;
            }
            done.store(true, std::memory_order_release);
        });
    } catch (const std::system_error&) {
        // No thread to be had just now: the workers start at the caller's standing.
        start();
        return;
    }
    // Waiting without sleeping: a thread woken from a sleep may find the new worker running on its core
    // for a whole slice first.
    while (!done.load(std::memory_order_acquire)) {
        sched_yield();
    }
    // Nothing of ours is touched after the flag: the starter only has to end, and joining it would sleep.
    starter.detach();
    if (failed) {
        start();
    }
#else
    start();
#endif
}

} // namespace engine
