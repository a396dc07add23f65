#include "engine/tiled/TmxParser.h"

#include "base/ParseXmlDocument.h"
#include "base/ReadWholeFile.h"
#include "engine/base/Log.h"
#include "tiled/ReadTmxProperties.h"
#include "tiled/TileDataDecoder.h"
#include "tiled/TmxAttributes.h"
#include "tiled/TmxReadReport.h"
#include "tiled/TmxTemplates.h"

#include <algorithm>
#include <filesystem>
#include <tinyxml2.h>

namespace engine {

namespace {

using tinyxml2::XMLElement;

constexpr std::size_t kMaxFileBytes = 64u << 20;
constexpr int kMaxSide = 65536;
constexpr long long kMaxCells = 4096LL * 4096LL; // per layer, and for all layers together
constexpr int kMaxTilePixels = 4096;
constexpr int kMaxImagePixels = 65536;
constexpr std::size_t kMaxObjects = 1 << 16;
constexpr int kMaxGroupDepth = 16;
constexpr int kMaxTiles = 1 << 28;
constexpr std::uint32_t kFlipBits = 0xF0000000u;

bool isNamed(const XMLElement* element, std::string_view name) {
    return element != nullptr && name == element->Name();
}

// What a group passes on to the layers inside it: visibility and opacity multiply, offsets add up.
struct Inherited {
    bool visible = true;
    float opacity = 1;
    float offsetX = 0;
    float offsetY = 0;

    Inherited within(const TmxAttributes& layer) const {
        Inherited inner = *this;
        inner.visible = visible && layer.integer("visible", 1, 0, 1) != 0;
        inner.opacity *= std::clamp(layer.real("opacity", 1), 0.0f, 1.0f);
        inner.offsetX += layer.real("offsetx", 0);
        inner.offsetY += layer.real("offsety", 0);
        return inner;
    }
};

class TmxReader {
public:
    TmxReader(const std::string& name, const std::string& folder) : name_(name), templates_(folder) {}

    std::optional<TmxMap> read(std::string_view xml) {
        if (!readDocument(xml)) {
            Log::error("tiled map " + name_ + ": " + problem_);
            return std::nullopt;
        }
        std::string report = report_.line();
        if (!report.empty()) {
            Log::warning("tiled map " + name_ + ": " + report);
        }
        std::stable_sort(map_.tilesets.begin(), map_.tilesets.end(),
                         [](const TmxTileset& a, const TmxTileset& b) { return a.firstGid < b.firstGid; });
        return std::move(map_);
    }

private:
    bool readDocument(std::string_view xml) {
        tinyxml2::XMLDocument document;
        if (!parseXmlDocument(document, xml, problem_)) {
            return false;
        }
        const XMLElement* root = document.RootElement();
        if (!isNamed(root, "map")) {
            return fail("no <map> element");
        }
        if (!readHeader(root)) {
            return false;
        }
        readTmxProperties(root, map_.properties, problem_);
        return readContents(root, 0, Inherited{});
    }

    bool readHeader(const XMLElement* element) {
        TmxAttributes attributes(element, problem_);
        map_.orientation = attributes.has("orientation") ? attributes.text("orientation") : "orthogonal";
        if (map_.orientation != "orthogonal") {
            return fail("orientation \"" + map_.orientation.substr(0, 32) + "\" is not supported");
        }
        if (attributes.integer("infinite", 0, 0, 1) != 0) {
            return fail("infinite maps are not supported");
        }
        map_.width = attributes.required("width", 1, kMaxSide);
        map_.height = attributes.required("height", 1, kMaxSide);
        map_.tileWidth = attributes.required("tilewidth", 1, kMaxTilePixels);
        map_.tileHeight = attributes.required("tileheight", 1, kMaxTilePixels);
        if (problem_.empty() && static_cast<long long>(map_.width) * map_.height > kMaxCells) {
            return fail(std::to_string(map_.width) + " x " + std::to_string(map_.height) +
                        " cells is too large");
        }
        return problem_.empty();
    }

    bool readContents(const XMLElement* parent, int depth, Inherited inherited) {
        if (depth > kMaxGroupDepth) {
            return fail("groups nested too deeply");
        }
        for (const XMLElement* child = parent->FirstChildElement(); child;
             child = child->NextSiblingElement()) {
            bool read = true;
            if (isNamed(child, "tileset")) {
                read = readTileset(child);
            } else if (isNamed(child, "layer")) {
                read = readLayer(child, inherited);
            } else if (isNamed(child, "objectgroup")) {
                read = readObjectGroup(child, inherited);
            } else if (isNamed(child, "group")) {
                read = readGroup(child, depth, inherited);
            } else if (isNamed(child, "imagelayer")) {
                report_.drop("image layer");
            }
            if (!read) {
                return false;
            }
        }
        return true;
    }

