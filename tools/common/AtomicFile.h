#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace tools {

// A file that appears under its final name only once it is complete, so an interrupted build never
// leaves a half-written resource that a later build would take as up to date.
class AtomicFile {
public:
    explicit AtomicFile(std::filesystem::path target);
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    // Where to write the contents before commit(); in the target's folder, so the rename cannot cross
    // devices.
    const std::filesystem::path& tempPath() const { return temp_; }
    const std::filesystem::path& target() const { return target_; }

    bool writeText(std::string_view text, std::string& error);
    bool commit(std::string& error);

private:
    std::filesystem::path target_;
    std::filesystem::path temp_;
    bool committed_ = false;
};

} // namespace tools
