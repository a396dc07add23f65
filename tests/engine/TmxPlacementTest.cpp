// Where and what a map's objects are, read as Tiled places and names them: offsets of groups, object
// groups and layers add up, objects made from a template take what the template says of them unless they
// say it themselves, and whatever the reader passes over is said in one line for the map.
#include "PlatformLogRecorder.h"
#include "PlatformScratchDir.h"
#include "engine/tiled/TmxParser.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

using namespace engine;
using platformtest::PlatformLogRecorder;
using platformtest::PlatformScratchDir;

namespace {

// 20 × 15 cells of 32 pixels: 480 pixels high. "player-start" stands at (192, 144) in its group, whose
// groups move it by (10 + 6, 20 + 4 + 5): Tiled shows it at (208, 173), 307 above the bottom edge.
const char* const kMap = R"(<?xml version="1.0" encoding="UTF-8"?>
<map version="1.10" orientation="orthogonal" renderorder="right-down" width="20" height="15"
     tilewidth="32" tileheight="32" infinite="0">
 <tileset firstgid="1" name="walls" tilewidth="32" tileheight="32" tilecount="8" columns="4">
  <image source="walls.png" width="128" height="64"/>
 </tileset>
 <group id="1" name="world" offsetx="10" offsety="20">
  <group id="2" name="room" offsetx="6" offsety="4">
   <layer id="3" name="floor" width="20" height="15" offsetx="-2.5">
    <data encoding="base64"></data>
   </layer>
   <objectgroup id="4" name="actors" offsety="5">
    <object id="1" name="player-start" x="192" y="144"/>
    <object id="2" template="templates/chest.tx" x="64" y="96"/>
    <object id="3" template="templates/chest.tx" name="big chest" x="0" y="0" width="64">
     <properties><property name="coins" value="50"/></properties>
    </object>
    <object id="4" template="templates/chest.tx" type="" x="0" y="0"/>
   </objectgroup>
  </group>
 </group>
 <objectgroup id="5" name="marks">
  <object id="5" name="corner" x="0" y="480"/>
  <object id="6" name="lost" template="templates/nowhere.tx" x="32" y="32" width="8"/>
 </objectgroup>
</map>
)";

const char* const kChest = R"(<?xml version="1.0" encoding="UTF-8"?>
<template>
 <object name="chest" type="loot" width="32" height="24">
  <properties>
   <property name="coins" type="int" value="10"/>
   <property name="locked" type="bool" value="true"/>
  </properties>
 </object>
</template>
)";

class TmxPlacementTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(dir.file("templates"));
        std::string map = kMap;
        // 20 × 15 empty cells, plain base64: 1200 zero bytes.
        map.replace(map.find("</data>"), 0, std::string(1600, 'A'));
        write("level.tmx", map);
        write("templates/chest.tx", kChest);
    }

    void write(const std::string& name, const std::string& text) { std::ofstream(dir.file(name)) << text; }

    const TmxObject& object(const TmxMap& map, const std::string& group, std::size_t index) {
        return map.objectGroup(group)->objects.at(index);
    }

    PlatformScratchDir dir;
};

TEST_F(TmxPlacementTest, GroupOffsetsAddUpForObjectsAndLayers) {
    std::optional<TmxMap> map = loadTmx(dir.file("level.tmx"));
    ASSERT_TRUE(map);
    const TmxObject* start = map->objectGroup("actors")->find("player-start");
    ASSERT_NE(start, nullptr);
    EXPECT_FLOAT_EQ(start->x, 208);
    EXPECT_FLOAT_EQ(start->y, 307);
    const TmxObject* corner = map->objectGroup("marks")->find("corner");
    ASSERT_NE(corner, nullptr);
    EXPECT_FLOAT_EQ(corner->x, 0);
    EXPECT_FLOAT_EQ(corner->y, 0);
    const TmxLayer* floor = map->layer("floor");
    ASSERT_NE(floor, nullptr);
    EXPECT_FLOAT_EQ(floor->offsetX, 13.5f);
    EXPECT_FLOAT_EQ(floor->offsetY, 24);
}

