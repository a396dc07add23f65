/*
 * Tests the reading of TMX maps from text or a file. Small helpers assemble a map out of XML
 * fragments and pack cell data as CSV, base64, zlib or gzip, so a test can vary one piece and keep
 * the rest sound. Good maps are checked field by field. Broken ones must give no map and one log
 * line, which is why a log recorder is created before such a parse; it counts the problems
 * reported during its life. The last tests read real map files from the resource and source
 * folders.
 */
#include "engine/tiled/TmxParser.h"

#include "PlatformLogRecorder.h"
#include "PlatformScratchDir.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <zlib.h>

using namespace engine;
using platformtest::PlatformLogRecorder;
using platformtest::PlatformScratchDir;

namespace {

const std::string kMapName = "test_map.tmx";

// A 3 × 2 map of 32-pixel tiles; the last two cells carry flip bits.
const std::vector<std::uint32_t> kStoredGids = {1, 2, 0, 7, 0x80000003u, 0x60000005u};
// The stored values without their top three bits. 0x80000003 leaves 3 and 0x60000005 leaves 5.
const std::vector<std::uint32_t> kGids = {1, 2, 0, 7, 3, 5};
// Bit 31 stands for the horizontal flip, bit 30 for the vertical and bit 29 for the diagonal, so
// the leading 6 of 0x60000005 means vertical and diagonal together.
const std::vector<std::uint8_t> kFlips = {0, 0, 0, 0, TmxFlipHorizontal, TmxFlipVertical | TmxFlipDiagonal};
// The same cells in decimal: 2147483651 is 0x80000003 and 1610612741 is 0x60000005. The first
// overflows a signed 32-bit integer, so a reader has to parse these as unsigned.
const std::string kCsv = "1,2,0,\n7,2147483651,1610612741\n";

std::string littleEndian(const std::vector<std::uint32_t>& gids) {
    std::string bytes;
    for (std::uint32_t gid : gids) {
        // TMX stores binary cells as four bytes, lowest first, and each cast keeps the low eight
        // bits: 0x80000003 becomes 03 00 00 80. Shifting rather than copying memory gives the same
        // bytes on any machine.
        bytes += {static_cast<char>(gid), static_cast<char>(gid >> 8), static_cast<char>(gid >> 16),
                  static_cast<char>(gid >> 24)};
    }
    return bytes;
}

std::string base64(const std::string& bytes) {
    static const char* digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string text;
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        // Three bytes form a 24-bit chunk that is read out as four 6-bit digits. The cast to an
        // unsigned byte matters, because a negative char would otherwise spread its sign bit over
        // the whole chunk.
        std::uint32_t chunk = static_cast<std::uint8_t>(bytes[i]) << 16;
        chunk |= i + 1 < bytes.size() ? static_cast<std::uint8_t>(bytes[i + 1]) << 8 : 0;
        chunk |= i + 2 < bytes.size() ? static_cast<std::uint8_t>(bytes[i + 2]) : 0;
        text += {digits[chunk >> 18 & 63], digits[chunk >> 12 & 63]};
        // Missing bytes at the end count as zero, and '=' takes the place of digits that hold none
        // of the input. Six cells are 24 bytes and need no padding; five cells are 20 bytes, whose
        // last group has two bytes and ends in one '='.
        text += i + 1 < bytes.size() ? digits[chunk >> 6 & 63] : '=';
        text += i + 2 < bytes.size() ? digits[chunk & 63] : '=';
    }
    return text;
}