    bool readGroup(const XMLElement* element, int depth, Inherited inherited) {
        Inherited inner = inherited.within(TmxAttributes(element, problem_));
        noteLayerProperties(element);
        return problem_.empty() && readContents(element, depth + 1, inner);
    }

    bool readTileset(const XMLElement* element) {
        TmxAttributes attributes(element, problem_);
        TmxTileset tileset;
        tileset.firstGid = attributes.required("firstgid", 1, kMaxTiles);
        if (attributes.has("source")) {
            tileset.name = attributes.text("source");
            report_.note("external tileset \"" + tileset.name + "\" is not read");
            map_.tilesets.push_back(tileset);
            return problem_.empty();
        }
        tileset.name = attributes.text("name");
        tileset.tileWidth = attributes.required("tilewidth", 1, kMaxTilePixels);
        tileset.tileHeight = attributes.required("tileheight", 1, kMaxTilePixels);
        tileset.spacing = attributes.integer("spacing", 0, 0, kMaxTilePixels);
        tileset.margin = attributes.integer("margin", 0, 0, kMaxTilePixels);
        readTilesetImage(element->FirstChildElement("image"), tileset);
        tileset.columns =
            attributes.integer("columns", tileset.columnsFor(tileset.imageWidth), 0, kMaxImagePixels);
        tileset.tileCount = attributes.integer("tilecount", derivedCount(tileset), 0, kMaxTiles);
        map_.tilesets.push_back(tileset);
        return problem_.empty();
    }

    void readTilesetImage(const XMLElement* image, TmxTileset& tileset) {
        if (image == nullptr) {
            report_.note("tileset \"" + tileset.name + "\" has no single image");
            return;
        }
        TmxAttributes attributes(image, problem_);
        if (!attributes.has("source") && image->FirstChildElement("data") != nullptr) {
            report_.drop("image inside a tileset");
        }
        tileset.imageSource = attributes.text("source");
        tileset.imageWidth = attributes.integer("width", 0, 0, kMaxImagePixels);
        tileset.imageHeight = attributes.integer("height", 0, 0, kMaxImagePixels);
    }

    static int derivedCount(const TmxTileset& tileset) {
        long long columns = tileset.columnsFor(tileset.imageWidth);
        return static_cast<int>(
            std::min<long long>(columns * tileset.rowsFor(tileset.imageHeight), kMaxTiles));
    }

    bool readLayer(const XMLElement* element, Inherited inherited) {
        TmxAttributes attributes(element, problem_);
        TmxLayer layer;
        layer.name = attributes.text("name");
        layer.width = attributes.integer("width", map_.width, 1, kMaxSide);
        layer.height = attributes.integer("height", map_.height, 1, kMaxSide);
        Inherited own = inherited.within(attributes);
        layer.visible = own.visible;
        layer.opacity = own.opacity;
        layer.offsetX = own.offsetX;
        layer.offsetY = own.offsetY;
        noteLayerProperties(element);
        if (!problem_.empty() || !reserveCells(layer) ||
            !readLayerData(element->FirstChildElement("data"), layer)) {
            return false;
        }
        map_.layers.push_back(std::move(layer));
        return true;
    }

    // Bounds what all the layers of one file may make the reader allocate.
    bool reserveCells(const TmxLayer& layer) {
        long long cells = static_cast<long long>(layer.width) * layer.height;
        if (cells > kMaxCells - cellsRead_) {
            return fail("layer \"" + layer.name.substr(0, 32) + "\" makes the map too large");
        }
        cellsRead_ += cells;
        return true;
    }

    bool readLayerData(const XMLElement* data, TmxLayer& layer) {
        if (data == nullptr) {
            return fail("layer \"" + layer.name.substr(0, 32) + "\" has no <data>");
        }
        if (data->FirstChildElement("chunk") != nullptr) {
            return fail("layer \"" + layer.name.substr(0, 32) + "\" is stored in chunks");
        }
        std::optional<std::vector<std::uint32_t>> raw = decodeData(data, layer);
        if (!raw) {
            return fail("layer \"" + layer.name.substr(0, 32) + "\": " + problem_);
        }
        layer.gids = std::move(*raw);
        layer.flipFlags.resize(layer.gids.size());
        for (std::size_t i = 0; i < layer.gids.size(); ++i) {
            layer.flipFlags[i] = static_cast<std::uint8_t>(layer.gids[i] >> 28);
            layer.gids[i] &= ~kFlipBits;
        }
        return true;
    }

