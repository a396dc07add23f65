/*
 * Tells whether a sound is a regular file on disk; lookup errors give false, not an exception.
 */
#include "engine/audio/SilentAudio.h"

#include <filesystem>
#include <system_error>

namespace engine {

bool SilentAudio::exists(const std::string& file) const {
    std::error_code error;
    return !file.empty() && std::filesystem::is_regular_file(resolve(file), error);
}

} // namespace engine