// windowBits 15 writes a zlib stream, 15 + 16 a gzip one.
std::string deflated(const std::string& bytes, int windowBits) {
    z_stream stream{};
    deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY);
    // deflateBound gives the most that the configured stream can produce, so the single deflate
    // call with Z_FINISH below has room to finish. It needs the initialised stream, so it comes
    // after deflateInit2.
    std::string out(deflateBound(&stream, bytes.size()) + 32, '\0');
    // zlib declares its input pointer as non-const but does not write through it, so casting the
    // const away leaves the input unchanged.
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream.avail_in = static_cast<uInt>(bytes.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    deflate(&stream, Z_FINISH);
    // The buffer was sized for the worst case; the bytes beyond total_out are filler that would
    // look like junk after the stream.
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

std::string zlibBase64(const std::vector<std::uint32_t>& gids) {
    return base64(deflated(littleEndian(gids), 15));
}

std::string data(const std::string& attributes, const std::string& content) {
    return "<data " + attributes + ">" + content + "</data>";
}

// The layer states no width or height unless the attributes passed in do, so it takes the map's 3
// × 2 cells.
std::string csvLayer(const std::string& csv, const std::string& attributes = "name=\"ground\"") {
    return "<layer " + attributes + ">" + data("encoding=\"csv\"", csv) + "</layer>";
}

const std::string kMapAttributes =
    "orientation=\"orthogonal\" width=\"3\" height=\"2\" tilewidth=\"32\" tileheight=\"32\"";

// A caller's attributes replace the whole default set rather than adding to it, so a test that
// wants only one of them wrong has to write out the others too.
std::string tmx(const std::string& contents, const std::string& mapAttributes = kMapAttributes) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<map version=\"1.10\" "
           "renderorder=\"right-down\" " +
           mapAttributes + ">\n" + contents + "\n</map>";
}

// Eight tiles from GID 1 cover GIDs 1 to 8, so a second tileset in these tests starts at 9.
std::string tileset() {
    return "<tileset firstgid=\"1\" name=\"walls\" tilewidth=\"32\" tileheight=\"32\" tilecount=\"8\" "
           "columns=\"4\"><image source=\"walls.png\" width=\"128\" height=\"64\"/></tileset>";
}

std::string objectGroup(const std::string& objects) {
    return "<objectgroup name=\"objects\">" + objects + "</objectgroup>";
}

} // namespace

TEST(TmxParser, ReadsTheMapItsTilesetsAndProperties) {
    const std::string contents =
        "<properties><property name=\"mood\" value=\"calm\"/></properties>"
        // Listed out of order, and with columns and count left for the reader to work out from the image.
        "<tileset firstgid=\"9\" name=\"decor\" tilewidth=\"32\" tileheight=\"32\" spacing=\"2\" "
        "margin=\"1\">"
        "<image source=\"decor.png\" width=\"100\" height=\"66\"/></tileset>" +
        tileset() + csvLayer(kCsv, "name=\"background\" visible=\"0\" opacity=\"0.5\"");
    PlatformLogRecorder log;
    std::optional<TmxMap> map = parseTmx(tmx(contents), kMapName);
    ASSERT_TRUE(map);
    EXPECT_TRUE(log.problems().empty());
    EXPECT_EQ(map->orientation, "orthogonal");
    EXPECT_EQ(map->width, 3);
    EXPECT_EQ(map->height, 2);
    EXPECT_EQ(map->pixelWidth(), 96);
    EXPECT_EQ(map->pixelHeight(), 64);
    EXPECT_EQ(map->properties.at("mood"), "calm");

    ASSERT_EQ(map->tilesets.size(), 2u);
    // The file lists "decor" before "walls", so finding "walls" first shows that the tilesets are
    // put in order of their first GID.
    const TmxTileset& walls = map->tilesets[0];
    EXPECT_EQ(walls.name, "walls");
    EXPECT_EQ(walls.imageSource, "walls.png");
    EXPECT_EQ(walls.imageWidth, 128);
    EXPECT_EQ(walls.columns, 4);
    EXPECT_EQ(walls.tileCount, 8);
    const TmxTileset& decor = map->tilesets[1];
    EXPECT_EQ(decor.firstGid, 9);
    EXPECT_EQ(decor.spacing, 2);
    EXPECT_EQ(decor.margin, 1);
    EXPECT_EQ(decor.columns, 2); // tiles at x = 1 and 35; a third would end at 101
    // Only one row fits: a second would start at y = 35 and end at 67, past the picture's height
    // of 66. Two columns and one row make 2 tiles.
    EXPECT_EQ(decor.tileCount, 2);
    // GID 0 means an empty cell and belongs to no tileset. GIDs 8 and 9 test both sides of the
    // border between the two.
    EXPECT_EQ(map->tilesetFor(0), nullptr);
    EXPECT_EQ(map->tilesetFor(8), &walls);
    EXPECT_EQ(map->tilesetFor(9), &decor);

    const TmxLayer* layer = map->layer("background");
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(map->layer("foreground"), nullptr);
    EXPECT_EQ(layer->width, 3);
    EXPECT_FALSE(layer->visible);
    EXPECT_FLOAT_EQ(layer->opacity, 0.5f);
}

