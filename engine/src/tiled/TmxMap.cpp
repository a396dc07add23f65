/*
 * Lookups over loaded map data: tiles per picture side, the GID in a cell, items by name and the
 * tileset a GID belongs to. The pointers returned lead into the map's own vectors and last only
 * until those change.
 */
#include "engine/tiled/TmxMap.h"

#include <algorithm>

namespace engine {

namespace {

template <typename T> const T* firstNamed(const std::vector<T>& items, const std::string& name) {
    auto found = std::find_if(items.begin(), items.end(), [&](const T& item) { return item.name == name; });
    return found != items.end() ? &*found : nullptr;
}

} // namespace

namespace {

int tilesAcross(int pixels, int tile, const TmxTileset& tileset) {
    // Each tile but the last is followed by spacing, hence the one spacing added back. A picture
    // 271 wide with tiles of 32, margin 1 and spacing 2 gives (271 - 1 + 2) / 34 = 8.
    int step = tile + tileset.spacing;
    return step > 0 ? std::max(0, (pixels - tileset.margin + tileset.spacing) / step) : 0;
}

} // namespace

int TmxTileset::columnsFor(int pictureWidth) const {
    return tilesAcross(pictureWidth, tileWidth, *this);
}

int TmxTileset::rowsFor(int pictureHeight) const {
    return tilesAcross(pictureHeight, tileHeight, *this);
}

std::uint32_t TmxLayer::gidAt(int col, int row) const {
    if (col < 0 || row < 0 || col >= width || row >= height) {
        return 0;
    }
    std::size_t index =
        static_cast<std::size_t>(row) * static_cast<std::size_t>(width) + static_cast<std::size_t>(col);
    return index < gids.size() ? gids[index] : 0;
}

const TmxObject* TmxObjectGroup::find(const std::string& name) const {
    return firstNamed(objects, name);
}

const TmxLayer* TmxMap::layer(const std::string& name) const {
    return firstNamed(layers, name);
}

const TmxObjectGroup* TmxMap::objectGroup(const std::string& name) const {
    return firstNamed(objectGroups, name);
}

// Needs the tilesets in ascending order of firstGid and a GID without flip bits, since the last
// match wins. With first GIDs 1 and 101, GID 100 belongs to the first and 150 to the second.
const TmxTileset* TmxMap::tilesetFor(std::uint32_t gid) const {
    const TmxTileset* owner = nullptr;
    for (const TmxTileset& tileset : tilesets) {
        if (gid != 0 && static_cast<std::uint32_t>(tileset.firstGid) <= gid) {
            owner = &tileset;
        }
    }
    return owner;
}

} // namespace engine
