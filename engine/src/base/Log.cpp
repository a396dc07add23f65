#include "engine/base/Log.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

namespace engine {

namespace {

void writeToStderr(LogLevel level, const std::string& line) {
    static const char* names[] = {"D", "I", "W", "E"};
    std::fprintf(stderr, "[%s] %s\n", names[static_cast<int>(level)], line.c_str());
}

Log::Sink& currentSink() {
    static Log::Sink sink = writeToStderr;
    return sink;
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
    currentSink()(level, line);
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
    Sink previous = currentSink();
    currentSink() = sink ? std::move(sink) : Sink(writeToStderr);
    return previous;
}

} // namespace engine
