/*
 * Builds a node from a map file: it loads the map, fetches one texture per tileset and adds a
 * child TiledLayer for each tile layer. Object groups and properties are moved out of the loaded
 * map and kept for lookups by name, while the layers are found again among the children.
 */
#include "engine/tiled/TiledMap.h"

#include "engine/app/Stage.h"
#include "engine/platform/ResourcePaths.h"
#include "engine/render/TextureCache.h"
#include "engine/tiled/TiledLayer.h"
#include "engine/tiled/TmxParser.h"

#include <filesystem>

namespace engine {

namespace {

// A tileset's picture is named relative to the map file.
std::vector<Texture*> tilesetTextures(const TmxMap& map, const std::string& tmxFile) {
    // Works on the name as the caller gave it, not on the resolved path: "maps/town.tmx" with the
    // picture "../art/tiles.png" gives "art/tiles.png".
    std::filesystem::path folder = std::filesystem::path(tmxFile).parent_path();
    std::vector<Texture*> textures;
    for (const TmxTileset& tileset : map.tilesets) {
        Texture* texture = nullptr;
        if (!tileset.imageSource.empty()) {
            std::string file = (folder / tileset.imageSource).lexically_normal().generic_string();
            texture = TextureCache::shared().get(file);
        }
        // A null is stored too, because TiledLayer looks textures up by the tileset's index in
        // map.tilesets.
        textures.push_back(texture);
    }
    return textures;
}

} // namespace

TiledMap* TiledMap::create(const std::string& tmxFile) {
    return makeAutoreleased<TiledMap>(tmxFile);
}

bool TiledMap::init(const std::string& tmxFile) {
    std::optional<TmxMap> map = loadTmx(Stage::resources().resolve(tmxFile));
    if (!map) {
        return false;
    }
    mapSize_ = Size(static_cast<float>(map->width), static_cast<float>(map->height));
    tileSize_ = Size(static_cast<float>(map->tileWidth), static_cast<float>(map->tileHeight));
    setAnchorPoint(Point());
    setContentSize(Size(static_cast<float>(map->pixelWidth()), static_cast<float>(map->pixelHeight())));
    std::vector<Texture*> textures = tilesetTextures(*map, tmxFile);
    int order = 0;
    for (TmxLayer& layer : map->layers) {
        // Moving a layer out leaves the map's tile size and tilesets intact, which each new
        // TiledLayer still reads.
        addChild(TiledLayer::create(std::move(layer), *map, textures), order++);
    }
    objectGroups_ = std::move(map->objectGroups);
    properties_ = std::move(map->properties);
    return true;
}

TiledLayer* TiledMap::layerNamed(const std::string& name) const {
    for (Node* child : getChildren()) {
        // Children of other node types are passed over; of layers with equal names the first one
        // found is returned.
        auto* layer = dynamic_cast<TiledLayer*>(child);
        if (layer && layer->layerName() == name) {
            return layer;
        }
    }
    return nullptr;
}

const TmxObjectGroup* TiledMap::objectGroupNamed(const std::string& name) const {
    for (const TmxObjectGroup& group : objectGroups_) {
        if (group.name == name) {
            // Points into objectGroups_, so it is valid only as long as this map and that vector
            // are unchanged.
            return &group;
        }
    }
    return nullptr;
}

std::string TiledMap::propertyNamed(const std::string& name) const {
    auto found = properties_.find(name);
    return found != properties_.end() ? found->second : std::string();
}

} // namespace engine
