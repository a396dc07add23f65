/*
 * Puts a recording sink in front of the logger's current one: each line is stored under the mutex,
 * then passed on, and take empties the store.
 */
#include "RecordedLog.h"

#include "engine/base/Log.h"

#include <memory>

RecordedLog& RecordedLog::shared() {
    static RecordedLog* log = new RecordedLog();
    return *log;
}

void RecordedLog::start() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (started_) {
        return;
    }
    started_ = true;
    // The lambda needs the old sink, which is known only once setSink returns, so both share this
    // holder.
    auto previous = std::make_shared<engine::Log::Sink>();
    *previous = engine::Log::setSink([this, previous](engine::LogLevel level, const std::string& line) {
        {
            std::lock_guard<std::mutex> guard(mutex_);
            lines_.push_back(line);
        }
        if (*previous) {
            (*previous)(level, line);
        }
    });
}

std::vector<std::string> RecordedLog::take() {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<std::string> lines;
    lines.swap(lines_);
    return lines;
}
