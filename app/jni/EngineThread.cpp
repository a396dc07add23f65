/*
 * Records which thread may run the game and keeps other threads' calls until that one takes them.
 * claim stores the calling thread as owner and registers with a thread-local object, whose
 * destructor gives the ownership up when the thread ends. Where liveLock and mutex_ are held
 * together, liveLock is taken first.
 */
#include "EngineThread.h"

#include "engine/base/Log.h"

#include <set>

namespace {

// Each thread that ever claimed an engine thread tells it when it ends.
class ClaimsOfThisThread {
public:
    ~ClaimsOfThisThread() {
        // Held for the whole loop: ~EngineThread takes the same lock, so an engine found live
        // cannot be destroyed before its threadEnded returns.
        std::lock_guard<std::mutex> lock(liveLock());
        for (EngineThread* engine : claimed_) {
            if (live().count(engine) != 0) {
                engine->threadEnded(std::this_thread::get_id());
            }
        }
    }
    void add(EngineThread* engine) { claimed_.insert(engine); }

    // Engine threads that still exist, so a thread ending late never calls a destroyed one.
    static std::set<EngineThread*>& live() {
        static std::set<EngineThread*> engines;
        return engines;
    }
    static std::mutex& liveLock() {
        static std::mutex lock;
        return lock;
    }

private:
    std::set<EngineThread*> claimed_;
};

thread_local ClaimsOfThisThread claimsOfThisThread;

} // namespace

EngineThread::~EngineThread() {
    std::lock_guard<std::mutex> lock(ClaimsOfThisThread::liveLock());
    ClaimsOfThisThread::live().erase(this);
}

void EngineThread::claim() {
    {
        std::lock_guard<std::mutex> lock(ClaimsOfThisThread::liveLock());
        ClaimsOfThisThread::live().insert(this);
    }
    claimsOfThisThread.add(this);
    std::lock_guard<std::mutex> lock(mutex_);
    owner_ = std::this_thread::get_id();
}

void EngineThread::threadEnded(std::thread::id thread) {
    std::lock_guard<std::mutex> lock(mutex_);
    // If thread B has claimed since, the end of thread A leaves B as owner.
    if (owner_ == thread) {
        // A default id stands for no thread, which is what isKnown tests.
        owner_ = std::thread::id();
        engine::Log::info("the engine thread ended: calls wait for the next surface");
    }
}

bool EngineThread::isKnown() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return owner_ != std::thread::id();
}

bool EngineThread::isCurrent() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return owner_ != std::thread::id() && owner_ == std::this_thread::get_id();
}

void EngineThread::handOver(const char* name, std::function<void()> task, bool supersedes) {
    if (inbox_.push(name, std::move(task), supersedes)) {
        engine::Log::info(std::string("handed over to the engine thread: ") + name);
    }
}

void EngineThread::runHandedOver() {
    inbox_.runFor();
}

std::size_t EngineThread::handedOverCount() const {
    return inbox_.size();
}
