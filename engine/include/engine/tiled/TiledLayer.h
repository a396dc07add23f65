#pragma once

#include "engine/base/RefPtr.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"
#include "engine/tiled/TmxMap.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// One tile layer of a map, drawn from its tilesets' pictures. Anchored at its bottom-left corner; its
// content size is its cells times the map's tile size. Rows count from the top, as in the map file.
class TiledLayer : public Node {
public:
    // `textures` holds the picture of each of the map's tilesets (null where a tileset has none).
    static TiledLayer* create(TmxLayer layer, const TmxMap& map, const std::vector<Texture*>& textures);
    bool init(TmxLayer layer, const TmxMap& map, const std::vector<Texture*>& textures);

    const std::string& layerName() const { return layer_.name; }
    // In cells.
    Size layerSize() const {
        return Size(static_cast<float>(layer_.width), static_cast<float>(layer_.height));
    }
    Size tileSize() const { return tileSize_; }
    // The cell's tile id without its flip bits; 0 for an empty cell or one outside the layer.
    std::uint32_t tileGidAt(int col, int row) const { return layer_.gidAt(col, row); }
    // The bottom-left corner of the cell in the layer's points (y up).
    Point positionAt(int col, int row) const;

    void draw(Renderer& renderer, const Affine& toWorld) override;

private:
    // Tiles in drawing order that share one picture, as triangles in the layer's points.
    struct Run {
        RefPtr<Texture> texture;
        std::vector<Vertex> vertices;
    };
    bool addTile(int col, int row, const TmxMap& map, const std::vector<Texture*>& textures);

    TmxLayer layer_;
    Size tileSize_;
    std::vector<Run> runs_;
    std::vector<Vertex> scratch_;
};

} // namespace engine
