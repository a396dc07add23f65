#pragma once

#include "engine/tiled/TmxMap.h"

#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Reads an orthogonal, finite Tiled map with embedded tilesets; layer data may be CSV, XML tiles or
// base64 (plain, zlib or gzip). Anything else, or damaged data, gives std::nullopt and one log line
// naming `nameForLog`. Offsets of layers and groups are applied as Tiled applies them; an object made
// from a template takes the template's name, type, size and properties where it gives none of its own,
// the template file named relative to `templateFolder` (none are read when it is empty). What the map
// holds and the reader does not keep (a tileset in another file, outlines, rotation, image layers,
// layer properties) is said in one log line for the map.
std::optional<TmxMap> parseTmx(std::string_view xml, const std::string& nameForLog,
                               const std::string& templateFolder = "");

std::optional<TmxMap> loadTmx(const std::string& path);

} // namespace engine
