#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace engine {

// The bytes of a file no larger than `maxBytes`. On failure `problem` says why, for the caller's log line.
std::optional<std::string> readWholeFile(const std::string& path, std::size_t maxBytes, std::string& problem);

} // namespace engine
