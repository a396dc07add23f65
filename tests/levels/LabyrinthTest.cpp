/*
 * Plays the labyrinth level through taps on its arrow pad and checks where the man ends up, which
 * dialog appears and which sounds were asked for. The walks are not written down but searched for
 * in the tile map, so they follow the map when it changes. A route starts from the man's present
 * cell and therefore holds only until he moves. The second half runs the level on small map files
 * that lack a needed part and checks that set-up stops with one log line while the pause menu
 * still works.
 */
#include "GameFixture.h"
#include "LevelOutcome.h"
#include "MainScene.h"
#include "engine/base/Log.h"
#include "engine/scene/Scene.h"
#include "engine/tiled/TiledMap.h"
#include "levels/GameSceneLabyrinth.h"

#include <deque>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <string>
#include <vector>

using engine::Point;
using Level = GameSceneLabyrinth;

namespace {

constexpr const char* WinText = "到达终点！";
constexpr const char* LoseText = "生命只有一次，\n请别随便撞墙。";
constexpr const char* CrashSound = "labyrinth_game_over.mp3";

// A tile position with row 0 at the top, whereas screen and node positions have y growing upwards.
struct Cell {
    int col;
    int row;
    bool operator<(const Cell& o) const { return col != o.col ? col < o.col : row < o.row; }
    bool operator==(const Cell& o) const { return col == o.col && row == o.row; }
};

// The arrows' centres on screen, by direction.
const Point Arrows[] = {{1215, 205}, {1215, 45}, {1135, 125}, {1295, 125}};

class LabyrinthTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        launch(18);
        // The helpers use the level and its tile layer without a null check, so a failed launch
        // has to stop here. A fatal failure in SetUp() keeps the test body from running.
        ASSERT_NE(maze(), nullptr);
        ASSERT_NE(maze()->getBackground(), nullptr);
    }

    Level* maze() const { return running<Level>(); }
    engine::TiledLayer* cells() const { return maze()->getBackground(); }
    std::uint32_t gidAt(Cell c) const { return cells()->tileGidAt(c.col, c.row); }
    bool isFloor(Cell c) const { return gidAt(c) == Level::NoTile || gidAt(c) == Level::FloorTile; }
    bool walkable(Cell c) const { return isFloor(c) || gidAt(c) == Level::ExitTile; }
    // Has to be asked before a cell is looked up in the layer. route() puts it first in its
    // condition, so the gid of a neighbour in column -1 is never read.
    static bool inGrid(Cell c) {
        return c.col >= 0 && c.col < Level::Columns && c.row >= 0 && c.row < Level::Rows;
    }
    // Cuts the man's position down to a cell; 576 is the map's height, 18 rows of 32, and turns y
    // upside down. At the start (48, 80) gives column 48 / 32 = 1 and row (576 - 80) / 32 = 15.
    Cell manCell() const {
        Point p = maze()->getPlayer()->getPosition();
        return {static_cast<int>(p.x / 32), static_cast<int>((576 - p.y) / 32)};
    }
    std::optional<Cell> exitCell() const {
        for (int row = 0; row < Level::Rows; ++row) {
            for (int col = 0; col < Level::Columns; ++col) {
                if (gidAt({col, row}) == Level::ExitTile) {
                    return Cell{col, row};
                }
            }
        }
        return std::nullopt;
    }
    // The shortest walk from the man to the exit as arrow directions, over the cells `allowed` lets him use.
    std::optional<std::vector<Level::Direction>> route(const std::function<bool(Cell)>& allowed) const {
        // In the order up, down, left, right, the same as Arrows. The index d is cast to
        // Level::Direction further down, so these offsets, Arrows and the enum have to agree.
        const Cell steps[] = {{0, -1}, {0, 1}, {-1, 0}, {1, 0}};
        // A breadth-first search. For each cell reached this keeps the cell before it and the
        // direction taken, and it doubles as the visited set, so no cell is queued twice.
        std::map<Cell, std::pair<Cell, int>> cameFrom;
        std::deque<Cell> open{manCell()};
        cameFrom[manCell()] = {manCell(), -1};
        while (!open.empty()) {
            Cell at = open.front();
            open.pop_front();
            if (gidAt(at) == Level::ExitTile) {
                std::vector<Level::Direction> walk;
                // Runs backwards from the exit, so each direction goes in front of the others. If
                // the man already stands on the exit the walk is empty, which is not the same as
                // nullopt.
                for (Cell c = at; !(c == manCell()); c = cameFrom[c].first) {
                    walk.insert(walk.begin(), static_cast<Level::Direction>(cameFrom[c].second));
                }
                return walk;
            }
            for (int d = 0; d < 4; ++d) {
                Cell next{at.col + steps[d].col, at.row + steps[d].row};
                if (inGrid(next) && walkable(next) && allowed(next) && !cameFrom.count(next)) {
                    cameFrom[next] = {at, d};
                    open.push_back(next);
                }
            }
        }
        return std::nullopt;
    }
    void step(Level::Direction direction) { driver->tap(Arrows[direction]); }
    // The taps follow each other without a wait, which works because a step takes effect within
    // its tap.
    void walk(const std::vector<Level::Direction>& directions) {
        for (Level::Direction d : directions) {
            step(d);
        }
    }
};

} // namespace

