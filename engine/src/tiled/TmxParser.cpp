/*
 * Reads a TMX map into a TmxMap, or logs one error and gives std::nullopt. loadTmx fetches the
 * file's bytes and parseTmx runs a TmxReader over them, which checks the header, then walks the
 * child elements and gathers tilesets, layers and object groups in one map. The header has to come
 * first, since layers take their default size and objects their flipped y from it. A shared
 * problem string serves as both message and failure flag. Size limits are checked before layer
 * data is decoded, so that a small file cannot demand huge buffers.
 */
#include "engine/tiled/TmxParser.h"

#include "base/ParseXmlDocument.h"
#include "base/ReadWholeFile.h"
#include "engine/base/Log.h"
#include "engine/base/NumberText.h"
#include "tiled/TileDataDecoder.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <tinyxml2.h>

namespace engine {

namespace {

using tinyxml2::XMLElement;

constexpr std::size_t kMaxFileBytes = 64u << 20;
constexpr int kMaxSide = 65536;
// 16,777,216 cells, which at 4 bytes per GID is 64 MiB.
constexpr long long kMaxCells = 4096LL * 4096LL; // per layer, and for all layers together
constexpr int kMaxTilePixels = 4096;
constexpr int kMaxImagePixels = 65536;
constexpr float kMaxCoordinate = 1e8f;
// Groups are read by recursion, so this also bounds the stack a file can use.
constexpr int kMaxGroupDepth = 16;
// The number of values that fit below the four flip bits of a GID; it also keeps first GIDs and
// tile counts within an int.
constexpr int kMaxTiles = 1 << 28;
// The top four bits. readLayerData shifts by 28 to fetch the same bits, so the two have to change
// together.
constexpr std::uint32_t kFlipBits = 0xF0000000u;

// Accepts null, so a document without a root element can be tested directly.
bool isNamed(const XMLElement* element, std::string_view name) {
    return element != nullptr && name == element->Name();
}

// Text left over after the number makes it fail, and so does empty text.
template <typename Number> bool parseWhole(std::string_view text, Number& value) {
    auto [end, failure] = NumberText::read(text.data(), text.data() + text.size(), value);
    return !text.empty() && failure == std::errc() && end == text.data() + text.size();
}

// Attributes of one element. A missing attribute gives its fallback; one present but unreadable or out of
// range records a problem (the first one wins) and the map is refused.
class Attributes {
public:
    Attributes(const XMLElement* element, std::string& problem) : element_(element), problem_(problem) {}

    std::string text(const char* name) const {
        const char* value = element_->Attribute(name);
        return value != nullptr ? value : "";
    }

    bool has(const char* name) const { return element_->Attribute(name) != nullptr; }

    // The range applies to a value that is present; the fallback is returned unchecked. A value of
    // 70000 with a limit of 65536 records a problem and gives the fallback.
    int integer(const char* name, int fallback, int low, int high) const {
        const char* value = element_->Attribute(name);
        int number = fallback;
        if (value != nullptr &&
            (!parseWhole(std::string_view(value), number) || number < low || number > high)) {
            complain(name, value,
                     "a whole number from " + std::to_string(low) + " to " + std::to_string(high));
            return fallback;
        }
        return number;
    }

    // After reporting a missing attribute it still returns `low`, so a tile size stays at least 1
    // and can be used in a division before the problem is tested.
    int required(const char* name, int low, int high) const {
        if (!has(name)) {
            complain(name, "", "present");
        }
        return integer(name, low, low, high);
    }

    // A missing attribute gives 0, the empty cell. There is no range check, as the flip bits may
    // fill the top of the number.
    std::uint32_t gid(const char* name) const {
        const char* value = element_->Attribute(name);
        std::uint32_t number = 0;
        if (value != nullptr && !parseWhole(std::string_view(value), number)) {
            complain(name, value, "a tile id");
        }
        return number;
    }

    float real(const char* name, float fallback) const {
        const char* value = element_->Attribute(name);
        float number = fallback;
        // The negated <= refuses NaN too, which a plain > would let through.
        if (value != nullptr &&
            (!parseWhole(std::string_view(value), number) || !(std::abs(number) <= kMaxCoordinate))) {
            complain(name, value, "a sensible number");
            return fallback;
        }
        return number;
    }

private:
    void complain(const char* name, const char* value, const std::string& expected) const {
        // Later complaints are dropped, because the first is nearest to the cause. The quoted
        // value is cut to 32 characters to keep the log line short.
        if (problem_.empty()) {
            problem_ = std::string("<") + element_->Name() + "> attribute \"" + name + "\" (\"" +
                       std::string(value).substr(0, 32) + "\") should be " + expected;
        }
    }

