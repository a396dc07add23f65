/*
 * Tests a tile map from its file to the pixels on a surface. The fixture writes a small map and a
 * tileset picture whose margins are magenta, and starts a scene; tests then create the map and
 * either query its layers, sizes and objects or draw it offscreen and probe colours. Drawing goes
 * through the Director singleton, which must hold a renderer and a current scene while a frame is
 * drawn and must let go of the renderer before it is destroyed. Map files count rows from the top,
 * while positions in the scene have y pointing up.
 */
#include "engine/tiled/TiledMap.h"

#include "PlatformLogRecorder.h"
#include "RenderFixtures.h"
#include "engine/scene/Scene.h"
#include "engine/tiled/TiledLayer.h"

#include <filesystem>
#include <gtest/gtest.h>

using namespace engine;
using namespace rendertest;
using platformtest::PlatformLogRecorder;

namespace {

constexpr Color4 Magenta{255, 0, 255, 255};

// A 2 × 2 tileset of 16-pixel tiles with a 1-pixel margin and 2-pixel spacing, both magenta: red, green,
// blue, and a tile whose left half is yellow and right half white.
Color4 tilesetPixel(int x, int y) {
    // Along either axis the pixels run: margin 0, first tile 1 to 16, spacing 17 and 18, second
    // tile 19 to 34, margin 35. That makes the 36 pixels the map gives as the picture's width and
    // height.
    auto inTile = [](int p) { return (p >= 1 && p < 17) || (p >= 19 && p < 35); };
    if (!inTile(x) || !inTile(y)) {
        return Magenta;
    }
    bool right = x >= 19;
    bool bottom = y >= 19;
    if (!bottom) {
        return right ? Green : Red;
    }
    if (!right) {
        return Blue;
    }
    // The fourth tile starts at x = 19, so its eight left columns end at 26. Its halves differ so
    // that a mirrored tile can be told from a plain one.
    return x < 27 ? Yellow : White;
}

// 4 × 3 cells. "decor" puts blue over the red top-left cell and a mirrored half-and-half tile (GID 4 with
// the horizontal flip bit) in the empty cell below it.
const char* const kMap = R"(<?xml version="1.0" encoding="UTF-8"?>
<map version="1.10" orientation="orthogonal" renderorder="right-down" width="4" height="3"
     tilewidth="16" tileheight="16" infinite="0">
 <properties><property name="title" value="fixture"/></properties>
 <tileset firstgid="1" name="tiles" tilewidth="16" tileheight="16" spacing="2" margin="1" tilecount="4"
          columns="2">
  <image source="tiles.png" width="36" height="36"/>
 </tileset>
 <layer id="1" name="background" width="4" height="3">
  <data encoding="csv">
1,2,0,4,
0,3,3,0,
2,0,1,1
</data>
 </layer>
 <layer id="2" name="decor" width="4" height="3">
  <data encoding="csv">
3,0,0,0,
2147483652,0,0,0,
0,0,0,0
</data>
 </layer>
 <objectgroup id="3" name="objects">
  <object id="1" name="origin" x="40" y="8">
   <properties><property name="speed" value="3"/></properties>
  </object>
 </objectgroup>
</map>
)";

// The tileset names its picture as plain "tiles.png", and the fixture puts that picture in maps/
// beside this file.
const std::string kMapFile = "maps/level.tmx";

// A strip of five 16-pixel tiles behind a 2-pixel margin on its left and top only, as Tiled cuts a
// picture: red, green, blue, yellow, white. The tileset says neither its columns nor its count.
Color4 stripPixel(int x, int y) {
    const Color4 tiles[] = {Red, Green, Blue, Yellow, White};
    // The last column is x = 81, and (81 - 2) / 16 = 4, so the index stays inside the five colours
    // for a picture 82 pixels wide. A wider picture would read past the array.
    return x < 2 || y < 2 ? Magenta : tiles[(x - 2) / 16];
}

