#include "engine/app/ProcessSetUp.h"

// Any C library header defines __GLIBC__; without one first, the test below is always false.
#include <cstddef>
#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace engine {

// Each thread that decodes a picture ahead would otherwise get a heap of its own, which keeps the pages of
// every buffer it freed for itself: one heap for all lets the next picture's buffers, on any thread, reuse
// them. Big buffers stay on that heap, as glibc decides once the first is freed, and are not mapped on their
// own: a fresh mapping costs the frame that fills it a page fault for every 4 KiB, some 5 ms per
// sheet-sized picture, where reused pages cost none.
void ProcessSetUp::atProgramStart() {
#ifdef __GLIBC__
    mallopt(M_ARENA_MAX, 1);
#endif
}

} // namespace engine