    const XMLElement* element_;
    // The reader's own string, shared by the Attributes objects it makes, so a problem in one
    // element is seen by the checks that follow.
    std::string& problem_;
};

// Visibility and opacity that a group passes on to the layers inside it.
struct Inherited {
    bool visible = true;
    float opacity = 1;
};

// Good for a single read: the map is moved out at the end, and the cell count, problem and notes
// are not reset.
class TmxReader {
public:
    explicit TmxReader(const std::string& name) : name_(name) {}

    std::optional<TmxMap> read(std::string_view xml) {
        if (!readDocument(xml)) {
            Log::error("tiled map " + name_ + ": " + problem_);
            return std::nullopt;
        }
        for (const std::string& remark : notes_) {
            Log::warning("tiled map " + name_ + ": " + remark);
        }
        // TmxMap::tilesetFor takes the last tileset whose first GID is not above the one sought,
        // so it needs ascending order. The stable sort keeps tilesets with equal first GIDs in
        // file order.
        std::stable_sort(map_.tilesets.begin(), map_.tilesets.end(),
                         [](const TmxTileset& a, const TmxTileset& b) { return a.firstGid < b.firstGid; });
        // map_ is a member, so without the move the whole map would be copied.
        return std::move(map_);
    }

private:
    bool readDocument(std::string_view xml) {
        // Lives only during this call, so everything kept from it is copied into map_ first.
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
        readProperties(root, map_.properties);
        return readContents(root, 0, Inherited{});
    }

    // Fills in the map's size and tile size, on which readLayer and readObject depend.
    bool readHeader(const XMLElement* element) {
        Attributes attributes(element, problem_);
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
        // The check on problem_ keeps an earlier message, which fail would overwrite. Sides within
        // their limit can still be too much together: 5000 x 4000 is 20,000,000 cells. Two sides
        // of 65536 would overflow an int, hence the cast.
        if (problem_.empty() && static_cast<long long>(map_.width) * map_.height > kMaxCells) {
            return fail(std::to_string(map_.width) + " x " + std::to_string(map_.height) +
                        " cells is too large");
        }
        return problem_.empty();
    }

