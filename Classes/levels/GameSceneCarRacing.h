#pragma once

#include "GameScene.h"
#include "engine/base/RefPtr.h"
#include "engine/render/Sprite.h"

#include <vector>

// Level 11: a race on a two-lane road against oncoming traffic. Dodging leads nowhere and a crash loses;
// every ninth car is marked Win and comes in the other lane: change lanes and ram it.
class GameSceneCarRacing : public GameScene {
public:
    // Oncoming cars carry their model as their tag; this one is the special car.
    static constexpr int WinCarModel = 9;
    // What winOrLose finds.
    static constexpr int NoHit = 0;
    static constexpr int HitWinCar = 1;
    static constexpr int HitCar = 2;

    static GameSceneCarRacing* create();
    bool init() override;
    bool initScene() override;
    void update(float dt) override;

    virtual engine::Sprite* getBackground1() { return background1; }
    virtual void setBackground1(engine::Sprite* sprite) { background1 = sprite; }
    virtual engine::Sprite* getBackground2() { return background2; }
    virtual void setBackground2(engine::Sprite* sprite) { background2 = sprite; }
    virtual engine::Sprite* getCar() { return car; }
    virtual void setCar(engine::Sprite* sprite) { car = sprite; }

    virtual void addCar();
    virtual int winOrLose();
    virtual void win();
    virtual void lose();

    int getLane() const { return lane; }
    int getCarsUntilWin() const { return carsUntilWin; }
    engine::Sprite* getLastCar() const { return lastCar; }
    engine::Sprite* getExplosion() const { return explosion; }
    const std::vector<engine::RefPtr<engine::Sprite>>& getCars() const { return cars; }

protected:
    bool levelTouchBegan(engine::Touch& touch) override;
    void levelTouchEnded(engine::Touch& touch) override;

private:
    void steer();
    void keepTrafficComing();
    void hit(int result);
    void blowUp();
    void scrollRoad();
    void driveTraffic();
    float laneY(int which) const { return laneBase.y + static_cast<float>(laneGap * which); }

    engine::RefPtr<engine::Sprite> background1;
    engine::RefPtr<engine::Sprite> background2;
    engine::RefPtr<engine::Sprite> car;
    int winCarInterval = 8;
    int carsUntilWin = 8;
    int laneGap = 200;
    int spawnGap = 600;
    int lane = 0;
    // Far enough right that the walkthrough book in the corner leaves the car in the lower lane free.
    engine::Point laneBase{226, 150};
    engine::Point touchStart;
    // Held, not borrowed: on a narrow window the last car can leave the road before the next comes.
    engine::RefPtr<engine::Sprite> lastCar;
    engine::RefPtr<engine::Sprite> explosion;
    std::vector<engine::RefPtr<engine::Sprite>> cars;
};
