/*
 * Hands each picture to a task of its own and keeps the task's future in a list guarded by a
 * mutex, so that finished writes can be dropped and unfinished ones waited for. In place, or
 * without threads, the file is written and done called before write returns.
 */
#include "render/PictureWriter.h"

#include "base/BackgroundThread.h"
#include "engine/app/Director.h"
#include "render/PngFile.h"

#include <algorithm>
#include <chrono>

namespace engine {

namespace {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
// A browser build without threads has no worker to hand the picture to: it is written where it is taken.
constexpr bool HasWorkers = false;
#else
constexpr bool HasWorkers = true;
#endif
} // namespace

PictureWriter& PictureWriter::shared() {
    static PictureWriter writer;
    return writer;
}

PictureWriter::~PictureWriter() {
    finishAll();
}

void PictureWriter::write(std::string path, int width, int height, std::vector<std::uint8_t> rgba,
                          std::function<void(bool)> done) {
    if (inPlace_ || !HasWorkers) {
        done(PngFile::writeAtomically(path, width, height, rgba.data()));
        return;
    }
    std::lock_guard<std::mutex> hold(lock_);
    forgetFinished();
    // The future has to be kept: one from std::async blocks in its destructor until the task ends,
    // so dropping it here would make the caller wait for the write.
    writing_.push_back(std::async(std::launch::async, [path = std::move(path), width, height,
                                                       rgba = std::move(rgba), done = std::move(done)] {
        BackgroundThread::yieldToFrames();
        bool written = PngFile::writeAtomically(path, width, height, rgba.data());
        // A failed write is reported as well, with false.
        Director::get()->queueTask([done, written] { done(written); });
    }));
}

// The caller holds the lock.
void PictureWriter::forgetFinished() {
    writing_.erase(std::remove_if(writing_.begin(), writing_.end(),
                                  [](const std::future<void>& write) {
                                      return write.wait_for(std::chrono::seconds(0)) ==
                                             std::future_status::ready;
                                  }),
                   writing_.end());
}

void PictureWriter::finishAll() {
    std::vector<std::future<void>> writing;
    {
        // The list is taken out under the lock and waited for without it, so write is not held up
        // meanwhile.
        std::lock_guard<std::mutex> hold(lock_);
        writing.swap(writing_);
    }
    for (auto& write : writing) {
        write.wait();
    }
}

} // namespace engine