    // Handles the children of the map and, through readGroup, those of nested groups, all of which
    // end up in the same flat lists in document order. Elements with other names are skipped
    // without a problem. `inherited` is passed by value, so one group's settings do not reach its
    // siblings.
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
                read = readObjectGroup(child);
            } else if (isNamed(child, "group")) {
                read = readGroup(child, depth, inherited);
            }
            if (!read) {
                return false;
            }
        }
        return true;
    }

    bool readGroup(const XMLElement* element, int depth, Inherited inherited) {
        Attributes attributes(element, problem_);
        // A hidden group hides everything within it, whatever the inner layers say. Opacities
        // multiply: a layer at 0.5 in a group at 0.5 ends up at 0.25.
        inherited.visible = inherited.visible && attributes.integer("visible", 1, 0, 1) != 0;
        inherited.opacity *= std::clamp(attributes.real("opacity", 1), 0.0f, 1.0f);
        return problem_.empty() && readContents(element, depth + 1, inherited);
    }

    bool readTileset(const XMLElement* element) {
        Attributes attributes(element, problem_);
        TmxTileset tileset;
        tileset.firstGid = attributes.required("firstgid", 1, kMaxTiles);
        if (attributes.has("source")) {
            tileset.name = attributes.text("source");
            note("external tileset \"" + tileset.name + "\" is not read");
            // Kept although it has no picture, so that its GIDs still resolve to it. Without the
            // entry, tilesetFor would hand them to the tileset before it, and wrong tiles would be
            // drawn.
            map_.tilesets.push_back(tileset);
            return problem_.empty();
        }
        tileset.name = attributes.text("name");
        tileset.tileWidth = attributes.required("tilewidth", 1, kMaxTilePixels);
        tileset.tileHeight = attributes.required("tileheight", 1, kMaxTilePixels);
        tileset.spacing = attributes.integer("spacing", 0, 0, kMaxTilePixels);
        tileset.margin = attributes.integer("margin", 0, 0, kMaxTilePixels);
        // Has to run before the next two lines, whose fallbacks are worked out from the picture's
        // size.
        readTilesetImage(element->FirstChildElement("image"), tileset);
        tileset.columns = attributes.integer("columns", derivedColumns(tileset), 0, kMaxImagePixels);
        tileset.tileCount = attributes.integer("tilecount", derivedCount(tileset), 0, kMaxTiles);
        map_.tilesets.push_back(tileset);
        return problem_.empty();
    }

    void readTilesetImage(const XMLElement* image, TmxTileset& tileset) {
        // Not an error: imageSource stays empty, and TiledMap then stores a null texture, so these
        // tiles are not drawn.
        if (image == nullptr) {
            note("tileset \"" + tileset.name + "\" has no single image");
            return;
        }
        Attributes attributes(image, problem_);
        tileset.imageSource = attributes.text("source");
        tileset.imageWidth = attributes.integer("width", 0, 0, kMaxImagePixels);
        tileset.imageHeight = attributes.integer("height", 0, 0, kMaxImagePixels);
    }

    // `tile` has to be above 0, which both callers check, and spacing is not negative, so the
    // divisor is at least 1. A margin larger than the picture gives 0 rather than a negative
    // count.
    static int tilesAcross(int pixels, int tile, const TmxTileset& tileset) {
        return std::max(0, (pixels - 2 * tileset.margin + tileset.spacing) / (tile + tileset.spacing));
    }

    static int derivedColumns(const TmxTileset& tileset) {
        return tileset.tileWidth > 0 ? tilesAcross(tileset.imageWidth, tileset.tileWidth, tileset) : 0;
    }

    static int derivedCount(const TmxTileset& tileset) {
        int rows = tileset.tileHeight > 0 ? tilesAcross(tileset.imageHeight, tileset.tileHeight, tileset) : 0;
        // Multiplied as long long, because 65536 columns by 65536 rows does not fit an int, then
        // cut to kMaxTiles so that it can be narrowed again.
        return static_cast<int>(
            std::min<long long>(static_cast<long long>(derivedColumns(tileset)) * rows, kMaxTiles));
    }

    bool readLayer(const XMLElement* element, Inherited inherited) {
        Attributes attributes(element, problem_);
        TmxLayer layer;
        layer.name = attributes.text("name");
        layer.width = attributes.integer("width", map_.width, 1, kMaxSide);
        layer.height = attributes.integer("height", map_.height, 1, kMaxSide);
        layer.visible = inherited.visible && attributes.integer("visible", 1, 0, 1) != 0;
        layer.opacity = inherited.opacity * std::clamp(attributes.real("opacity", 1), 0.0f, 1.0f);
        // The order matters: bad attributes stop the layer first, then its size is charged to the
        // budget, and only then is the data decoded into memory.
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
        // Compares with what is left of the budget. One layer of 4096 x 4096 uses it all, so a
        // further layer of even one cell is refused.
        if (cells > kMaxCells - cellsRead_) {
            return fail("layer \"" + layer.name.substr(0, 32) + "\" makes the map too large");
        }
        cellsRead_ += cells;
        return true;
    }

    // Leaves the layer with two lists of equal length, one entry per cell, row by row: plain GIDs
    // and their flip bits.
    bool readLayerData(const XMLElement* data, TmxLayer& layer) {
        if (data == nullptr) {
            return fail("layer \"" + layer.name.substr(0, 32) + "\" has no <data>");
        }
        if (data->FirstChildElement("chunk") != nullptr) {
            return fail("layer \"" + layer.name.substr(0, 32) + "\" is stored in chunks");
        }
        std::optional<std::vector<std::uint32_t>> raw = decodeData(data, layer);
        if (!raw) {
            // The decoder's reason is in problem_ already; the new text is built from it before
            // fail replaces it.
            return fail("layer \"" + layer.name.substr(0, 32) + "\": " + problem_);
        }
        layer.gids = std::move(*raw);
        layer.flipFlags.resize(layer.gids.size());
        for (std::size_t i = 0; i < layer.gids.size(); ++i) {
            // The flags have to be taken before the next line clears them. A raw value of
            // 0x80000005 gives flag 8 and GID 5.
            layer.flipFlags[i] = static_cast<std::uint8_t>(layer.gids[i] >> 28);
            layer.gids[i] &= ~kFlipBits;
        }
        return true;
    }

    // Picks the decoder by encoding; a std::nullopt comes with its reason in problem_, which
    // readLayerData relies on.
    std::optional<std::vector<std::uint32_t>> decodeData(const XMLElement* data, const TmxLayer& layer) {
        Attributes attributes(data, problem_);
        std::string encoding = attributes.text("encoding");
        std::string compression = attributes.text("compression");
        std::size_t cells = static_cast<std::size_t>(layer.width) * static_cast<std::size_t>(layer.height);
        const char* text = data->GetText();
        // A <data> without text becomes an empty payload, which both decoders refuse because a
        // layer has at least one cell.
        std::string_view payload = text != nullptr ? text : "";
        // Without an encoding the cells are <tile> child elements, so the payload is not used.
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
            // Stops at the first surplus element, so the list does not grow past the layer's size.
            if (gids.size() == cells) {
                problem_ = "more <tile> elements than the " + std::to_string(cells) + " cells";
                return std::nullopt;
            }
            gids.push_back(Attributes(tile, problem_).gid("gid"));
        }
        if (!problem_.empty() || gids.size() != cells) {
            // A bad gid attribute keeps its own message; the count is reported only when there is
            // none.
            problem_ = problem_.empty() ? std::to_string(gids.size()) + " <tile> elements for " +
                                              std::to_string(cells) + " cells"
                                        : problem_;
            return std::nullopt;
        }
        return gids;
    }

    bool readObjectGroup(const XMLElement* element) {
        TmxObjectGroup group;
        group.name = Attributes(element, problem_).text("name");
        readProperties(element, group.properties);
        for (const XMLElement* object = element->FirstChildElement("object"); object;
             object = object->NextSiblingElement("object")) {
            group.objects.push_back(readObject(object));
            // readObject returns an object even when an attribute is bad, so the problem has to be
            // tested after each one.
            if (!problem_.empty()) {
                return false;
            }
        }
        map_.objectGroups.push_back(std::move(group));
        return true;
    }

    TmxObject readObject(const XMLElement* element) {
        Attributes attributes(element, problem_);
        TmxObject object;
        object.name = attributes.text("name");
        // Newer editors write the type as "class".
        object.type = attributes.has("type") ? attributes.text("type") : attributes.text("class");
        object.x = attributes.real("x", 0);
        // The file measures y downwards from the top, the engine upwards from the bottom: on a map
        // 320 pixels high, y = 100 becomes 220.
        object.y = static_cast<float>(map_.pixelHeight()) - attributes.real("y", 0);
        object.width = attributes.real("width", 0);
        object.height = attributes.real("height", 0);
        readProperties(element, object.properties);
        return object;
    }

    // A multi-line string property keeps its value as the element's text.
    void readProperties(const XMLElement* owner, TmxProperties& properties) {
        const XMLElement* list = owner->FirstChildElement("properties");
        for (const XMLElement* property = list != nullptr ? list->FirstChildElement("property") : nullptr;
             property; property = property->NextSiblingElement("property")) {
            Attributes attributes(property, problem_);
            const char* text = property->GetText();
            // An empty value attribute still takes precedence over the text; with neither, the
            // value is empty.
            std::string value = attributes.has("value") || text == nullptr ? attributes.text("value") : text;
            if (attributes.has("name")) {
                // emplace leaves an existing entry alone, so the first property of a name stays.
                // Properties without a name are skipped.
                properties.emplace(attributes.text("name"), std::move(value));
            }
        }
    }

    // Held back until the whole map has been read, so that a refused map gives just its one line.
    void note(std::string remark) { notes_.push_back(std::move(remark)); }

    // Replaces any earlier problem, unlike Attributes::complain, and returns false so that callers
    // can write return fail(...).
    bool fail(std::string why) {
        problem_ = std::move(why);
        return false;
    }

    // A reference, so the caller's string has to outlive the reader; parseTmx uses the reader
    // within one expression.
    const std::string& name_;
    TmxMap map_;
    // Cells of all layers accepted so far; reserveCells keeps it from passing kMaxCells.
    long long cellsRead_ = 0;
    // Empty as long as nothing has gone wrong; several methods return problem_.empty() as their
    // result.
    std::string problem_;
    std::vector<std::string> notes_;
};

} // namespace

// The name is used only in log lines; no file is opened here.
std::optional<TmxMap> parseTmx(std::string_view xml, const std::string& nameForLog) {
    return TmxReader(nameForLog).read(xml);
}

std::optional<TmxMap> loadTmx(const std::string& path) {
    std::string problem;
    // A file that cannot be read is logged here, whereas bad content is logged by TmxReader::read,
    // so either failure gives one error line.
    std::optional<std::string> bytes = readWholeFile(path, kMaxFileBytes, problem);
    if (!bytes) {
        Log::error("tiled map " + path + ": " + problem);
        return std::nullopt;
    }
    return parseTmx(*bytes, path);
}

} // namespace engine