TEST_F(LabyrinthTest, CentresTheMapAndPutsTheManAtTheStartAndThePadLowerRight) {
    EXPECT_EQ(maze()->getMessages(), (std::vector<std::string>{"走到迷宫的出口，\n带有win字样的地方;",
                                                               "在迷宫外找出口\n会比较方便。"}));
    EXPECT_EQ(audio().currentMusic(), "labyrinth_background.mp3");
    EXPECT_EQ(maze()->getLabyrinth()->getPosition(), Point(270, 32));
    EXPECT_EQ(cells()->getContentSize(), engine::Size(800, 576));
    EXPECT_EQ(cells()->layerSize(), engine::Size(25, 18));
    engine::Sprite* man = maze()->getPlayer();
    // As a child of the labyrinth he has a position counted from the map's corner, so manCell()
    // needs no offset for where the map lies on screen.
    EXPECT_EQ(man->getParent(), maze()->getLabyrinth());
    EXPECT_EQ(man->getPosition(), Point(48, 80));
    driver->wait(0.2);
    EXPECT_EQ(man->frameName(), "man_2.png");
    const int tags[] = {Level::UpArrow, Level::DownArrow, Level::LeftArrow, Level::RightArrow};
    for (int d = 0; d < 4; ++d) {
        engine::Node* arrow = maze()->childWithTag(tags[d]);
        ASSERT_NE(arrow, nullptr);
        EXPECT_EQ(arrow->getPosition(), Arrows[d]);
        EXPECT_EQ(arrow->getZOrder(), 1);
    }
}

// The map as built: a long way through the maze, a short way round it over empty cells, and nothing to walk
// on in the two top rows under the panel's buttons.
TEST_F(LabyrinthTest, TheBuiltMapHasAWayThroughAndAShorterWayRound) {
    std::optional<Cell> exit = exitCell();
    ASSERT_TRUE(exit);
    EXPECT_GE(exit->row, 2);
    for (int row = 0; row < 2; ++row) {
        for (int col = 0; col < Level::Columns; ++col) {
            EXPECT_FALSE(walkable({col, row})) << col << "," << row;
        }
    }
    auto inside = route([this](Cell c) { return gidAt(c) != Level::NoTile; });
    auto anyWay = route([](Cell) { return true; });
    ASSERT_TRUE(inside);
    ASSERT_TRUE(anyWay);
    // Counted in steps: if the way round takes 20, the way through the maze must take at least 40.
    EXPECT_GE(inside->size(), 2 * anyWay->size());
    // route() does not test the cell it starts from, so the start is checked by itself.
    EXPECT_EQ(gidAt(manCell()), Level::FloorTile);
}

TEST_F(LabyrinthTest, TheWayRoundTheOutsideWins) {
    auto outside = route([](Cell) { return true; });
    ASSERT_TRUE(outside);
    walk(*outside);
    EXPECT_EQ(gidAt(manCell()), Level::ExitTile);
    EXPECT_EQ(dialogTexts(maze(), "win"), std::vector<std::string>{WinText});
    EXPECT_FALSE(maze()->getIsTouchAvailable());
    EXPECT_EQ(timesPlayed(audio(), CrashSound), 0);
}