// 3 × 2 cells: the strip's fifth tile at the top left, and a layer in two groups that move it by
// (16 + 4, 8 + 8) pixels, right and down.
const char* const kShiftedMap = R"(<?xml version="1.0" encoding="UTF-8"?>
<map version="1.10" orientation="orthogonal" renderorder="right-down" width="3" height="2"
     tilewidth="16" tileheight="16" infinite="0">
 <tileset firstgid="1" name="strip" tilewidth="16" tileheight="16" margin="2">
  <image source="strip.png" width="82" height="18"/>
 </tileset>
 <layer id="1" name="still" width="3" height="2">
  <data encoding="csv">5,0,0,0,0,0</data>
 </layer>
 <group id="2" name="outer" offsetx="16" offsety="8">
  <group id="3" name="inner" offsety="8">
   <layer id="4" name="moved" width="3" height="2" offsetx="4">
    <data encoding="csv">0,0,0,0,0,2</data>
   </layer>
  </group>
 </group>
</map>
)";

class TiledMapTest : public RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        std::filesystem::create_directories(resource("maps"));
        writeText(resource(kMapFile), kMap);
        // A fatal failure here keeps the test body from running, so the tests can count on the
        // tileset picture being there.
        ASSERT_TRUE(writePng(resource("maps/tiles.png"), 36, 36, tilesetPixel));
        // drawMapAt adds the map to the current scene, so one has to be running before any test
        // draws.
        Director::get()->startWith(Scene::create());
    }

    Picture drawMapAt(TiledMap* map, Point position) {
        std::unique_ptr<SdlRenderer> renderer = SdlRenderer::createOffscreen(SurfaceWidth, SurfaceHeight);
        // The fatal ASSERT macros return without a value and so cannot be used in a function that
        // returns a Picture; this failure is recorded and the function goes on.
        EXPECT_NE(renderer, nullptr);
        Director::get()->setRenderer(renderer.get());
        map->setPosition(position);
        Director::get()->currentScene()->addChild(map);
        Director::get()->drawFrame(1.0f / 60);
        // The pixels are taken after the frame is drawn and while the renderer still exists.
        // Callers probe the picture when the renderer is already gone.
        Picture picture(*renderer);
        // The Director was given a bare pointer, and the renderer is destroyed when this function
        // returns, so the pointer is cleared first.
        Director::get()->setRenderer(nullptr);
        return picture;
    }
};

TEST_F(TiledMapTest, LayersAnswerTheGidOfEachCellCountingRowsFromTheTop) {
    TiledMap* map = TiledMap::create(kMapFile);
    ASSERT_NE(map, nullptr);
    TiledLayer* background = map->layerNamed("background");
    TiledLayer* decor = map->layerNamed("decor");
    ASSERT_NE(background, nullptr);
    ASSERT_NE(decor, nullptr);
    struct Case {
        TiledLayer* layer;
        int col;
        int row;
        std::uint32_t gid;
    };
    // The cases with column 4, row -1 and column 1000000 lie outside the 4 × 3 cells and answer 0,
    // the same as an empty cell. The decor cell (0, 1) is stored as 2147483652, which is 2^31 + 4,
    // and answers 4 because the flip bit is not part of the GID.
    const Case cases[] = {
        {background, 0, 0, 1}, {background, 3, 0, 4}, {background, 2, 0, 0},  {background, 1, 1, 3},
        {background, 0, 2, 2}, {background, 3, 2, 1}, {background, 4, 0, 0},  {background, 0, -1, 0},
        {decor, 0, 0, 3},      {decor, 0, 1, 4},      {decor, 1000000, 2, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.layer->tileGidAt(c.col, c.row), c.gid)
            << c.layer->layerName() << " (" << c.col << "," << c.row << ")";
    }
    EXPECT_EQ(map->layerNamed("walls"), nullptr);
}

TEST_F(TiledMapTest, MapAndLayersAreSizedInPointsAndAnchoredAtTheirCorner) {
    TiledMap* map = TiledMap::create(kMapFile);
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->getContentSize(), Size(64, 48));
    EXPECT_EQ(map->getAnchorPoint(), Point(0, 0));
    EXPECT_EQ(map->mapSize(), Size(4, 3));
    EXPECT_EQ(map->tileSize(), Size(16, 16));
    EXPECT_EQ(map->propertyNamed("title"), "fixture");
    EXPECT_EQ(map->propertyNamed("none"), "");
    TiledLayer* background = map->layerNamed("background");
    ASSERT_NE(background, nullptr);
    EXPECT_EQ(background->getContentSize(), Size(64, 48));
    EXPECT_EQ(background->layerSize(), Size(4, 3));
    // A cell's position is its bottom-left corner with y up: row 0 of three rows stands at (3 - 1
    // - 0) × 16 = 32, and the last row at 0.
    EXPECT_EQ(background->positionAt(0, 0), Point(0, 32));
    EXPECT_EQ(background->positionAt(3, 2), Point(48, 0));
    // The two tile layers are the map's children; the object group adds none.
    EXPECT_EQ(map->getChildrenCount(), 2u);
}

