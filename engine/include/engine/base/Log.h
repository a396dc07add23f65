#pragma once

#include <functional>
#include <string>

namespace engine {

enum class LogLevel { Debug, Info, Warning, Error };

// The platform log. Lines are UTF-8; a sink may be swapped in (tests record, headless runs go to stderr).
class Log {
public:
    using Sink = std::function<void(LogLevel, const std::string&)>;

    static void debug(const std::string& line);
    static void info(const std::string& line);
    static void warning(const std::string& line);
    static void error(const std::string& line);
    static void write(LogLevel level, const std::string& line);

    // printf-style formatting for the game's debug lines.
    static std::string format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

    // Replaces the sink; returns the previous one. An empty sink restores the default (stderr).
    static Sink setSink(Sink sink);
};

} // namespace engine