TEST_F(LabyrinthTest, TheWayThroughTheMazeWinsToo) {
    auto inside = route([this](Cell c) { return gidAt(c) != Level::NoTile; });
    ASSERT_TRUE(inside);
    walk(*inside);
    EXPECT_EQ(dialogTexts(maze(), "win"), std::vector<std::string>{WinText});
}

TEST_F(LabyrinthTest, WalkingIntoAWallKillsTheManWhereHeStands) {
    Cell start = manCell();
    // From the start cell (1, 15) the step up aims at (1, 14), which has to be a wall for the rest
    // to mean anything.
    ASSERT_FALSE(walkable({start.col, start.row - 1}));
    Point before = maze()->getPlayer()->getPosition();
    step(Level::Up);
    EXPECT_EQ(timesPlayed(audio(), CrashSound), 1);
    EXPECT_FALSE(maze()->getIsTouchAvailable());
    EXPECT_EQ(maze()->getPlayer()->getPosition(), before);
    driver->frames(4);
    EXPECT_EQ(maze()->getPlayer()->frameName(), "boom_2.png");
    step(Level::Right);
    driver->wait(0.2);
    EXPECT_EQ(dialogTexts(maze(), "over"), std::vector<std::string>{LoseText});
    EXPECT_EQ(maze()->getPlayer()->getPosition(), before);
    EXPECT_EQ(maze()->getPlayer()->frameName(), "boom_1.png");
    // Half a second more shows that the animation has come to rest on this picture and does not
    // loop.
    driver->wait(0.5);
    EXPECT_EQ(maze()->getPlayer()->frameName(), "boom_1.png");
}

// Off the grid's left, bottom and right edges a step is ignored without harm; the top edge is the hedge.
TEST_F(LabyrinthTest, StepsOffTheGridAreIgnored) {
    step(Level::Left);
    Point leftEdge = maze()->getPlayer()->getPosition();
    ASSERT_EQ(manCell().col, 0);
    step(Level::Left);
    EXPECT_EQ(maze()->getPlayer()->getPosition(), leftEdge);
    while (manCell().row < Level::Rows - 1) {
        step(Level::Down);
    }
    Point bottom = maze()->getPlayer()->getPosition();
    step(Level::Down);
    EXPECT_EQ(maze()->getPlayer()->getPosition(), bottom);
    // From column 0 this takes 24 steps to column 24. The middle of that cell lies at 24 * 32 + 16
    // = 784, and the bottom row's middle at 16.
    for (int i = 0; i < Level::Columns - 1; ++i) {
        step(Level::Right);
    }
    Point rightEdge = maze()->getPlayer()->getPosition();
    EXPECT_EQ(rightEdge, Point(784, 16));
    step(Level::Right);
    EXPECT_EQ(maze()->getPlayer()->getPosition(), rightEdge);
    EXPECT_EQ(timesPlayed(audio(), CrashSound), 0);
    EXPECT_TRUE(maze()->getIsTouchAvailable());
    // A step up from the top row would leave the map's top edge.
    maze()->getPlayer()->setPosition(400, 560);
    maze()->movePlayer(Level::Up);
    EXPECT_EQ(maze()->getPlayer()->getPosition(), Point(400, 560));
    EXPECT_TRUE(dialogTexts(maze(), "over").empty());
}

TEST_F(LabyrinthTest, TapsBesideTheArrowsOrUnderThePauseMenuDoNothing) {
    Point start = maze()->getPlayer()->getPosition();
    for (Point p : {Point(1215, 125), Point(1176, 205), Point(670, 320), Point(1100, 300)}) {
        driver->tap(p);
    }
    EXPECT_EQ(maze()->getPlayer()->getPosition(), start);
    // The back key opens the menu and closes it again. Of the two taps in between, Up would hit
    // the wall above the start, so the missing crash sound shows that it never reached the level.
    driver->backKey();
    ASSERT_TRUE(maze()->getMenuIsShow());
    step(Level::Up);
    step(Level::Left);
    driver->backKey();
    EXPECT_EQ(maze()->getPlayer()->getPosition(), start);
    EXPECT_EQ(timesPlayed(audio(), CrashSound), 0);
    step(Level::Left);
    EXPECT_EQ(maze()->getPlayer()->getPosition(), start + Point(-32, 0));
}