TEST_F(TiledMapTest, ObjectsAreReportedWithYUpFromTheMapsBottomEdge) {
    TiledMap* map = TiledMap::create(kMapFile);
    ASSERT_NE(map, nullptr);
    const TmxObjectGroup* objects = map->objectGroupNamed("objects");
    ASSERT_NE(objects, nullptr);
    const TmxObject* origin = objects->find("origin");
    ASSERT_NE(origin, nullptr);
    EXPECT_EQ(origin->x, 40);
    // The file measures y down from the top edge, so the object's 8 becomes 40 in a map 48 points
    // high.
    EXPECT_EQ(origin->y, 48 - 8);
    EXPECT_EQ(origin->properties.at("speed"), "3");
    EXPECT_EQ(map->objectGroupNamed("enemies"), nullptr);
}

TEST_F(TiledMapTest, AMissingOrDamagedMapGivesNothingAndOneLogLineNamingIt) {
    struct Case {
        const char* label;
        const char* file;
        std::string content; // not written when empty
    };
    const std::string text = kMap;
    // Each case fails at a different stage: no file at all, XML that stops halfway, sound XML
    // whose root is not a map, and a map whose declared width is far too large.
    const Case cases[] = {
        {"missing", "nowhere.tmx", ""},
        {"cut short", "short.tmx", text.substr(0, text.size() / 2)},
        {"not a map", "plist.tmx", "<?xml version=\"1.0\"?><plist><dict/></plist>"},
        {"absurd size", "huge.tmx",
         "<map orientation=\"orthogonal\" width=\"99999999\" height=\"3\" tilewidth=\"16\" "
         "tileheight=\"16\"/>"},
    };
    for (const Case& c : cases) {
        if (!c.content.empty()) {
            writeText(resource(c.file), c.content);
        }
        // A new recorder for each case, made after the file is written, keeps the count of one
        // line to that case alone.
        PlatformLogRecorder log;
        EXPECT_EQ(TiledMap::create(c.file), nullptr) << c.label;
        ASSERT_EQ(log.problems().size(), 1u) << c.label;
        EXPECT_NE(log.problems()[0].find(c.file), std::string::npos) << log.problems()[0];
    }
}

TEST_F(TiledMapTest, TilesAreDrawnFromTheTilesetAtTheirCells) {
    TiledMap* map = TiledMap::create(kMapFile);
    ASSERT_NE(map, nullptr);
    const Point at{100, 200};
    Picture picture = drawMapAt(map, at);
    // A point in cell (col, row), dx and dy from its bottom-left corner.
    auto cell = [&](int col, int row, float dx = 8, float dy = 8) {
        // Rows count down from the top and points go up, hence 2 - row in a map of three rows.
        // With the map at (100, 200), cell(0, 1, 4) is (104, 224): the left half of the mirrored
        // tile, four points in and eight up.
        return at + Point(16.0f * col + dx, 16.0f * (2 - row) + dy);
    };
    struct Probe {
        const char* label;
        Point point;
        Color4 expected;
    };
    // Black stands for the background where neither layer has a tile, or outside the map. The
    // mirrored tile must show white on its left and yellow on its right, the reverse of the plain
    // tile in cell (3, 0).
    const Probe probes[] = {
        {"upper layer over lower", cell(0, 0), Blue},
        {"green tile", cell(1, 0), Green},
        {"empty cell", cell(2, 0), Black},
        {"left half", cell(3, 0, 4), Yellow},
        {"right half", cell(3, 0, 12), White},
        {"mirrored left half", cell(0, 1, 4), White},
        {"mirrored right half", cell(0, 1, 12), Yellow},
        {"blue tile", cell(2, 1), Blue},
        {"bottom row", cell(0, 2), Green},
        {"bottom-right cell", cell(3, 2), Red},
        {"left of the map", at + Point(-2, 8), Black},
        {"above the map", at + Point(8, 50), Black},
    };
    for (const Probe& probe : probes) {
        Color4 seen = picture.atPoint(probe.point.x, probe.point.y);
        EXPECT_TRUE(near(seen, probe.expected)) << probe.label << ": saw " << describe(seen);
    }
    // Magenta occurs only in the tileset's margin and spacing, so one such point anywhere in the
    // 64 × 48 map means a tile was cut from the wrong part of the picture. The ASSERT stops at the
    // first one instead of reporting thousands.
    for (int y = 0; y < 48; ++y) {
        for (int x = 0; x < 64; ++x) {
            ASSERT_FALSE(near(picture.atPoint(at.x + x, at.y + y), Magenta))
                << "a tile shows its tileset's margin at (" << x << "," << y << ")";
        }
    }
}

