// The allocator as every program sets it up: a worker thread allocates from the one heap the main thread
// does, so that what a picture decoded on a worker frees is there for the next picture on any thread.
#include "engine/app/ProcessSetUp.h"

#include <cstdint>
#include <cstdlib>
#include <gtest/gtest.h>
#include <thread>
#include <unistd.h>

extern char end; // the end of the program's own data, where the main heap begins

namespace {

#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)

bool onTheMainHeap(const void* block) {
    auto at = reinterpret_cast<std::uintptr_t>(block);
    return at >= reinterpret_cast<std::uintptr_t>(&end) && at < reinterpret_cast<std::uintptr_t>(sbrk(0));
}

TEST(ProcessSetUpTest, AWorkerAllocatesFromTheMainThreadsHeap) {
    engine::ProcessSetUp::atProgramStart();
    void* mainBlock = std::malloc(64 << 10);
    ASSERT_TRUE(onTheMainHeap(mainBlock));
    void* workerBlock = nullptr;
    std::thread([&workerBlock] { workerBlock = std::malloc(64 << 10); }).join();
    EXPECT_TRUE(onTheMainHeap(workerBlock));
    std::free(workerBlock);
    std::free(mainBlock);
}

#else

TEST(ProcessSetUpTest, AWorkerAllocatesFromTheMainThreadsHeap) {
    GTEST_SKIP() << "only glibc's own allocator is set up";
}

#endif

} // namespace