TEST(TmxParser, EveryEncodingGivesTheSameCellsWithFlipsMaskedOff) {
    std::string xmlTiles;
    for (std::uint32_t gid : kStoredGids) {
        // In the XML form an empty cell is a tile element without a gid attribute, so the zero
        // cell also tests the default.
        xmlTiles += gid == 0 ? "<tile/>" : "<tile gid=\"" + std::to_string(gid) + "\"/>";
    }
    const std::string bytes = littleEndian(kStoredGids);
    // The five cases hold the same six stored values, so one set of expectations serves them all.
    // The plain base64 case is wrapped in line breaks and spaces, as an indented file would have
    // it, and these must not count as data.
    const struct {
        const char* label;
        std::string data;
    } cases[] = {
        {"csv", data("encoding=\"csv\"", kCsv)},
        {"xml", data("", xmlTiles)},
        {"base64", data("encoding=\"base64\"", "\n   " + base64(bytes) + "\n  ")},
        {"base64 zlib", data("encoding=\"base64\" compression=\"zlib\"", base64(deflated(bytes, 15)))},
        {"base64 gzip", data("encoding=\"base64\" compression=\"gzip\"", base64(deflated(bytes, 15 + 16)))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        std::optional<TmxMap> map =
            parseTmx(tmx(tileset() + "<layer name=\"l\">" + c.data + "</layer>"), kMapName);
        ASSERT_TRUE(map);
        const TmxLayer& layer = map->layers.at(0);
        EXPECT_EQ(layer.gids, kGids);
        EXPECT_EQ(layer.flipFlags, kFlips);
        // Rows count from the top, as in the file.
        EXPECT_EQ(layer.gidAt(0, 0), 1u);
        EXPECT_EQ(layer.gidAt(2, 0), 0u);
        // Cells are stored row by row, so column 0 of row 1 is index 1 × 3 + 0 = 3, where the
        // value is 7.
        EXPECT_EQ(layer.gidAt(0, 1), 7u);
        EXPECT_EQ(layer.gidAt(1, 1), 3u);
    }
}

TEST(TmxParser, CellsOutsideTheLayerAreEmpty) {
    // No cell is empty here, so a 0 below can only come from the range check and not from the
    // data.
    std::optional<TmxMap> map = parseTmx(tmx(tileset() + csvLayer("1,1,1,1,1,1")), kMapName);
    ASSERT_TRUE(map);
    const TmxLayer& layer = map->layers.at(0);
    // Both coordinates have to be checked before they are combined. Column 3 of row 0 would
    // otherwise give index 3, a real cell of the next row, and 2^30 × 3 + 2^30 is 2^32, which
    // wraps to index 0 in 32 bits.
    for (auto [col, row] : {std::pair{-1, 0}, {0, -1}, {3, 0}, {0, 2}, {1 << 30, 1 << 30}}) {
        EXPECT_EQ(layer.gidAt(col, row), 0u) << col << "," << row;
    }
}

TEST(TmxParser, ObjectsMeasureYUpFromTheMapsBottomEdge) {
    // The objects cover a property called "x" beside the object's own x, a property whose value is
    // element text across two lines, a name used twice, and a kind given once as type and once as
    // class.
    const std::string objects = objectGroup(
        "<object id=\"1\" name=\"origin\" x=\"48\" y=\"16\">"
        "<properties><property name=\"x\" value=\"48\"/><property name=\"y\" type=\"float\" value=\"48\"/>"
        "<property name=\"note\">two\nlines</property></properties></object>"
        "<object id=\"2\" name=\"door\" type=\"exit\" x=\"0.5\" y=\"0\" width=\"32\" height=\"16\"/>"
        "<object id=\"3\" name=\"door\" class=\"second\" x=\"64\" y=\"64\"/>");
    std::optional<TmxMap> map = parseTmx(tmx(tileset() + csvLayer(kCsv) + objects), kMapName);
    ASSERT_TRUE(map);
    const TmxObjectGroup* group = map->objectGroup("objects");
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(map->objectGroup("other"), nullptr);
    ASSERT_EQ(group->objects.size(), 3u);

    const TmxObject* origin = group->find("origin");
    ASSERT_NE(origin, nullptr);
    EXPECT_FLOAT_EQ(origin->x, 48);
    EXPECT_FLOAT_EQ(origin->y, 48); // 64 − 16
    EXPECT_EQ(origin->properties.at("x"), "48");
    EXPECT_EQ(origin->properties.at("y"), "48");
    EXPECT_EQ(origin->properties.at("note"), "two\nlines");

    const TmxObject* door = group->find("door");
    // Two objects are called "door"; find answers with the first in file order.
    EXPECT_EQ(door, &group->objects[1]);
    EXPECT_EQ(door->type, "exit");
    EXPECT_FLOAT_EQ(door->x, 0.5f);
    // The object's y of 0 is the map's top edge, so it becomes the full height, 2 × 32 = 64. The
    // third object, at y = 64 in the file, ends up at 0.
    EXPECT_FLOAT_EQ(door->y, 64);
    EXPECT_FLOAT_EQ(door->width, 32);
    EXPECT_FLOAT_EQ(door->height, 16);
    EXPECT_EQ(group->objects[2].type, "second");
    EXPECT_FLOAT_EQ(group->objects[2].y, 0);
    EXPECT_EQ(group->find("nobody"), nullptr);
}

TEST(TmxParser, GroupsAreFlattenedAndPassOnVisibility) {
    const std::string contents = tileset() + csvLayer(kCsv, "name=\"top\"") +
                                 "<group name=\"g\" opacity=\"0.5\"><group name=\"hidden\" visible=\"0\">" +
                                 csvLayer(kCsv, "name=\"deep\" opacity=\"0.5\"") + objectGroup("") +
                                 "</group></group>";
    std::optional<TmxMap> map = parseTmx(tmx(contents), kMapName);
    ASSERT_TRUE(map);
    ASSERT_EQ(map->layers.size(), 2u);
    EXPECT_TRUE(map->layers[0].visible);
    // The layer itself does not say it is hidden; that comes from the group around it. Its opacity
    // is multiplied by that of the outer group: 0.5 × 0.5 = 0.25.
    const TmxLayer* deep = map->layer("deep");
    ASSERT_NE(deep, nullptr);
    EXPECT_FALSE(deep->visible);
    EXPECT_FLOAT_EQ(deep->opacity, 0.25f);
    // An object group nested in groups is also found by name, straight from the map.
    EXPECT_NE(map->objectGroup("objects"), nullptr);
}

TEST(TmxParser, ExternalTilesetIsListedWithoutAnImageAndReported) {
    PlatformLogRecorder log;
    std::optional<TmxMap> map =
        parseTmx(tmx(tileset() + "<tileset firstgid=\"9\" source=\"more.tsx\"/>" + csvLayer(kCsv)), kMapName);
    ASSERT_TRUE(map);
    ASSERT_EQ(map->tilesets.size(), 2u);
    EXPECT_EQ(map->tilesets[1].firstGid, 9);
    EXPECT_TRUE(map->tilesets[1].imageSource.empty());
    // This tileset has no tile count to limit it, so GIDs from 9 upwards are answered with it. The
    // map is still usable, which is why the unread tileset gives a log line and not a refusal.
    EXPECT_EQ(map->tilesetFor(12), &map->tilesets[1]);
    ASSERT_EQ(log.problems().size(), 1u);
    EXPECT_NE(log.problems()[0].find("more.tsx"), std::string::npos);
}

TEST(TmxParser, BrokenMapGivesNothingAndOneLineNamingIt) {
    const std::string ok = tileset();
    const std::string layerOf = "<layer name=\"l\">";
    // Six empty cells make 24 bytes, exactly the size of the default 3 × 2 layer, so cases built
    // on them fail for the packing and not for the length.
    const std::string sixZeros = littleEndian({0, 0, 0, 0, 0, 0});
    const std::string zlibSix = deflated(sixZeros, 15);
    std::string gzipSix = deflated(sixZeros, 15 + 16);
    // A gzip stream ends with four bytes of checksum and four of length, so the sixth byte from
    // the end lies in the checksum.
    gzipSix[gzipSix.size() - 6] ^= 0x55; // damages the checksum
    std::string deepGroups;
    for (int i = 0; i < 20; ++i) {
        // Each round wraps what is there already, giving groups twenty deep. The XML is well
        // formed, so it is the nesting that has to be refused.
        deepGroups = "<group>" + deepGroups + "</group>";
    }
    // The numbers sit on the edges of what can be held. A 65536 × 65536 layer has 2^32 cells,
    // which wraps to 0 in 32 bits, and a GID of 4294967296 is one more than an unsigned 32-bit
    // value can carry. Cell lists come one short and one over the six needed. One more base64
    // digit after 32 makes 33, which is not a multiple of four.
    const std::string broken[] = {
        "",
        "just words",
        "<map width=\"3\" height=\"2\" tilewidth=\"32\" tileheight=\"32\">",
        "<tileset/>",
        tmx(ok + csvLayer(kCsv)) + "<map/>",
        tmx(ok + csvLayer(kCsv),
            "orientation=\"isometric\" width=\"3\" height=\"2\" tilewidth=\"32\" tileheight=\"32\""),
        tmx(ok, "width=\"3\" height=\"2\" tilewidth=\"32\" tileheight=\"32\" infinite=\"1\""),
        tmx(ok, "width=\"0\" height=\"2\" tilewidth=\"32\" tileheight=\"32\""),
        tmx(ok, "width=\"three\" height=\"2\" tilewidth=\"32\" tileheight=\"32\""),
        tmx(ok, "width=\"3.5\" height=\"2\" tilewidth=\"32\" tileheight=\"32\""),
        tmx(ok, "width=\"99999999999\" height=\"2\" tilewidth=\"32\" tileheight=\"32\""),
        tmx(ok, "height=\"2\" tilewidth=\"32\" tileheight=\"32\""),
        tmx(ok, "width=\"3\" height=\"2\" tilewidth=\"-32\" tileheight=\"32\""),
        tmx(ok, "width=\"3\" height=\"2\" tilewidth=\"100000\" tileheight=\"32\""),
        tmx(ok, "width=\"5000\" height=\"5000\" tilewidth=\"32\" tileheight=\"32\""),
        tmx(ok + csvLayer("0", "name=\"huge\" width=\"65536\" height=\"65536\"")),
        tmx("<tileset firstgid=\"0\" name=\"t\" tilewidth=\"32\" tileheight=\"32\"/>" + csvLayer(kCsv)),
        tmx("<tileset firstgid=\"1\" name=\"t\" tilewidth=\"0\" tileheight=\"32\"/>" + csvLayer(kCsv)),
        tmx(ok + layerOf + "</layer>"),
        tmx(ok + layerOf + data("", "<chunk x=\"0\" y=\"0\" width=\"3\" height=\"2\"/>") + "</layer>"),
        tmx(ok + csvLayer("1,2,0,7,3")),
        tmx(ok + csvLayer("1,2,0,7,3,5,6")),
        tmx(ok + csvLayer("1,2,,7,3,5")),
        tmx(ok + csvLayer("1,2,0,7,3,-5")),
        tmx(ok + csvLayer("1,2,0,7,3,4294967296")),
        tmx(ok + csvLayer("1,2,0,7,3,five")),
        tmx(ok + csvLayer("")),
        tmx(ok + layerOf + data("", "<tile/><tile/><tile/><tile/><tile/>") + "</layer>"),
        tmx(ok + layerOf + data("", "<tile/><tile/><tile/><tile/><tile/><tile/><tile/>") + "</layer>"),
        tmx(ok + layerOf + data("", "<tile/><tile/><tile/><tile/><tile/><tile gid=\"x\"/>") + "</layer>"),
        tmx(ok + layerOf + data("encoding=\"base64\"", base64(littleEndian({1, 2, 3, 4, 5}))) + "</layer>"),
        tmx(ok + layerOf + data("encoding=\"base64\"", "AAAA@AAA") + "</layer>"),
        tmx(ok + layerOf + data("encoding=\"base64\"", base64(sixZeros) + "A") + "</layer>"),
        tmx(ok + layerOf + data("encoding=\"base64\" compression=\"zlib\"", zlibBase64({1, 2, 3, 4, 5})) +
            "</layer>"),
        tmx(ok + layerOf +
            data("encoding=\"base64\" compression=\"zlib\"", zlibBase64({1, 2, 3, 4, 5, 6, 7})) + "</layer>"),
        tmx(ok + layerOf +
            data("encoding=\"base64\" compression=\"zlib\"", base64(zlibSix.substr(0, zlibSix.size() / 2))) +
            "</layer>"),
        tmx(ok + layerOf + data("encoding=\"base64\" compression=\"zlib\"", base64(sixZeros)) + "</layer>"),
        tmx(ok + layerOf + data("encoding=\"base64\" compression=\"gzip\"", base64(gzipSix)) + "</layer>"),
        tmx(ok + layerOf + data("encoding=\"base64\" compression=\"zstd\"", base64(zlibSix)) + "</layer>"),
        tmx(ok + layerOf + data("encoding=\"hex\"", "00") + "</layer>"),
        tmx(ok + csvLayer(kCsv, "name=\"l\" visible=\"maybe\"")),
        tmx(ok + csvLayer(kCsv) + objectGroup("<object name=\"o\" x=\"nan\" y=\"0\"/>")),
        tmx(ok + csvLayer(kCsv) + objectGroup("<object name=\"o\" x=\"0\" y=\"1e30\"/>")),
        tmx(ok + csvLayer(kCsv) + deepGroups),
    };
    // The recorder lives for one round, so the count of one belongs to this map alone. The trace
    // prints the XML when a check fails, as the cases have no labels.
    for (const std::string& xml : broken) {
        SCOPED_TRACE(xml);
        PlatformLogRecorder log;
        EXPECT_FALSE(parseTmx(xml, kMapName));
        ASSERT_EQ(log.problems().size(), 1u);
        EXPECT_NE(log.problems()[0].find(kMapName), std::string::npos) << log.problems()[0];
    }
}

// A few bytes that would inflate far past the layer must be refused without being expanded.
TEST(TmxParser, CompressedDataLongerThanTheLayerIsRefused) {
    // Eight mebibytes of zeros shrink to a short stream, while the layer needs only 6 × 4 = 24
    // bytes. Finding "longer" in the message shows that the length was the reason for the refusal.
    const std::string bomb = base64(deflated(std::string(8u << 20, '\0'), 15));
    PlatformLogRecorder log;
    EXPECT_FALSE(parseTmx(tmx(tileset() + "<layer name=\"l\">" +
                              data("encoding=\"base64\" compression=\"zlib\"", bomb) + "</layer>"),
                          kMapName));
    ASSERT_EQ(log.problems().size(), 1u);
    EXPECT_NE(log.problems()[0].find("longer"), std::string::npos) << log.problems()[0];
}

TEST(TmxParser, EveryCutShortCopyOfAGoodMapIsRefused) {
    const std::string xml =
        tmx(tileset() + csvLayer(kCsv) + objectGroup("<object name=\"origin\" x=\"1\" y=\"2\"/>"));
    // The whole text must be accepted first; otherwise the refusals below would prove nothing
    // about the cuts.
    ASSERT_TRUE(parseTmx(xml, kMapName));
    PlatformLogRecorder log;
    // The lengths run from an empty text to one that lacks only the final '>', since the map ends
    // there without a line break. The recorder is shared by the rounds and so is cleared before
    // each.
    for (std::size_t length = 0; length < xml.size(); ++length) {
        log.clear();
        ASSERT_FALSE(parseTmx(std::string_view(xml).substr(0, length), kMapName)) << length;
        ASSERT_EQ(log.problems().size(), 1u) << length;
    }
}

// Every damaged stream says what is wrong with it: a stream cut off just before its checksum fills the
// layer exactly and is still cut short, not longer than the layer.
TEST(TmxParser, BrokenCompressedStreamsAreReportedByTheirCause) {
    const std::string bytes = littleEndian(kStoredGids);
    const std::string zlib = deflated(bytes, 15);
    std::string badHeader = zlib;
    // The two header bytes, read as one 16-bit number, must be a multiple of 31 in a zlib stream;
    // flipping a single bit breaks that.
    badHeader[1] ^= 0x01;
    std::string badChecksum = zlib;
    // A zlib stream ends with a four-byte checksum, so changing the last byte leaves the cells
    // intact and only the check fails.
    badChecksum.back() ^= 0x55;
    // Cutting four bytes removes exactly the checksum: all 24 bytes of cells can still be
    // unpacked, so a full layer alone does not prove that the stream is complete. The last two
    // cases are sound streams of 20 and 28 bytes, wrong only in their length.
    const struct {
        const char* label;
        std::string packed;
        const char* cause;
    } cases[] = {
        {"checksum cut off", zlib.substr(0, zlib.size() - 4), "cut short"},
        {"half the stream", zlib.substr(0, zlib.size() / 2), "cut short"},
        {"header damaged", badHeader, "incorrect header check"},
        {"checksum damaged", badChecksum, "incorrect data check"},
        {"not compressed at all", bytes, "damaged"},
        {"one cell too few", deflated(littleEndian({1, 2, 3, 4, 5}), 15), "shorter than the layer"},
        {"one cell too many", deflated(littleEndian({1, 2, 3, 4, 5, 6, 7}), 15), "longer than the layer"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        PlatformLogRecorder log;
        EXPECT_FALSE(
            parseTmx(tmx(tileset() + "<layer name=\"l\">" +
                         data("encoding=\"base64\" compression=\"zlib\"", base64(c.packed)) + "</layer>"),
                     kMapName));
        ASSERT_EQ(log.problems().size(), 1u);
        EXPECT_NE(log.problems()[0].find(c.cause), std::string::npos) << log.problems()[0];
    }
}

// A layer as large as a map may be, whose few bytes hold only a little: refused as shorter than the layer.
TEST(TmxParser, AShortStreamForAHugeLayerIsRefusedAsShorter) {
    // The layer would need 4096 × 4096 × 4 bytes, or 64 MiB, while the stream unpacks to 4000
    // bytes, enough for 1000 cells.
    PlatformLogRecorder log;
    EXPECT_FALSE(parseTmx(tmx(tileset() + "<layer name=\"l\" width=\"4096\" height=\"4096\">" +
                                  data("encoding=\"base64\" compression=\"gzip\"",
                                       base64(deflated(std::string(4000, '\0'), 15 + 16))) +
                                  "</layer>",
                              "orientation=\"orthogonal\" width=\"4096\" height=\"4096\" tilewidth=\"32\" "
                              "tileheight=\"32\""),
                          kMapName));
    ASSERT_EQ(log.problems().size(), 1u);
    EXPECT_NE(log.problems()[0].find("shorter"), std::string::npos) << log.problems()[0];
}

TEST(TmxParser, TooManyObjectsAreRefusedWithOneLine) {
    std::string objects;
    // The loop includes its upper bound, so it adds 65537 objects, one more than the limit.
    for (int i = 0; i <= 1 << 16; ++i) {
        objects += "<object/>";
    }
    PlatformLogRecorder log;
    EXPECT_FALSE(parseTmx(tmx(tileset() + csvLayer(kCsv) + objectGroup(objects)), kMapName));
    ASSERT_EQ(log.problems().size(), 1u);
    EXPECT_NE(log.problems()[0].find("more than 65536 objects"), std::string::npos) << log.problems()[0];
    // Taking one tag off the end leaves exactly 65536 objects, which must be accepted. The pair of
    // parses fixes the limit to the object.
    objects.resize(objects.size() - std::string("<object/>").size());
    EXPECT_TRUE(parseTmx(tmx(tileset() + csvLayer(kCsv) + objectGroup(objects)), kMapName));
}

// Tiled takes the margin off a picture once when it counts the tiles of a tileset that does not say.
TEST(TmxParser, TilesetWithoutColumnsCountsItsTilesAsTiledDoes) {
    // A tileset holds (size - margin + spacing) / (tile + spacing) tiles along an axis. The second
    // case gives (70 - 2 + 1) / 17 = 4 columns and (35 - 2 + 1) / 17 = 2 rows, so 8 tiles. In the
    // last, the margin exceeds the picture: -36 / 16 is -2 on both axes, and without a floor at
    // zero the product would be 4 tiles.
    const struct {
        const char* attributes;
        int columns;
        int count;
    } cases[] = {
        {"margin=\"2\"><image source=\"a.png\" width=\"82\" height=\"18\"/>", 5, 5},
        {"margin=\"2\" spacing=\"1\"><image source=\"a.png\" width=\"70\" height=\"35\"/>", 4, 8},
        {"><image source=\"a.png\" width=\"64\" height=\"15\"/>", 4, 0},
        {"margin=\"100\"><image source=\"a.png\" width=\"64\" height=\"64\"/>", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.attributes);
        std::optional<TmxMap> map =
            parseTmx(tmx("<tileset firstgid=\"1\" name=\"t\" tilewidth=\"16\" tileheight=\"16\" " +
                         std::string(c.attributes) + "</tileset>" + csvLayer(kCsv)),
                     kMapName);
        ASSERT_TRUE(map);
        EXPECT_EQ(map->tilesets.at(0).columns, c.columns);
        EXPECT_EQ(map->tilesets.at(0).tileCount, c.count);
    }
}

TEST(TmxParser, MissingFileGivesNothingAndOneLineNamingIt) {
    PlatformScratchDir dir;
    PlatformLogRecorder log;
    // Nothing has been written to the scratch folder, so the path is certain not to exist.
    EXPECT_FALSE(loadTmx(dir.file("nowhere.tmx")));
    ASSERT_EQ(log.problems().size(), 1u);
    EXPECT_NE(log.problems()[0].find("nowhere.tmx"), std::string::npos);
}

// What the labyrinth level reads from its map: a 25 × 18 grid of 32-pixel cells and a start point inside it.
TEST(TmxParser, LabyrinthMapHasWhatTheLevelReads) {
    const std::string path = std::string(WOBBLIX_RESOURCE_DIR) + "/labyrinthMap.tmx";
    // The map is a product of the build, so a tree without it skips this test instead of failing.
    if (!std::filesystem::exists(path)) {
        GTEST_SKIP() << path << " not built yet";
    }
    PlatformLogRecorder log;
    std::optional<TmxMap> map = loadTmx(path);
    ASSERT_TRUE(map);
    EXPECT_TRUE(log.problems().empty());
    EXPECT_EQ(map->tileWidth, 32);
    EXPECT_EQ(map->tileHeight, 32);
    const TmxLayer* background = map->layer("background");
    ASSERT_NE(background, nullptr);
    EXPECT_EQ(background->width, 25);
    EXPECT_EQ(background->height, 18);
    const TmxObjectGroup* objects = map->objectGroup("objects");
    ASSERT_NE(objects, nullptr);
    const TmxObject* origin = objects->find("origin");
    ASSERT_NE(origin, nullptr);
    // The bounds are the size of the grid in pixels: 25 × 32 = 800 across and 18 × 32 = 576 up.
    // They are strict, so a start point on the edge fails too.
    EXPECT_GT(origin->x, 0);
    EXPECT_LT(origin->x, 800);
    EXPECT_GT(origin->y, 0);
    EXPECT_LT(origin->y, 576);
    for (const TmxTileset& tileset : map->tilesets) {
        // Picture names are relative to the folder of the map file, not to the working directory.
        EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(path).parent_path() / tileset.imageSource))
            << tileset.imageSource;
    }
}

// The fuzzer starts from these, so they must be maps the reader takes whole; each encodes the same cells.
TEST(TmxParser, FuzzSeedsAreGoodMapsWithTheSameCells) {
    std::optional<std::vector<std::uint32_t>> firstGids;
    int seeds = 0;
    for (const auto& file : std::filesystem::directory_iterator(WOBBLIX_SOURCE_DIR "/fuzz/seeds/tmx")) {
        SCOPED_TRACE(file.path().string());
        PlatformLogRecorder log;
        std::optional<TmxMap> map = loadTmx(file.path().string());
        ASSERT_TRUE(map);
        EXPECT_TRUE(log.problems().empty());
        ASSERT_NE(map->layer("background"), nullptr);
        const std::vector<std::uint32_t>& gids = map->layer("background")->gids;
        // The first seed has nothing to be compared with, so value_or sets it against itself.
        // Later ones are compared with the seed before, which works in whatever order the
        // directory is listed.
        EXPECT_EQ(gids, firstGids.value_or(gids));
        // This copies the cells, which is needed because gids refers into a map that is gone at
        // the end of the round.
        firstGids = gids;
        ++seeds;
    }
    // Without a minimum, an empty seed folder would pass with nothing checked.
    EXPECT_GE(seeds, 5);
}
