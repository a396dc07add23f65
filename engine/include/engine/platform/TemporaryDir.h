#pragma once

#include <memory>
#include <string>

namespace engine {

// A folder of our own under the system's temporary folder ($TMPDIR), removed with everything in it when
// this object goes, so that a run leaves the temporary folder as it found it.
class TemporaryDir {
public:
    // A fresh folder named prefix followed by six random characters; nothing when none can be made, with
    // the reason in why (the caller decides how loudly to say so).
    static std::unique_ptr<TemporaryDir> make(const std::string& prefix, std::string& why);

    ~TemporaryDir();
    TemporaryDir(const TemporaryDir&) = delete;
    TemporaryDir& operator=(const TemporaryDir&) = delete;

    const std::string& path() const { return path_; }

private:
    explicit TemporaryDir(std::string path) : path_(std::move(path)) {}

    std::string path_;
};

} // namespace engine