// A 50 × 36 map of 16-point cells (the labyrinth's 800 × 576 points) with a tile in every cell.
std::string fullMap() {
    constexpr int Columns = 50;
    constexpr int Rows = 36;
    std::string cells;
    for (int i = 0; i < Columns * Rows; ++i) {
        // The GIDs run 1, 2, 3, 4, 1 and so on, and 50 is not a multiple of 4, so the second row
        // starts with GID 3 and neighbours differ in both directions. The last cell gets no comma,
        // since a trailing one would leave an empty value in the CSV.
        cells += std::to_string(i % 4 + 1) + (i + 1 < Columns * Rows ? "," : "");
    }
    return R"(<?xml version="1.0" encoding="UTF-8"?>
<map version="1.10" orientation="orthogonal" renderorder="right-down" width="50" height="36"
     tilewidth="16" tileheight="16" infinite="0">
 <tileset firstgid="1" name="tiles" tilewidth="16" tileheight="16" spacing="2" margin="1" tilecount="4"
          columns="2">
  <image source="tiles.png" width="36" height="36"/>
 </tileset>
 <layer id="1" name="background" width="50" height="36">
  <data encoding="csv">)" +
           cells + R"(</data>
 </layer>
</map>
)";
}

// Centred as the labyrinth centres its map, on surfaces where a cell edge falls between pixels (or a
// float's hair off a whole one), the tiles still meet: no pixel of the black behind shows between them.
TEST_F(TiledMapTest, TilesMeetWithoutAGapAtEveryScale) {
    writeText(resource("maps/full.tmx"), fullMap());
    struct Case {
        int width;
        int height;
    };
    const Case cases[] = {{2400, 1080}, {2560, 1080}, {1366, 768}};
    for (const Case& c : cases) {
        Director::get()->setSurfaceSize(c.width, c.height);
        // Each surface size gets a new scene, so the map added for the previous size is not part
        // of this picture.
        Director::get()->switchTo(Scene::create());
        Director::get()->drawFrame(0);
        std::unique_ptr<SdlRenderer> renderer = SdlRenderer::createOffscreen(c.width, c.height);
        ASSERT_NE(renderer, nullptr);
        Director::get()->setRenderer(renderer.get());
        TiledMap* map = TiledMap::create("maps/full.tmx");
        ASSERT_NE(map, nullptr);
        Size size = map->getContentSize();
        Size layout = Director::get()->visibleSize();
        // Half of the space left over goes on each side. This is what can put the map, and so its
        // cell edges, at fractions of a pixel.
        map->setPosition(Point((layout.width - size.width) / 2, (layout.height - size.height) / 2));
        Director::get()->currentScene()->addChild(map);
        Director::get()->drawFrame(1.0f / 60);
        Picture picture(*renderer);
        Director::get()->setRenderer(nullptr);
        // The transform comes from the renderer itself, which is still alive here; only the
        // Director has let go of it.
        Affine toSurface = renderer->designToSurface();
        // The scene's y points up and the surface's points down, so the map's top edge is its
        // position plus its height. It becomes the smaller y on the surface, where the loops
        // begin.
        Point topLeft = toSurface.apply(Point(map->getPosition().x, map->getPosition().y + size.height));
        Point bottomRight = toSurface.apply(Point(map->getPosition().x + size.width, map->getPosition().y));
        // The map's outer edge may round either way; every pixel within it must be a tile's.
        int gaps = 0;
        std::string first;
        for (int y = static_cast<int>(topLeft.y) + 1; y < static_cast<int>(bottomRight.y) - 1; ++y) {
            for (int x = static_cast<int>(topLeft.x) + 1; x < static_cast<int>(bottomRight.x) - 1; ++x) {
                // The tileset picture has no black in it, so a black pixel inside the map can only
                // be the background.
                if (near(picture.atPixel(x, y), Black)) {
                    // Gaps are counted and only the first is remembered, so a failure gives one
                    // message with a place to look rather than one for each pixel.
                    if (gaps++ == 0) {
                        first = "(" + std::to_string(x) + "," + std::to_string(y) + ")";
                    }
                }
            }
        }
        EXPECT_EQ(gaps, 0) << c.width << " x " << c.height
                           << ": the background shows between tiles, first at " << first;
    }
}

