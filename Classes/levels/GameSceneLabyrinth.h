#pragma once

#include "GameScene.h"
#include "engine/base/RefPtr.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Layer.h"
#include "engine/tiled/TiledLayer.h"
#include "engine/tiled/TiledMap.h"

#include <cstdint>
#include <string>

// Level 18: walk the little man through the maze, one cell per arrow tap; a wall kills him. Cells without a
// tile are floor too, so the way round the outside of the maze reaches the exit much sooner.
class GameSceneLabyrinth : public GameScene {
public:
    // Tags of the arrow buttons on the level layer.
    static constexpr int UpArrow = 1;
    static constexpr int DownArrow = 2;
    static constexpr int LeftArrow = 3;
    static constexpr int RightArrow = 4;
    enum Direction { Up = 0, Down = 1, Left = 2, Right = 3 };
    // Tile ids of the map's "background" layer; every other id is a wall.
    static constexpr std::uint32_t NoTile = 0;
    static constexpr std::uint32_t ExitTile = 1;
    static constexpr std::uint32_t FloorTile = 7;
    static constexpr float CellSize = 32;
    static constexpr int Columns = 25;
    static constexpr int Rows = 18;

    static GameSceneLabyrinth* create();
    bool init() override;
    bool initScene() override;

    virtual engine::TiledLayer* getBackground() { return background; }
    virtual void setBackground(engine::TiledLayer* layer) { background = layer; }
    virtual engine::Sprite* getPlayer() { return player; }
    virtual void setPlayer(engine::Sprite* sprite) { player = sprite; }
    virtual engine::Layer* getLabyrinth() { return labyrinth; }
    virtual void setLabyrinth(engine::Layer* layer) { labyrinth = layer; }

    void movePlayer(Direction direction);

protected:
    bool levelTouchBegan(engine::Touch& touch) override;
    // The map the maze is read from, in the resource folder.
    virtual std::string mapFile() const { return "labyrinthMap.tmx"; }

private:
    // The map added to the labyrinth layer with its "background" layer taken, or null.
    engine::TiledMap* addMap();
    bool addPlayer(const engine::TiledMap& map);
    void addArrowPad();
    void enterCell(engine::Point target, std::uint32_t gid);
    void hitWall();

    engine::RefPtr<engine::TiledLayer> background;
    engine::RefPtr<engine::Sprite> player;
    engine::RefPtr<engine::Layer> labyrinth;
};
