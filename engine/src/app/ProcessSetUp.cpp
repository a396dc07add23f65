#include "engine/app/ProcessSetUp.h"

// Any C library header defines __GLIBC__; without one first, the test below is always false.
#include <cstddef>
#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace engine {

// Each thread that decodes a picture ahead would otherwise get a heap of its own, which keeps the pages of
// every buffer it freed for itself: one heap for all lets the next picture's buffers, on any thread, reuse
// them. A buffer of a sheet's size (4 MiB and more) is mapped on its own and given back whole when it goes:
// left to itself, glibc moves them onto the heap once the first is freed, where their pages stay resident
// among live blocks (the tour's peak went from 69 to 85 MB). Pictures decoded ahead come in bands and the
// renderers' copies are made a frame at a time, so the fresh pages of such a buffer are no longer faulted in
// within one frame (play_bench showed no frame slower for it).
void ProcessSetUp::atProgramStart() {
#ifdef __GLIBC__
    mallopt(M_ARENA_MAX, 1);
    mallopt(M_MMAP_THRESHOLD, 4 << 20);
#endif
}

} // namespace engine
