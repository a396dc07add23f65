#include "base/BackgroundThread.h"

#ifdef __linux__
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace engine {

// On Linux a thread's nice value is its own; the lowest still gets every idle moment of the core.
void BackgroundThread::yieldToFrames() {
#ifdef __linux__
    setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), 19);
#endif
}

} // namespace engine
