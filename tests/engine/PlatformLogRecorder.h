#pragma once

#include "engine/base/Log.h"

#include <string>
#include <vector>

namespace platformtest {

// Collects the log lines written while it lives, then puts the previous sink back.
class PlatformLogRecorder {
public:
    struct Line {
        engine::LogLevel level;
        std::string text;
    };

    PlatformLogRecorder() {
        previous_ = engine::Log::setSink([this](engine::LogLevel level, const std::string& text) {
            lines_.push_back({level, text});
        });
    }
    ~PlatformLogRecorder() { engine::Log::setSink(previous_); }
    PlatformLogRecorder(const PlatformLogRecorder&) = delete;
    PlatformLogRecorder& operator=(const PlatformLogRecorder&) = delete;

    // Warnings and errors: the lines a user of the log would notice.
    std::vector<std::string> problems() const {
        std::vector<std::string> found;
        for (const Line& line : lines_) {
            if (line.level == engine::LogLevel::Warning || line.level == engine::LogLevel::Error) {
                found.push_back(line.text);
            }
        }
        return found;
    }
    void clear() { lines_.clear(); }

private:
    std::vector<Line> lines_;
    engine::Log::Sink previous_;
};

} // namespace platformtest
