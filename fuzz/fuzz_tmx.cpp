// Feeds arbitrary bytes to the tiled-map reader. Besides not crashing, a map it accepts must keep the
// promises the map drawing and the labyrinth level rely on: every layer holds exactly its cells, GIDs are
// free of flip bits, lookups outside a layer are empty and numbers are finite.
#include "engine/base/Log.h"
#include "engine/tiled/TmxParser.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

void require(bool holds) {
    if (!holds) {
        std::abort();
    }
}

void checkLayer(const engine::TmxLayer& layer) {
    std::size_t cells = static_cast<std::size_t>(layer.width) * static_cast<std::size_t>(layer.height);
    require(layer.width > 0 && layer.height > 0);
    require(layer.gids.size() == cells && layer.flipFlags.size() == cells);
    for (std::size_t i = 0; i < cells; ++i) {
        require(layer.gids[i] < 0x10000000u && layer.flipFlags[i] < 16);
    }
    require(layer.gidAt(layer.width - 1, layer.height - 1) == layer.gids.back());
    require(layer.gidAt(-1, 0) == 0 && layer.gidAt(0, layer.height) == 0 && layer.gidAt(layer.width, 0) == 0);
    require(layer.opacity >= 0 && layer.opacity <= 1);
}

void checkObject(const engine::TmxObject& object) {
    require(std::isfinite(object.x) && std::isfinite(object.y));
    require(std::isfinite(object.width) && std::isfinite(object.height));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Logging every rejected input would spend the run writing to stderr.
    engine::Log::setSink([](engine::LogLevel, const std::string&) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view xml(reinterpret_cast<const char*>(data), size);
    std::optional<engine::TmxMap> map = engine::parseTmx(xml, "fuzz input");
    if (!map) {
        return 0;
    }
    require(map->orientation == "orthogonal" && map->width > 0 && map->height > 0);
    require(map->tileWidth > 0 && map->tileHeight > 0);
    for (const engine::TmxLayer& layer : map->layers) {
        checkLayer(layer);
    }
    for (const engine::TmxObjectGroup& group : map->objectGroups) {
        for (const engine::TmxObject& object : group.objects) {
            checkObject(object);
        }
    }
    for (std::size_t i = 1; i < map->tilesets.size(); ++i) {
        require(map->tilesets[i - 1].firstGid <= map->tilesets[i].firstGid);
    }
    return 0;
}
