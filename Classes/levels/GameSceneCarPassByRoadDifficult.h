#pragma once

#include "GameScene.h"
#include "engine/base/RefPtr.h"
#include "engine/render/Sprite.h"

namespace engine {
struct Acceleration;
class FiniteAction;
} // namespace engine

// Level 22: a stone blocks the road to the finish. Lifting it is no use; three swings of the phone throw
// it off the road, and then the car has to be stopped on the finish.
class GameSceneCarPassByRoadDifficult : public GameScene {
public:
    static constexpr int StoneTag = 2;
    static constexpr int FinishTag = 3;
    static constexpr int BoomTag = 4;
    static constexpr int BackgroundTag = 10;
    // The swing count once the stone has been thrown.
    static constexpr int StoneThrown = 4;

    static GameSceneCarPassByRoadDifficult* create();
    bool init() override;
    bool initScene() override;
    // The stone, finish and wall tests.
    void update(float dt) override;
    // The shake detector.
    void onAcceleration(const engine::Acceleration& reading) override;

    virtual engine::Sprite* getStone() { return stone; }
    virtual void setStone(engine::Sprite* sprite) { stone = sprite; }
    virtual engine::Sprite* getFinish() { return finish; }
    virtual void setFinish(engine::Sprite* sprite) { finish = sprite; }
    virtual engine::Sprite* getcar() { return car; }
    virtual void setcar(engine::Sprite* sprite) { car = sprite; }
    virtual void gameOverAnimation();
    virtual void gameWinAnimation();

    virtual void stoneMoveBool();
    virtual void storeAnimation(float x, float angle);
    virtual void OverAnimation();
    virtual void screencapture(engine::Node* node);

    bool getIsDriving() const { return isDriving; }
    bool getIsTiltReady() const { return isTiltReady; }
    bool getIsStoneUp() const { return isStoneUp; }
    int getShakeCount() const { return shakeCount; }
    int getTiltCounter() const { return tiltCounter; }
    engine::Rect getCarRect() const { return carRect; }

protected:
    void levelTouchMoved(engine::Touch& touch) override;
    void levelTouchEnded(engine::Touch& touch) override;

private:
    void addClouds();
    void startCar();
    void stopCar();
    engine::Point stoneHome() const;
    void liftStone(float dy);
    void countTilt(double x);
    void countSwing(const engine::Acceleration& reading);
    bool readingsCount();
    void crashIntoStone();
    void crashIntoWall();
    void flickerBackground(engine::FiniteAction* then);

    engine::RefPtr<engine::Sprite> stone;
    engine::RefPtr<engine::Sprite> finish;
    engine::RefPtr<engine::Sprite> car;
    bool isDriving = false;
    bool isTiltReady = false;
    bool isStoneUp = false;
    int shakeCount = 0;
    int tiltCounter = 0;
    engine::Rect carRect;
};
