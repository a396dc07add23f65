#pragma once

#include <cstddef>
#include <string>

namespace engine {

// Replaces the file at path with data so that a reader, or the file after a crash, shows either the old
// content whole or the new content whole. Writes a temp file beside it, syncs it, renames it into place.
// Only a regular file is replaced: a pipe, link, device or folder at path is refused. On failure whatever
// stood at path is untouched, the temp file is removed and one line is logged.
bool writeFileAtomically(const std::string& path, const void* data, std::size_t size);

} // namespace engine
