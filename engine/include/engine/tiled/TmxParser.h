#pragma once

#include "engine/tiled/TmxMap.h"

#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Reads an orthogonal, finite Tiled map with embedded tilesets; layer data may be CSV, XML tiles or
// base64 (plain, zlib or gzip). Anything else, or damaged data, gives std::nullopt and one log line
// naming `nameForLog`. A tileset kept in an external file is listed without its image, with a log line.
std::optional<TmxMap> parseTmx(std::string_view xml, const std::string& nameForLog);

std::optional<TmxMap> loadTmx(const std::string& path);

} // namespace engine