    std::optional<std::vector<std::uint32_t>> decodeData(const XMLElement* data, const TmxLayer& layer) {
        TmxAttributes attributes(data, problem_);
        std::string encoding = attributes.text("encoding");
        std::string compression = attributes.text("compression");
        std::size_t cells = static_cast<std::size_t>(layer.width) * static_cast<std::size_t>(layer.height);
        const char* text = data->GetText();
        std::string_view payload = text != nullptr ? text : "";
        if (encoding.empty()) {
            return xmlTiles(data, cells);
        }
        if (encoding == "csv") {
            return TileDataDecoder::fromCsv(payload, cells, problem_);
        }
        if (encoding == "base64" && (compression.empty() || compression == "zlib" || compression == "gzip")) {
            return TileDataDecoder::fromBase64(payload, compression, cells, problem_);
        }
        problem_ = "data encoding \"" + encoding.substr(0, 16) + "\" with compression \"" +
                   compression.substr(0, 16) + "\" is not supported";
        return std::nullopt;
    }

    std::optional<std::vector<std::uint32_t>> xmlTiles(const XMLElement* data, std::size_t cells) {
        std::vector<std::uint32_t> gids;
        for (const XMLElement* tile = data->FirstChildElement("tile"); tile;
             tile = tile->NextSiblingElement("tile")) {
            if (gids.size() == cells) {
                problem_ = "more <tile> elements than the " + std::to_string(cells) + " cells";
                return std::nullopt;
            }
            gids.push_back(TmxAttributes(tile, problem_).gid("gid"));
        }
        if (!problem_.empty() || gids.size() != cells) {
            problem_ = problem_.empty() ? std::to_string(gids.size()) + " <tile> elements for " +
                                              std::to_string(cells) + " cells"
                                        : problem_;
            return std::nullopt;
        }
        return gids;
    }

    bool readObjectGroup(const XMLElement* element, Inherited inherited) {
        TmxAttributes attributes(element, problem_);
        TmxObjectGroup group;
        group.name = attributes.text("name");
        Inherited own = inherited.within(attributes);
        readTmxProperties(element, group.properties, problem_);
        for (const XMLElement* object = element->FirstChildElement("object"); object;
             object = object->NextSiblingElement("object")) {
            if (++objectsRead_ > kMaxObjects) {
                return fail("more than " + std::to_string(kMaxObjects) + " objects");
            }
            group.objects.push_back(readObject(object, own));
            if (!problem_.empty()) {
                return false;
            }
        }
        map_.objectGroups.push_back(std::move(group));
        return true;
    }

    TmxObject readObject(const XMLElement* element, const Inherited& group) {
        TmxAttributes attributes(element, problem_);
        TmxObjectLook look =
            attributes.has("template") ? templateLook(attributes.text("template")) : TmxObjectLook{};
        look.readOver(element, problem_);
        if (!look.shape.empty()) {
            report_.drop(look.shape + " outline");
        }
        if (look.rotated) {
            report_.drop("object rotation");
        }
        TmxObject object;
        object.name = std::move(look.name);
        object.type = std::move(look.type);
        object.x = attributes.real("x", 0) + group.offsetX;
        object.y = static_cast<float>(map_.pixelHeight()) - (attributes.real("y", 0) + group.offsetY);
        object.width = look.width;
        object.height = look.height;
        object.properties = std::move(look.properties);
        return object;
    }

    // An object whose template cannot be read keeps what it says itself.
    TmxObjectLook templateLook(const std::string& source) {
        std::string why;
        const TmxObjectLook* look = templates_.find(source, why);
        if (look == nullptr) {
            report_.note("template \"" + source.substr(0, 64) + "\" is not read (" + why + ")");
            return TmxObjectLook{};
        }
        return *look;
    }

    void noteLayerProperties(const XMLElement* layer) {
        const XMLElement* list = layer->FirstChildElement("properties");
        if (list != nullptr && list->FirstChildElement("property") != nullptr) {
            report_.drop("layer properties");
        }
    }

    bool fail(std::string why) {
        problem_ = std::move(why);
        return false;
    }

    const std::string& name_;
    TmxTemplates templates_;
    TmxMap map_;
    long long cellsRead_ = 0;
    std::size_t objectsRead_ = 0;
    std::string problem_;
    // Held back until the whole map has been read, so that a refused map gives just its one line.
    TmxReadReport report_;
};

} // namespace

std::optional<TmxMap> parseTmx(std::string_view xml, const std::string& nameForLog,
                               const std::string& templateFolder) {
    return TmxReader(nameForLog, templateFolder).read(xml);
}

std::optional<TmxMap> loadTmx(const std::string& path) {
    std::string problem;
    std::optional<std::string> bytes = readWholeFile(path, kMaxFileBytes, problem);
    if (!bytes) {
        Log::error("tiled map " + path + ": " + problem);
        return std::nullopt;
    }
    return parseTmx(*bytes, path, std::filesystem::path(path).parent_path().string());
}

} // namespace engine
