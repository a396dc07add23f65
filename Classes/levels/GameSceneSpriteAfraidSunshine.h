#pragma once

#include "GameScene.h"
#include "engine/base/RefPtr.h"
#include "engine/render/Sprite.h"

// Level 12: a ghost flies at the waving man and frightens him to death. Holding the ghost only delays it;
// the sun hidden behind the cloud burns it once the cloud is dragged aside.
class GameSceneSpriteAfraidSunshine : public GameScene {
public:
    static GameSceneSpriteAfraidSunshine* create();
    bool init() override;
    bool initScene() override;

    virtual engine::Sprite* getzombie() { return zombie; }
    virtual void setzombie(engine::Sprite* sprite) { zombie = sprite; }
    virtual engine::Sprite* getactor() { return actor; }
    virtual void setactor(engine::Sprite* sprite) { actor = sprite; }
    virtual engine::Sprite* getcloud() { return cloud; }
    virtual void setcloud(engine::Sprite* sprite) { cloud = sprite; }
    virtual engine::Sprite* getsun() { return sun; }
    virtual void setsun(engine::Sprite* sprite) { sun = sprite; }

    virtual void addBackground();
    virtual void tick(float dt);
    virtual void burn();
    virtual void tickCloudAway(float dt);
    virtual void overTheGame();

    bool getIsZombieFlying() const { return isZombieFlying; }
    bool getIsTouchCloud() const { return isTouchCloud; }
    bool getIsOver() const { return isOver; }
    bool getIsSunOut() const { return isSunOut; }

protected:
    void registerLevelTouches() override;
    bool levelTouchBegan(engine::Touch& touch) override;
    void levelTouchMoved(engine::Touch& touch) override;
    void levelTouchEnded(engine::Touch& touch) override;
    void levelTouchCancelled(engine::Touch& touch) override;

private:
    void sendGhost();
    void holdGhost(int touchId);
    void releaseGhost();
    void rushAtMan();
    void grabCloud(engine::Touch& touch);
    void dragCloud(engine::Point to);
    void uncoverSun();
    void touchOver(engine::Touch& touch);
    void catchMan();

    engine::RefPtr<engine::Sprite> zombie;
    engine::RefPtr<engine::Sprite> actor;
    engine::RefPtr<engine::Sprite> cloud;
    engine::RefPtr<engine::Sprite> sun;
    bool isZombieFlying = false;
    bool isTouchCloud = false;
    bool isOver = false;
    bool isSunOut = false;
    engine::Point cloudTouchStart;
    // The touches that hold the ghost and drag the cloud; their end undoes that even while the level
    // refuses touches (pause menu open, touch switched off).
    static constexpr int NoTouch = -1;
    int ghostHolder = NoTouch;
    int cloudDragger = NoTouch;
};