TEST_F(TmxPlacementTest, ObjectsTakeTheirTemplateUnlessTheySayOtherwise) {
    PlatformLogRecorder log;
    std::optional<TmxMap> map = loadTmx(dir.file("level.tmx"));
    ASSERT_TRUE(map);
    const TmxObject& chest = object(*map, "actors", 1);
    EXPECT_EQ(chest.name, "chest");
    EXPECT_EQ(chest.type, "loot");
    EXPECT_FLOAT_EQ(chest.width, 32);
    EXPECT_FLOAT_EQ(chest.height, 24);
    EXPECT_EQ(chest.properties.at("coins"), "10");
    EXPECT_EQ(chest.properties.at("locked"), "true");
    // The instance's own place, moved by its groups like any other object.
    EXPECT_FLOAT_EQ(chest.x, 64 + 16);
    EXPECT_FLOAT_EQ(chest.y, 480 - (96 + 29));

    const TmxObject& big = object(*map, "actors", 2);
    EXPECT_EQ(big.name, "big chest");
    EXPECT_EQ(big.type, "loot");
    EXPECT_FLOAT_EQ(big.width, 64);
    EXPECT_FLOAT_EQ(big.height, 24);
    EXPECT_EQ(big.properties.at("coins"), "50");
    EXPECT_EQ(big.properties.at("locked"), "true");

    EXPECT_EQ(object(*map, "actors", 3).type, "") << "an empty type of its own still overrides";
    EXPECT_EQ(object(*map, "actors", 3).name, "chest");

    // A template that cannot be found leaves the object as it says itself, and the map says so once.
    const TmxObject* lost = map->objectGroup("marks")->find("lost");
    ASSERT_NE(lost, nullptr);
    EXPECT_FLOAT_EQ(lost->width, 8);
    EXPECT_TRUE(lost->type.empty());
    ASSERT_EQ(log.problems().size(), 1u);
    EXPECT_NE(log.problems()[0].find("templates/nowhere.tx"), std::string::npos) << log.problems()[0];
    EXPECT_EQ(log.problems()[0].find("chest.tx"), std::string::npos) << log.problems()[0];
}

TEST_F(TmxPlacementTest, ABrokenTemplateLeavesTheObjectAsItSaysItself) {
    const std::string broken[] = {"", "<template>", "<template/>", "<map/>",
                                  "<template><object width=\"nan\"/></template>"};
    for (const std::string& text : broken) {
        SCOPED_TRACE(text);
        write("templates/chest.tx", text);
        PlatformLogRecorder log;
        std::optional<TmxMap> map = loadTmx(dir.file("level.tmx"));
        ASSERT_TRUE(map);
        EXPECT_EQ(object(*map, "actors", 2).name, "big chest");
        EXPECT_FLOAT_EQ(object(*map, "actors", 2).height, 0);
        EXPECT_TRUE(object(*map, "actors", 1).name.empty());
        ASSERT_EQ(log.problems().size(), 1u);
        EXPECT_NE(log.problems()[0].find("chest.tx"), std::string::npos) << log.problems()[0];
    }
}

// Read from text, a map has no folder to find templates in; its objects keep what they say.
TEST_F(TmxPlacementTest, AMapReadFromTextFindsNoTemplates) {
    std::ifstream in(dir.file("level.tmx"));
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    PlatformLogRecorder log;
    std::optional<TmxMap> map = parseTmx(text, "text.tmx");
    ASSERT_TRUE(map);
    EXPECT_TRUE(object(*map, "actors", 1).name.empty());
    ASSERT_EQ(log.problems().size(), 1u);
}

// The reader keeps boxes, points and properties of maps and object groups; everything else it reads past
// is named in one warning, and the map is still read.
TEST(TmxReadReport, WhatTheReaderDropsIsSaidInOneLine) {
    const std::string map = R"(<?xml version="1.0" encoding="UTF-8"?>
<map orientation="orthogonal" width="2" height="1" tilewidth="8" tileheight="8">
 <tileset firstgid="1" name="inline" tilewidth="8" tileheight="8" columns="1" tilecount="1">
  <image width="8" height="8"><data encoding="base64">AAAA</data></image>
 </tileset>
 <tileset firstgid="2" source="other.tsx"/>
 <layer name="ground" width="2" height="1">
  <properties><property name="solid" value="true"/></properties>
  <data encoding="csv">1,2</data>
 </layer>
 <imagelayer name="sky"><image source="sky.png"/></imagelayer>
 <objectgroup name="things">
  <properties><property name="kept" value="yes"/></properties>
  <object name="ring" x="1" y="1" width="4" height="4"><ellipse/></object>
  <object name="fence" x="0" y="0"><polygon points="0,0 4,0 4,4"/></object>
  <object name="path" x="0" y="0"><polyline points="0,0 4,4"/></object>
  <object name="sign" x="0" y="0" width="8" height="8"><text>hi</text></object>
  <object name="tilted" x="2" y="2" width="2" height="2" rotation="45"/>
  <object name="level" x="2" y="2" rotation="0"><point/></object>
 </objectgroup>
</map>
)";
    PlatformLogRecorder log;
    std::optional<TmxMap> read = parseTmx(map, "dropping.tmx");
    ASSERT_TRUE(read);
    EXPECT_EQ(read->objectGroup("things")->objects.size(), 6u);
    EXPECT_EQ(read->objectGroup("things")->properties.at("kept"), "yes");
    EXPECT_FLOAT_EQ(read->objectGroup("things")->find("ring")->width, 4);
    ASSERT_EQ(log.problems().size(), 1u);
    const std::string line = log.problems()[0];
    for (const char* named : {"dropping.tmx", "other.tsx", "1 x layer properties", "1 x image layer",
                              "1 x image inside a tileset", "1 x ellipse outline", "1 x polygon outline",
                              "1 x polyline outline", "1 x text outline", "1 x object rotation"}) {
        EXPECT_NE(line.find(named), std::string::npos) << named << " in: " << line;
    }
}

} // namespace
