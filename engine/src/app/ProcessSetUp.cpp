#include "engine/app/ProcessSetUp.h"

// Any C library header defines __GLIBC__; without one first, the test below is always false.
#include <cstddef>
#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace engine {

// glibc raises its threshold for mapping large blocks each time one is freed, so that after the first
// decoded sheet every picture buffer came from the heap, which kept the pages of pictures long gone.
// A fixed threshold maps each sheet-sized picture on its own and gives it back whole when it goes; smaller
// buffers, some made every frame, stay on the heap.
void ProcessSetUp::atProgramStart() {
#ifdef __GLIBC__
    mallopt(M_MMAP_THRESHOLD, 4 << 20);
#endif
}

} // namespace engine
