#pragma once

#include "GameScene.h"
#include "engine/actions/MoveBy.h"
#include "engine/base/RefPtr.h"
#include "engine/render/Sprite.h"

// Level 7: the car's first start lights a bomb on the road; drive on and it catches the car, drive
// into the land mine and it goes off too. Start and stop at once, let the bomb go off, drag the mine
// away, then drive through.
class GameSceneDrive : public GameScene {
public:
    static constexpr int FlashTag = 102;
    static constexpr int FuseTag = 111;

    static GameSceneDrive* create();
    bool init() override;
    void onExit() override;
    bool initScene() override;
    void update(float dt) override;
    // The car starts half off the left edge, its wheels in the bottom left corner.
    engine::Point walkthroughPlace() const override;

    // The mine goes off: the level is lost.
    virtual void boomAnimation();
    virtual void removeFire();

    engine::Sprite* getBomb() const { return bomb; }
    engine::Sprite* getCar() const { return car; }
    engine::Sprite* getMine() const { return mine; }
    engine::Sprite* getExplosion() const { return explosion; }
    bool getIsCarMoving() const { return isCarMoving; }
    bool getIsFuseLit() const { return isFuseLit; }
    bool getIsBombExploded() const { return isBombExploded; }
    float getFuseTime() const { return fuseTime; }
    unsigned int getEngineSoundId() const { return engineSoundId; }

protected:
    bool levelTouchBegan(engine::Touch& touch) override;
    void levelTouchMoved(engine::Touch& touch) override;
    void levelTouchEnded(engine::Touch& touch) override;
    void levelTouchCancelled(engine::Touch& touch) override;

private:
    void stopCar();
    void startCar();
    void lightFuse();
    bool checkBomb();
    bool checkMine();
    void checkGoal();
    // Whether the blast caught the car.
    bool blowUpBomb();
    void flash();
    // Touch off and no more per-frame checks: the level's outcome is decided.
    void endPlay();
    bool carNearBomb() const;

    engine::RefPtr<engine::Sprite> bomb;
    engine::RefPtr<engine::Sprite> car;
    engine::RefPtr<engine::Sprite> mine;
    engine::RefPtr<engine::MoveBy> driveAction;
    engine::RefPtr<engine::Sprite> explosion;
    bool isMineTouched = false;
    bool isCarMoving = false;
    bool isFuseLit = false;
    bool isBombExploded = false;
    bool isDraggingMine = false;
    float fuseTime = 0;
    unsigned int engineSoundId = 0;
};
