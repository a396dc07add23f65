#pragma once

#include "GameScene.h"
#include "engine/base/RefPtr.h"
#include "engine/render/Sprite.h"

// Level 3: a tank drives the hero onto a bridge that breaks under it at the middle. Stop the tank, let the
// hero jump out and walk him across step by step.
class GameSceneThroughTheBridge : public GameScene {
public:
    // Tags of the actors. The hero keeps the node default while he rides in the tank.
    static constexpr int TankDriving = 100;
    static constexpr int TankStopped = 101;
    static constexpr int HeroBusy = 100;
    static constexpr int HeroStanding = 101;
    static constexpr int BridgeCollapsing = 100;

    static GameSceneThroughTheBridge* create();
    bool init() override;
    bool initScene() override;
    void update(float dt) override;

    virtual engine::Sprite* getBridge() { return bridge; }
    virtual void setBridge(engine::Sprite* sprite) { bridge = sprite; }
    virtual engine::Sprite* getTanks() { return tanks; }
    virtual void setTanks(engine::Sprite* sprite) { tanks = sprite; }
    virtual engine::Sprite* getHero() { return hero; }
    virtual void setHero(engine::Sprite* sprite) { hero = sprite; }

    virtual void addBackground();
    virtual void addTanksAndHero();
    virtual void addBridge();
    virtual void setHeroCloseToTanks();
    virtual void checkTanksGotoCenter();
    virtual void checkHeroGotoFinish();
    virtual void checkTanksRunOverHero();
    virtual void runTanks();
    virtual void stopTanks();
    virtual void setHeroTagToWalk();
    virtual void setTouchAvailableToTrue();
    virtual void setHeroTagToNoDrive();
    virtual void tanksAndHeroDropDown();
    virtual void heroRunOverDie();

    bool getIsHeroOutOfTank() const { return isHeroOutOfTank; }
    bool getIsFinished() const { return isFinished; }
    bool getIsHeroRunOver() const { return isHeroRunOver; }
    unsigned int getTankSoundId() const { return tankSoundId; }

protected:
    void levelTouchEnded(engine::Touch& touch) override;

private:
    void jumpOut();
    void walkStep();
    void toggleTank();
    bool heroRides() const;

    engine::RefPtr<engine::Sprite> bridge;
    engine::RefPtr<engine::Sprite> tanks;
    engine::RefPtr<engine::Sprite> hero;
    bool isHeroOutOfTank = false;
    bool isFinished = false;
    bool isHeroRunOver = false;
    unsigned int tankSoundId = 0;
};
