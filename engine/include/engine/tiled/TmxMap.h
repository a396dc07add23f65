#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace engine {

using TmxProperties = std::map<std::string, std::string>;

// Bits of TmxLayer::flipFlags: the top four bits of a GID in the file, shifted down.
enum TmxFlip : std::uint8_t {
    TmxFlipHexRotation = 0x1,
    TmxFlipDiagonal = 0x2,
    TmxFlipVertical = 0x4,
    TmxFlipHorizontal = 0x8,
};

struct TmxTileset {
    int firstGid = 0;
    std::string name;
    int tileWidth = 0;
    int tileHeight = 0;
    int spacing = 0;
    int margin = 0;
    int columns = 0;
    int tileCount = 0;
    // Empty for a tileset kept in its own .tsx file or made of separate images: its tiles draw as nothing.
    std::string imageSource;
    int imageWidth = 0;
    int imageHeight = 0;

    // Tiles across and down a picture of this size, counted as Tiled counts them: the margin is taken
    // off once, not on both sides.
    int columnsFor(int pictureWidth) const;
    int rowsFor(int pictureHeight) const;
};

struct TmxLayer {
    std::string name;
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> gids;     // width × height, row-major from the top row; 0 is an empty cell
    std::vector<std::uint8_t> flipFlags; // same cells, TmxFlip bits
    bool visible = true;
    float opacity = 1;
    // In map pixels, y down as in the file: the layer's own offset plus its groups'.
    float offsetX = 0;
    float offsetY = 0;

    // 0 for a cell outside the layer.
    std::uint32_t gidAt(int col, int row) const;
};

struct TmxObject {
    std::string name;
    std::string type;
    // x from the map's left edge; y upward from the map's bottom edge (map pixel height − y in the file),
    // with the offsets of the object's group and of the groups around it added, as Tiled places it.
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;
    TmxProperties properties;
};

struct TmxObjectGroup {
    std::string name;
    std::vector<TmxObject> objects;
    TmxProperties properties;

    // The first object with this name, or nullptr.
    const TmxObject* find(const std::string& name) const;
};

struct TmxMap {
    int width = 0; // in tiles
    int height = 0;
    int tileWidth = 0;
    int tileHeight = 0;
    std::string orientation;
    std::vector<TmxTileset> tilesets; // by ascending firstGid
    std::vector<TmxLayer> layers;     // in drawing order, groups flattened
    std::vector<TmxObjectGroup> objectGroups;
    TmxProperties properties;

    int pixelWidth() const { return width * tileWidth; }
    int pixelHeight() const { return height * tileHeight; }
    // The first layer or object group with this name, or nullptr.
    const TmxLayer* layer(const std::string& name) const;
    const TmxObjectGroup* objectGroup(const std::string& name) const;
    // The tileset a (flip-free) GID belongs to, or nullptr for 0 and GIDs below every tileset.
    const TmxTileset* tilesetFor(std::uint32_t gid) const;
};

} // namespace engine
