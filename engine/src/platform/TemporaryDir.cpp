#include "engine/platform/TemporaryDir.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace engine {

std::unique_ptr<TemporaryDir> TemporaryDir::make(const std::string& prefix, std::string& why) {
    // The non-throwing form: a TMPDIR naming a file or nothing is a reason to give, not a crash.
    std::error_code error;
    std::filesystem::path parent = std::filesystem::temp_directory_path(error);
    if (error) {
        why = "the temporary folder is unusable: " + error.message();
        return nullptr;
    }
    std::string pattern = (parent / (prefix + "XXXXXX")).string();
    if (!mkdtemp(pattern.data())) {
        why = "cannot make a folder in " + parent.string() + ": " + std::strerror(errno);
        return nullptr;
    }
    return std::unique_ptr<TemporaryDir>(new TemporaryDir(pattern));
}

TemporaryDir::~TemporaryDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

} // namespace engine
