#pragma once

#include <cstdint>
#include <functional>
#include <future>
#include <mutex>
#include <string>
#include <vector>

namespace engine {

// Encodes and writes PNG files on workers, so that a frame that takes a screenshot pays only for copying
// its pixels. Each file is replaced whole (temp file, then rename); its `done` is queued to the frames'
// thread once it is on disk. Writes still going when the process ends are waited for.
class PictureWriter {
public:
    static PictureWriter& shared();
    ~PictureWriter();

    void setInPlace(bool inPlace) { inPlace_ = inPlace; }
    void write(std::string path, int width, int height, std::vector<std::uint8_t> rgba,
               std::function<void(bool)> done);
    // Waits for every write begun.
    void finishAll();

private:
    PictureWriter() = default;
    void forgetFinished();

    bool inPlace_ = false;
    std::mutex lock_;
    std::vector<std::future<void>> writing_;
};

} // namespace engine
