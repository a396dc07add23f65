/*
 * Loads a regular file into a string in one read, checking its type and size first so that no
 * buffer is allocated for a missing, oversized or special file.
 */
#include "base/ReadWholeFile.h"

#include <filesystem>
#include <fstream>

namespace engine {

std::optional<std::string> readWholeFile(const std::string& path, std::size_t maxBytes,
                                         std::string& problem) {
    std::error_code failure;
    // A directory opens as a stream on Linux and reports a nonsense length, so look before opening.
    if (!std::filesystem::is_regular_file(path, failure)) {
        problem = std::filesystem::exists(path, failure) ? "not a regular file" : "no such file";
        return std::nullopt;
    }
    std::uintmax_t length = std::filesystem::file_size(path, failure);
    if (failure || length > maxBytes) {
        problem = failure ? "cannot read its size" : "larger than " + std::to_string(maxBytes) + " bytes";
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    std::string bytes(static_cast<std::size_t>(length), '\0');
    // An empty file succeeds, since reading zero bytes sets no failure bit. A file that shrank
    // after its size was taken hits the end early and fails here.
    if (!in || !in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()))) {
        problem = "cannot read";
        return std::nullopt;
    }
    return bytes;
}

} // namespace engine
