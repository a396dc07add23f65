#pragma once

#include "GameScene.h"
#include "engine/base/RefPtr.h"
#include "engine/render/Sprite.h"
#include "levels/Hole.h"

#include <vector>

// Level 9: a man pops out of one of six holes. Tapping him only makes him pop up elsewhere, and the water
// tap floods him out; seal the five other holes with the rock, then tap him, and he is caught.
class GameSceneCatchMouse : public GameScene {
public:
    static GameSceneCatchMouse* create();
    bool init() override;
    void onExit() override;
    bool initScene() override;
    // Up in the sky: the usual place would hide the tap, the way out of this level.
    engine::Point messagePlace() const override;
    void update(float dt) override;

    virtual const std::vector<engine::RefPtr<Hole>>& getHoles() { return holes; }
    virtual void setHoles(const std::vector<engine::RefPtr<Hole>>& list) { holes = list; }
    virtual Hole* getRock() { return rock; }
    virtual void setRock(Hole* sprite) { rock = sprite; }
    virtual engine::Sprite* getTap() { return tap; }
    virtual void setTap(engine::Sprite* sprite) { tap = sprite; }
    virtual engine::Sprite* getPlayer() { return player; }
    virtual void setPlayer(engine::Sprite* sprite) { player = sprite; }

    virtual void playerPosition(int index);
    virtual int randPosition();
    virtual bool haveNotClose(int index);
    virtual void addStoneInPosition(float x, float y);
    virtual void waterAction();

    int getPlayerHole() const { return playerHole; }
    int getClosedCount() const { return closedCount; }
    int getHoleCount() const { return holeCount; }
    float getSinceTouch() const { return sinceTouch; }
    // Where hole i lies.
    engine::Point holePosition(int index) const;

protected:
    bool levelTouchBegan(engine::Touch& touch) override;
    void levelTouchEnded(engine::Touch& touch) override;

private:
    bool addHoles();
    void flood();
    // What a hit on hole i does; false once the handling of the touch ends.
    bool hitHole(int index);
    bool playerIn(int index) const { return playerHole == index; }

    std::vector<engine::RefPtr<Hole>> holes;
    engine::RefPtr<Hole> rock;
    engine::RefPtr<engine::Sprite> tap;
    engine::RefPtr<engine::Sprite> player;
    int playerHole = 0;
    int closedCount = 1;
    int holeCount = 6;
    float sinceTouch = 0;
};
