#pragma once

#include "GameScene.h"
#include "engine/base/RefPtr.h"
#include "engine/render/Sprite.h"

// Level 10: the hero and Grumsk the boxer square up; touching either man sets the boxer charging and
// the hero is knocked out. A wink from the hero's eye sends a heart over; a tap on the boxer's eye once it
// has arrived makes them fall in love.
class GameSceneFightForPrincess : public GameScene {
public:
    // Tags of the actions that tell the touch handler what is under way.
    static constexpr int FighterWalking = 1;
    static constexpr int ActorWinking = 2;
    static constexpr int HeartFlying = 3;
    static constexpr int FighterBlushing = 4;
    static constexpr int SparksFlying = 5;
    static constexpr int FighterPunching = 6;
    static constexpr int ActorFalling = 7;

    static GameSceneFightForPrincess* create();
    bool init() override;
    bool initScene() override;
    // The hints send the player to the boxer's eye, which the bubble's usual corner covers.
    engine::Point messagePlace() const override;

    virtual engine::Sprite* getactorEye() { return actorEye; }
    virtual void setactorEye(engine::Sprite* sprite) { actorEye = sprite; }
    virtual engine::Sprite* getfightEye() { return fightEye; }
    virtual void setfightEye(engine::Sprite* sprite) { fightEye = sprite; }
    virtual engine::Sprite* getheart() { return heart; }
    virtual void setheart(engine::Sprite* sprite) { heart = sprite; }
    virtual engine::Sprite* getelectricity() { return electricity; }
    virtual void setelectricity(engine::Sprite* sprite) { electricity = sprite; }
    virtual engine::Sprite* getactor() { return actor; }
    virtual void setactor(engine::Sprite* sprite) { actor = sprite; }
    virtual engine::Sprite* getfighter() { return fighter; }
    virtual void setfighter(engine::Sprite* sprite) { fighter = sprite; }
    virtual engine::Sprite* getlbFight() { return lbFight; }
    virtual void setlbFight(engine::Sprite* sprite) { lbFight = sprite; }
    virtual engine::Sprite* getlbLove() { return lbLove; }
    virtual void setlbLove(engine::Sprite* sprite) { lbLove = sprite; }

    virtual void addBackground();
    virtual void tick1(float dt);
    virtual void CallHeartDisappear();
    virtual void CallFallInLove();
    virtual void WinTheGame();
    virtual void FighterHit();
    virtual void ActorDie();
    virtual void ActorScreem();

    bool getHasWinked() const { return hasWinked; }
    bool getIsInLove() const { return isInLove; }
    bool getIsHit() const { return isHit; }
    engine::Sprite* getBigLove() const { return bigLove; }
    // Each man's once-only marker: the hero's is set by the wink, the boxer's by the sparks.
    static bool isMarked(const engine::Node* man);

protected:
    bool levelTouchBegan(engine::Touch& touch) override;

private:
    bool fighterBusy() const;
    bool eyeOfFighterAnswers() const;
    bool touchFighterEye();
    bool touchActorEye();
    void startCharge();
    static void mark(engine::Node* man);

    engine::RefPtr<engine::Sprite> actorEye;
    engine::RefPtr<engine::Sprite> fightEye;
    engine::RefPtr<engine::Sprite> heart;
    engine::RefPtr<engine::Sprite> electricity;
    engine::RefPtr<engine::Sprite> actor;
    engine::RefPtr<engine::Sprite> fighter;
    engine::RefPtr<engine::Sprite> lbFight;
    engine::RefPtr<engine::Sprite> lbLove;
    bool hasWinked = false;
    bool isInLove = false;
    bool isHit = false;
    engine::RefPtr<engine::Sprite> bigLove;
};
