#include "engine/base/Log.h"

#include <cstdarg>
#include <cstdio>
#include <memory>
#include <mutex>
#include <vector>

namespace engine {

namespace {

void writeToStderr(LogLevel level, const std::string& line) {
    static const char* names[] = {"D", "I", "W", "E"};
    std::fprintf(stderr, "[%s] %s\n", names[static_cast<int>(level)], line.c_str());
}

// Other threads (the audio thread, a host's) log while a test or a runner swaps the sink: a writer takes
// its own handle on the sink under the lock and writes outside it, so a slow or logging sink blocks no one.
std::mutex sinkLock;

std::shared_ptr<const Log::Sink>& currentSink() {
    static std::shared_ptr<const Log::Sink> sink = std::make_shared<const Log::Sink>(writeToStderr);
    return sink;
}

std::shared_ptr<const Log::Sink> sinkInUse() {
    std::lock_guard<std::mutex> hold(sinkLock);
    return currentSink();
}

} // namespace

void Log::debug(const std::string& line) {
    write(LogLevel::Debug, line);
}
void Log::info(const std::string& line) {
    write(LogLevel::Info, line);
}
void Log::warning(const std::string& line) {
    write(LogLevel::Warning, line);
}
void Log::error(const std::string& line) {
    write(LogLevel::Error, line);
}

void Log::write(LogLevel level, const std::string& line) {
    (*sinkInUse())(level, line);
}

std::string Log::format(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    va_list copy;
    va_copy(copy, args);
    int length = std::vsnprintf(nullptr, 0, fmt, copy);
    va_end(copy);
    std::string out;
    if (length > 0) {
        std::vector<char> buffer(static_cast<std::size_t>(length) + 1);
        std::vsnprintf(buffer.data(), buffer.size(), fmt, args);
        out.assign(buffer.data(), static_cast<std::size_t>(length));
    }
    va_end(args);
    return out;
}

Log::Sink Log::setSink(Sink sink) {
    auto next = std::make_shared<const Sink>(sink ? std::move(sink) : Sink(writeToStderr));
    std::lock_guard<std::mutex> hold(sinkLock);
    Sink previous = *currentSink();
    currentSink() = std::move(next);
    return previous;
}

} // namespace engine
