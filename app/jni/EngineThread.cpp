#include "EngineThread.h"

#include "engine/base/Log.h"

void EngineThread::claim() {
    std::lock_guard<std::mutex> lock(mutex_);
    owner_ = std::this_thread::get_id();
}

bool EngineThread::isKnown() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return owner_ != std::thread::id();
}

bool EngineThread::isCurrent() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return owner_ != std::thread::id() && owner_ == std::this_thread::get_id();
}

void EngineThread::handOver(const char* name, std::function<void()> task) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        inbox_.push_back(std::move(task));
    }
    engine::Log::info(std::string("handed over to the engine thread: ") + name);
}

void EngineThread::runHandedOver() {
    std::deque<std::function<void()>> tasks;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        tasks.swap(inbox_);
    }
    for (auto& task : tasks) {
        task();
    }
}

std::size_t EngineThread::handedOverCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return inbox_.size();
}
