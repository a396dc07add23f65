#pragma once

#include <mutex>
#include <string>
#include <vector>

// Keeps the lines the library logs (still printing them), so the JVM test can check them. Lines may come
// from any thread.
class RecordedLog {
public:
    static RecordedLog& shared();
    // Idempotent.
    void start();
    // The lines since the last call, oldest first.
    std::vector<std::string> take();

private:
    std::mutex mutex_;
    bool started_ = false;
    std::vector<std::string> lines_;
};
