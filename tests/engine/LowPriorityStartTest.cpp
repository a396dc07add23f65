// A worker started for a screen that may come next runs below the frames, and the thread that asked for it
// keeps its own standing.
#include "engine/platform/LowPriorityStart.h"

#include <gtest/gtest.h>
#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>

namespace {

struct Standing {
    int policy = -1;
    int nice = -100;
};

Standing standingOfThisThread() {
    Standing standing;
    sched_param param{};
    pthread_getschedparam(pthread_self(), &standing.policy, &param);
    standing.nice = getpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)));
    return standing;
}

TEST(LowPriorityStart, AWorkerItStartsRunsAsABatchThreadBelowTheCallerWhoseStandingStays) {
    Standing before = standingOfThisThread();
    Standing worker;
    std::thread started;
    engine::LowPriorityStart::run([&] { started = std::thread([&] { worker = standingOfThisThread(); }); });
    started.join();
    EXPECT_EQ(worker.policy, SCHED_BATCH);
    EXPECT_GT(worker.nice, before.nice);
    Standing after = standingOfThisThread();
    EXPECT_EQ(after.policy, before.policy);
    EXPECT_EQ(after.nice, before.nice);
}

TEST(LowPriorityStart, WhatItStartsHasRunBeforeItReturns) {
    int calls = 0;
    engine::LowPriorityStart::run([&] { ++calls; });
    EXPECT_EQ(calls, 1);
}

} // namespace