namespace {

// The level on a map of the test's making.
class LabyrinthOnMap : public GameSceneLabyrinth {
public:
    // The file name is set before init(), so mapFile() already answers with it during set-up. A
    // failed init() releases the level and gives null.
    static LabyrinthOnMap* create(std::string file) {
        auto* level = new LabyrinthOnMap();
        level->file_ = std::move(file);
        if (!level->init()) {
            level->release();
            return nullptr;
        }
        level->autorelease();
        return level;
    }

protected:
    std::string mapFile() const override { return file_; }

private:
    std::string file_;
};

std::string mapText(const std::string& layerName, const std::string& objects) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<map version=\"1.10\" orientation=\"orthogonal\" renderorder=\"right-down\" width=\"2\" "
           "height=\"2\" "
           "tilewidth=\"32\" tileheight=\"32\" infinite=\"0\">\n"
           " <layer id=\"1\" name=\"" +
           layerName +
           "\" width=\"2\" height=\"2\"><data encoding=\"csv\">0,0,\n0,0</data></layer>\n"
           " <objectgroup id=\"2\" name=\"objects\">" +
           objects + "</objectgroup>\n</map>\n";
}

struct BrokenMapCase {
    // Becomes part of the test's name, so only letters, digits and underscores will do.
    const char* name;
    std::string text; // empty: no file at all
};

class LabyrinthBrokenMap : public GameFixture, public ::testing::WithParamInterface<BrokenMapCase> {};

} // namespace

// A map the level cannot play leaves the level without a man or arrows, says so once, and the pause menu
// still leads home.
TEST_P(LabyrinthBrokenMap, StopsTheSetUpWithOneLogLine) {
    launch(1);
    std::filesystem::path file = std::filesystem::path(driver->dataDir()) / "broken.tmx";
    // An empty text writes nothing, so the path leads to no file. The unnamed stream closes at the
    // end of its statement, and the map is complete on disk before the level is created.
    if (!GetParam().text.empty()) {
        std::ofstream(file) << GetParam().text;
    }
    std::vector<std::string> problems;
    // The sink refers to the local list, so the previous one has to be put back before the test
    // returns. No ASSERT stands between the two calls, as it could leave the test early and skip
    // that.
    engine::Log::Sink previous = engine::Log::setSink([&](engine::LogLevel level, const std::string& line) {
        if (level == engine::LogLevel::Warning || level == engine::LogLevel::Error) {
            problems.push_back(line);
        }
    });
    engine::Scene* scene = engine::Scene::create();
    LabyrinthOnMap* level = LabyrinthOnMap::create(file.string());
    scene->addChild(level);
    engine::Director::get()->switchTo(scene);
    driver->frames(1);
    // The sink still listens here, so a tap where an arrow would have been must not log a second
    // line.
    for (Point p : Arrows) {
        driver->tap(p);
    }
    engine::Log::setSink(previous);
    EXPECT_EQ(problems.size(), 1u) << (problems.empty() ? "" : problems[0]);
    EXPECT_EQ(level->getPlayer(), nullptr);
    EXPECT_EQ(level->childWithTag(Level::UpArrow), nullptr);
    EXPECT_FALSE(level->getIsGameOver());
    driver->tap(Point(1270, 590));
    ASSERT_TRUE(level->getMenuIsShow());
    driver->tap(Point(470, 320));
    driver->frames(1);
    EXPECT_NE(running<MainScene>(), nullptr);
}

// Each case lacks one thing: the file, the layer called background or the object called origin.
// The second map does have its origin and the third its layer, so a single log line is expected.
INSTANTIATE_TEST_SUITE_P(
    Maps, LabyrinthBrokenMap,
    ::testing::Values(BrokenMapCase{"Missing", ""},
                      BrokenMapCase{"WithoutBackgroundLayer",
                                    mapText("walls", "<object id=\"1\" name=\"origin\" x=\"16\" y=\"16\"/>")},
                      BrokenMapCase{
                          "WithoutOrigin",
                          mapText("background", "<object id=\"1\" name=\"start\" x=\"16\" y=\"16\"/>")}),
    [](const auto& info) { return std::string(info.param.name); });