TEST_F(TiledMapTest, AMissingTilesetPictureLeavesAMapThatDrawsNothing) {
    // SetUp has already written the picture, so it is taken away again before the map is created.
    std::filesystem::remove(resource("maps/tiles.png"));
    PlatformLogRecorder log;
    TiledMap* map = TiledMap::create(kMapFile);
    ASSERT_NE(map, nullptr);
    ASSERT_EQ(log.problems().size(), 1u);
    EXPECT_NE(log.problems()[0].find("tiles.png"), std::string::npos) << log.problems()[0];
    // The GIDs come from the map file, so the layer still answers them without a picture.
    EXPECT_EQ(map->layerNamed("background")->tileGidAt(1, 0), 2u);
    Picture picture = drawMapAt(map, {100, 200});
    // This is the middle of cell (0, 0), eight points right and forty up from the map's corner,
    // which is blue when the tileset picture is present.
    EXPECT_TRUE(near(picture.atPoint(108, 240), Black));
}

// Without a columns attribute the margin is taken off once, so the fifth tile is the strip's last, not
// one past its bottom edge; a layer's offset and its groups' add up and move its tiles right and down.
TEST_F(TiledMapTest, TilesetColumnsAndLayerOffsetsAreCountedAsTiledCountsThem) {
    writeText(resource("maps/shifted.tmx"), kShiftedMap);
    ASSERT_TRUE(writePng(resource("maps/strip.png"), 82, 18, stripPixel));
    PlatformLogRecorder log;
    TiledMap* map = TiledMap::create("maps/shifted.tmx");
    ASSERT_NE(map, nullptr);
    // The message is built only when the check fails, so front() is not called on an empty list.
    EXPECT_TRUE(log.problems().empty()) << log.problems().front();
    // To the right the offsets are 16 + 0 + 4 = 20. Downwards they are 8 + 8 + 0 = 16, which turns
    // negative because y points up in the scene.
    EXPECT_EQ(map->layerNamed("moved")->getPosition(), Point(20, -16));
    EXPECT_EQ(map->layerNamed("still")->getPosition(), Point(0, 0));
    const Point at{100, 200};
    Picture picture = drawMapAt(map, at);
    struct Probe {
        const char* label;
        Point point;
        Color4 expected;
    };
    // The moved tile belongs to column 2 of the bottom row. Unmoved it would cover x from 32 to 48
    // and y from 0 to 16; moved it covers 52 to 68 and -16 to 0, so the second probe finds it and
    // the third finds background.
    const Probe probes[] = {
        {"fifth tile at the top left", at + Point(8, 24), White},
        {"green tile moved right and down", at + Point(2 * 16 + 20 + 8, -16 + 8), Green},
        {"where the moved tile would stand unmoved", at + Point(2 * 16 + 8, 8), Black},
    };
    for (const Probe& probe : probes) {
        Color4 seen = picture.atPoint(probe.point.x, probe.point.y);
        EXPECT_TRUE(near(seen, probe.expected)) << probe.label << ": saw " << describe(seen);
    }
}

} // namespace
