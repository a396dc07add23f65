#pragma once

#include <csignal>
#include <sys/resource.h>

namespace platformtest {

// Fails every file write past `bytes` with EFBIG, as a full disk would, while the object lives.
class PlatformFileSizeLimit {
public:
    explicit PlatformFileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limited = saved_;
        limited.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~PlatformFileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, oldHandler_);
    }
    PlatformFileSizeLimit(const PlatformFileSizeLimit&) = delete;
    PlatformFileSizeLimit& operator=(const PlatformFileSizeLimit&) = delete;

private:
    rlimit saved_{};
    void (*oldHandler_)(int) = nullptr;
};

} // namespace platformtest
