/*
 * Walks a figure through a tile map, one cell for each arrow tap, and lets the tile id of the cell
 * ahead decide what happens. A tap goes from levelTouchBegan to movePlayer, which turns the new
 * position into a column and row, and on to enterCell, which wins, moves or hands over to hitWall.
 * The map and the player share the labyrinth layer, so their coordinates agree wherever that layer
 * is placed. Reaching the exit or a wall switches touches off before the ending starts.
 */
#include "levels/GameSceneLabyrinth.h"

#include "Utils.h"
#include "VoiceUtil.h"
#include "engine/actions/CallWithNode.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Log.h"

using engine::Point;

GameSceneLabyrinth* GameSceneLabyrinth::create() {
    return engine::makeAutoreleased<GameSceneLabyrinth>();
}

bool GameSceneLabyrinth::init() {
    if (!initWithTextureName("labyrinth")) {
        return false;
    }
    setLevelTag(18);
    return true;
}

// A map without its layer or start point would leave a level nobody can play: the set-up stops there,
// with one log line, and the panel's pause menu still leads out.
bool GameSceneLabyrinth::initScene() {
    // Has to exist before addMap and addPlayer, which both add their nodes to it.
    setLabyrinth(engine::Layer::create());
    addChild(labyrinth, 0);
    engine::Sprite* lawn = engine::Sprite::fromFrame("background.png");
    lawn->setPosition(middle());
    addChild(lawn, -1);
    engine::TiledMap* map = addMap();
    if (!map || !addPlayer(*map)) {
        return false;
    }
    addArrowPad();
    getMessages().push_back("走到迷宫的出口，\n带有win字样的地方;");
    getMessages().push_back("在迷宫外找出口\n会比较方便。");
    engine::Size mapSize = map->getContentSize();
    // Centres the maze by moving the layer, player included. A map of 800 by 576 in a window of
    // 960 by 640 goes to (80, 32).
    labyrinth->setPosition((winSize().width - mapSize.width) / 2, (winSize().height - mapSize.height) / 2);
    startMusic("labyrinth_background.mp3");
    return true;
}

engine::TiledMap* GameSceneLabyrinth::addMap() {
    engine::TiledMap* map = engine::TiledMap::create(mapFile());
    if (!map) {
        return nullptr;
    }
    labyrinth->addChild(map, 0);
    // Stored before the check, so a map lacking the layer leaves background null and movePlayer
    // ignores any call.
    setBackground(map->layerNamed("background"));
    if (!background) {
        engine::Log::warning(mapFile() + " has no tile layer \"background\"");
        return nullptr;
    }
    return map;
}

bool GameSceneLabyrinth::addPlayer(const engine::TiledMap& map) {
    const engine::TmxObjectGroup* objects = map.objectGroupNamed("objects");
    const engine::TmxObject* origin = objects ? objects->find("origin") : nullptr;
    if (!origin) {
        engine::Log::warning(mapFile() + " has no object \"origin\" in a group \"objects\"");
        return false;
    }
    setPlayer(engine::Sprite::fromFrame("man_1.png"));
    // Later steps add whole cells to this point, so his offset inside a cell stays the same for
    // the whole walk.
    player->setPosition(origin->x, origin->y);
    labyrinth->addChild(player);
    Utils::playAnimation(player, 0.4f, 0.4f, -1, {"man_1.png", "man_2.png"});
    return true;
}

void GameSceneLabyrinth::addArrowPad() {
    Point pad(winSize().width - 125, 125);
    const struct {
        const char* frame;
        Point offset;
        int tag;
    } arrows[] = {{"up.png", {0, 80}, UpArrow},
                  {"down.png", {0, -80}, DownArrow},
                  {"left.png", {-80, 0}, LeftArrow},
                  {"right.png", {80, 0}, RightArrow}};
    for (const auto& arrow : arrows) {
        engine::Sprite* button = engine::Sprite::fromFrame(arrow.frame);
        button->setPosition(pad + arrow.offset);
        // The pad belongs to the level, not the labyrinth layer, so centring the maze does not
        // shift it. The tag is how levelTouchBegan finds the button.
        addChild(button, 1, arrow.tag);
    }
}

bool GameSceneLabyrinth::levelTouchBegan(engine::Touch& touch) {
    // Paired by index with the tags below; both lists must keep the same order.
    const Direction directions[] = {Up, Down, Left, Right};
    const int tags[] = {UpArrow, DownArrow, LeftArrow, RightArrow};
    for (int i = 0; i < 4; ++i) {
        if (checkTouch(touch, childWithTag(tags[i]))) {
            movePlayer(directions[i]);
            // One tap makes one step, even where two button boxes overlap.
            break;
        }
    }
    return true;
}

void GameSceneLabyrinth::movePlayer(Direction direction) {
    if (!player || !background) {
        return;
    }
    // Indexed by Direction, so the order must follow the enum. Up adds to y.
    const Point steps[] = {{0, CellSize}, {0, -CellSize}, {-CellSize, 0}, {CellSize, 0}};
    Point target = player->getPosition() + steps[direction];
    float layerHeight = background->getContentSize().height;
    // Checked before the casts because they round towards zero: x = -16 would give -0.5, hence
    // column 0, and pass the range test below.
    if (target.x <= 0 || layerHeight - target.y <= 0) {
        return;
    }
    int column = static_cast<int>(target.x / CellSize);
    // Rows count down from the top while y grows upwards. In a layer 576 high, y = 560 gives 16 /
    // 32, row 0, and y = 16 gives 17.5, row 17.
    int row = static_cast<int>((layerHeight - target.y) / CellSize);
    if (column < 0 || column >= Columns || row < 0 || row >= Rows) {
        return;
    }
    std::uint32_t gid = background->tileGidAt(column, row);
    engine::Log::info(engine::Log::format("坐标（%f,%f）=GID：%d", static_cast<double>(column),
                                          static_cast<double>(row), static_cast<int>(gid)));
    enterCell(target, gid);
}

void GameSceneLabyrinth::enterCell(Point target, std::uint32_t gid) {
    if (gid == ExitTile) {
        setIsTouchAvailable(false);
        player->setPosition(target);
        gameWin(nullptr, "到达终点！");
    } else if (gid == NoTile || gid == FloorTile) {
        player->setPosition(target);
    } else {
        hitWall();
    }
}

// He stays on his cell: the wall is not entered.
void GameSceneLabyrinth::hitWall() {
    setIsTouchAvailable(false);
    VoiceUtil::playEffect("labyrinth_game_over.mp3", false);
    // Stops the endless walking frames so they do not mix with the explosion; gameOver follows
    // when that has played.
    player->stopAllActions();
    player->run(engine::Sequence::create(
        Utils::createFramesAnimate(0.25f, 0.25f, 1, {"boom_1.png", "boom_2.png", "boom_1.png"}),
        engine::CallWithNode::create(
            [this](engine::Node* node) { gameOver(node, "生命只有一次，\n请别随便撞墙。"); })));
}
