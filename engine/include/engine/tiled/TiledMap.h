#pragma once

#include "engine/scene/Node.h"
#include "engine/tiled/TmxMap.h"

#include <string>

namespace engine {

class TiledLayer;

// An orthogonal Tiled map: one TiledLayer child per tile layer, in the file's drawing order, plus the
// map's object groups and properties. Anchored at its bottom-left corner; its content size is the map's
// size in points (one point per map pixel).
class TiledMap : public Node {
public:
    // From the resource folder; null (with one log line) when the file is missing or unreadable.
    static TiledMap* create(const std::string& tmxFile);
    bool init(const std::string& tmxFile);

    TiledLayer* layerNamed(const std::string& name) const;
    // Objects as the loader reports them: x from the map's left edge, y up from its bottom edge.
    const TmxObjectGroup* objectGroupNamed(const std::string& name) const;
    const std::vector<TmxObjectGroup>& objectGroups() const { return objectGroups_; }
    // In cells.
    Size mapSize() const { return mapSize_; }
    Size tileSize() const { return tileSize_; }
    const TmxProperties& properties() const { return properties_; }
    // Empty when the map has no such property.
    std::string propertyNamed(const std::string& name) const;

private:
    Size mapSize_;
    Size tileSize_;
    std::vector<TmxObjectGroup> objectGroups_;
    TmxProperties properties_;
};

} // namespace engine
