// The allocator as every program sets it up: a freed picture-sized buffer goes back to the system whole, and
// does not teach the allocator to keep the next one on its heap.
#include "engine/app/ProcessSetUp.h"

#include <cstdlib>
#include <gtest/gtest.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {

#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)

std::size_t mappedBytes() {
    return mallinfo2().hblkhd;
}

// Allocated, touched and freed through a pointer the compiler cannot see through.
void* touched(std::size_t bytes) {
    void* volatile block = std::malloc(bytes);
    static_cast<char*>(block)[bytes - 1] = 1;
    return block;
}

TEST(ProcessSetUpTest, SheetSizedBuffersAreMappedEvenAfterABiggerOneWasFreed) {
    engine::ProcessSetUp::atProgramStart();
    constexpr std::size_t Sheet = std::size_t{14} << 20;
    std::free(touched(Sheet));
    for (std::size_t bytes : {std::size_t{5} << 20, std::size_t{12} << 20}) {
        std::size_t before = mappedBytes();
        void* block = touched(bytes);
        EXPECT_GE(mappedBytes(), before + bytes) << bytes << " bytes came from the heap";
        std::free(block);
        EXPECT_EQ(mappedBytes(), before) << bytes << " bytes stayed mapped once freed";
    }
}

TEST(ProcessSetUpTest, SmallBuffersStayOnTheHeap) {
    engine::ProcessSetUp::atProgramStart();
    std::size_t before = mappedBytes();
    void* block = touched(std::size_t{1} << 20);
    EXPECT_EQ(mappedBytes(), before);
    std::free(block);
}

#else

TEST(ProcessSetUpTest, SheetSizedBuffersAreMappedEvenAfterABiggerOneWasFreed) {
    GTEST_SKIP() << "only glibc's own allocator is set up";
}

#endif

} // namespace
