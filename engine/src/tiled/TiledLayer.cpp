#include "engine/tiled/TiledLayer.h"

#include "engine/base/Log.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {

namespace {

// Which picture a GID shows, and how its flip bits turn it.
struct TileTexels {
    float u0, v0, u1, v1;
    std::uint8_t flips;

    // The texel at a corner of the cell (x right, y down, each 0 or 1). Tiled mirrors the diagonal first,
    // then horizontally and vertically, so the lookup undoes them in the reverse order.
    Vertex corner(Point local, float x, float y) const {
        // For a quarter turn clockwise (horizontal plus diagonal) the cell's bottom-left corner
        // (0, 1) becomes (1, 1) and stays so after the swap, so it shows the picture's
        // bottom-right corner.
        if (flips & TmxFlipVertical) {
            y = 1 - y;
        }
        if (flips & TmxFlipHorizontal) {
            x = 1 - x;
        }
        if (flips & TmxFlipDiagonal) {
            std::swap(x, y);
        }
        return Vertex{local.x, local.y, Color4{}, u0 + (u1 - u0) * x, v0 + (v1 - v0) * y};
    }
};

int columnsOf(const TmxTileset& tileset, const Texture& texture) {
    if (tileset.columns > 0) {
        return tileset.columns;
    }
    return tileset.columnsFor(texture.width());
}

// False when the tile lies outside its tileset's picture.
bool texelsOf(std::uint32_t gid, const TmxTileset& tileset, const Texture& texture, TileTexels& texels) {
    // With firstGid 1, 8 columns and 32-pixel tiles, gid 10 has index 9: column 1 of row 1, at
    // pixel (32, 32) if there is no spacing or margin.
    long index = static_cast<long>(gid) - tileset.firstGid;
    int columns = columnsOf(tileset, texture);
    // With a tileCount of 0 the picture's edges are the only upper limit.
    if (columns <= 0 || index < 0 || (tileset.tileCount > 0 && index >= tileset.tileCount)) {
        return false;
    }
    long x = tileset.margin + (index % columns) * (tileset.tileWidth + tileset.spacing);
    long y = tileset.margin + (index / columns) * (tileset.tileHeight + tileset.spacing);
    if (x + tileset.tileWidth > texture.width() || y + tileset.tileHeight > texture.height()) {
        return false;
    }
    auto width = static_cast<float>(texture.width());
    auto height = static_cast<float>(texture.height());
    texels.u0 = static_cast<float>(x) / width;
    texels.u1 = static_cast<float>(x + tileset.tileWidth) / width;
    texels.v0 = static_cast<float>(y) / height;
    texels.v1 = static_cast<float>(y + tileset.tileHeight) / height;
    return true;
}

// Only an unturned layer's tiles are blitted as rectangles; a turned layer's corners, rounded, would bend
// its rows.
bool keepsAxes(const Affine& toWorld) {
    return toWorld.b == 0 && toWorld.c == 0;
}

} // namespace

TiledLayer* TiledLayer::create(TmxLayer layer, const TmxMap& map, const std::vector<Texture*>& textures) {
    return makeAutoreleased<TiledLayer>(std::move(layer), map, textures);
}

bool TiledLayer::init(TmxLayer layer, const TmxMap& map, const std::vector<Texture*>& textures) {
    layer_ = std::move(layer);
    tileSize_ = Size(static_cast<float>(map.tileWidth), static_cast<float>(map.tileHeight));
    setAnchorPoint(Point());
    setPosition(Point(layer_.offsetX, -layer_.offsetY));
    setContentSize(Size(layer_.width * tileSize_.width, layer_.height * tileSize_.height));
    setVisible(layer_.visible);
    setOpacity(static_cast<std::uint8_t>(std::clamp(layer_.opacity, 0.0f, 1.0f) * 255 + 0.5f));
    int undrawable = 0;
    for (int row = 0; row < layer_.height; ++row) {
        for (int col = 0; col < layer_.width; ++col) {
            undrawable += addTile(col, row, map, textures) ? 0 : 1;
        }
    }
    if (undrawable > 0) {
        Log::warning(Log::format("tiled layer %s: %d tiles have no picture in a tileset and are not drawn",
                                 layer_.name.c_str(), undrawable));
    }
    return true;
}

// Row 0 is the top row while y grows upwards, so rows are turned over: with 10 rows of 32-pixel
// tiles, row 0 starts at y 288 and row 9 at 0.
Point TiledLayer::positionAt(int col, int row) const {
    return Point(static_cast<float>(col) * tileSize_.width,
                 static_cast<float>(layer_.height - 1 - row) * tileSize_.height);
}

// A tile taller or wider than the cell grows up and to the right from the cell's bottom-left corner.
bool TiledLayer::addTile(int col, int row, const TmxMap& map, const std::vector<Texture*>& textures) {
    std::uint32_t gid = tileGidAt(col, row);
    if (gid == 0) {
        return true;
    }
    const TmxTileset* tileset = map.tilesetFor(gid);
    if (!tileset) {
        return false;
    }
    // textures runs parallel to map.tilesets, so the tileset's position in its vector picks the
    // texture.
    auto which = static_cast<std::size_t>(tileset - map.tilesets.data());
    Texture* texture = which < textures.size() ? textures[which] : nullptr;
    if (!texture) {
        // A tileset without a loadable picture was reported when it was loaded.
        return true;
    }
    TileTexels texels{};
    if (!texelsOf(gid, *tileset, *texture, texels)) {
        return false;
    }
    std::size_t cell = static_cast<std::size_t>(row) * static_cast<std::size_t>(layer_.width) +
                       static_cast<std::size_t>(col);
    texels.flips = cell < layer_.flipFlags.size() ? layer_.flipFlags[cell] : 0;
    Point low = positionAt(col, row);
    Point high = low + Point(static_cast<float>(tileset->tileWidth), static_cast<float>(tileset->tileHeight));
    Vertex bottomLeft = texels.corner(low, 0, 1);
    Vertex bottomRight = texels.corner({high.x, low.y}, 1, 1);
    Vertex topRight = texels.corner(high, 1, 0);
    Vertex topLeft = texels.corner({low.x, high.y}, 0, 0);
    // Only the last run is extended. Tiles alternating between textures A, B, A make three runs,
    // which keeps overlapping oversized tiles in cell order.
    if (runs_.empty() || runs_.back().texture.get() != texture) {
        runs_.push_back(Run{texture, {}});
    }
    runs_.back().vertices.insert(runs_.back().vertices.end(),
                                 {bottomLeft, bottomRight, topRight, bottomLeft, topRight, topLeft});
    return true;
}

void TiledLayer::draw(Renderer& renderer, const Affine& toWorld) {
    Color3 tint = getColor();
    Color4 color{tint.r, tint.g, tint.b, getOpacity()};
    // An upright tile is blitted with its corner and its size each cut to whole pixels on their own, so
    // where a cell edge falls between pixels two neighbours can part by a pixel and what lies behind shows
    // through. Rounded to the pixel grid, the edge two neighbours share lands on the same pixel for both.
    bool snap = keepsAxes(toWorld);
    for (const Run& run : runs_) {
        scratch_.assign(run.vertices.begin(), run.vertices.end());
        for (Vertex& vertex : scratch_) {
            Point at = toWorld.apply(Point(vertex.x, vertex.y));
            vertex.x = snap ? std::round(at.x) : at.x;
            vertex.y = snap ? std::round(at.y) : at.y;
            vertex.color = color;
        }
        renderer.drawTriangles(run.texture.get(), scratch_.data(), static_cast<int>(scratch_.size()));
    }
}

} // namespace engine
