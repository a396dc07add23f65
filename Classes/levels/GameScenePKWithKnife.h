#pragma once

#include "GameScene.h"
#include "engine/base/RefPtr.h"
#include "engine/render/Sprite.h"

// Level 21: the man and a stranger race for a knife; whoever gets it stabs the other. Winning the race
// still loses to the policeman, unless the player leaves the app after the stab and comes back.
class GameScenePKWithKnife : public GameScene {
public:
    // The figures' states.
    static constexpr int Standing = 0;
    static constexpr int Walking = 1;
    static constexpr int Stooping = 2;
    static constexpr int Armed = 3;
    static constexpr int Dead = 4;

    static GameScenePKWithKnife* create();
    bool init() override;
    bool initScene() override;
    // The race: the hint pause, the knife and the two stabs.
    void update(float dt) override;

    virtual engine::Sprite* getMaster() { return master; }
    virtual void setMaster(engine::Sprite* sprite) { master = sprite; }
    virtual engine::Sprite* getStranger() { return stranger; }
    virtual void setStranger(engine::Sprite* sprite) { stranger = sprite; }
    virtual engine::Sprite* getPolice() { return police; }
    virtual void setPolice(engine::Sprite* sprite) { police = sprite; }
    virtual engine::Sprite* getKnife() { return knife; }
    virtual void setKnife(engine::Sprite* sprite) { knife = sprite; }
    virtual engine::Sprite* getTalk() { return talk; }
    virtual void setTalk(engine::Sprite* sprite) { talk = sprite; }

    virtual void walkingAnimation();
    virtual void strangerAnimation();
    virtual void masterStoopKnifeAnimatioin();
    virtual void strangerStoopKnifeAnimatioin();
    virtual void masterWithKnifeAnimation();
    virtual void strangerWithKnifeAnimation();
    virtual void diedAnimation();
    virtual void strangerDiedAnimation();
    virtual void strangerCallFunc();
    virtual void policeMove();
    virtual void policeAnimation();
    virtual void policeStopAnimation();
    virtual void over();
    virtual void win();
    virtual void resumGame();
    // Seconds to walk between the two sprites at 143 points a second.
    virtual float costTime(engine::Node* a, engine::Node* b);
    virtual void changeImage(engine::Sprite* sprite, const char* frameName);

    int getHintCount() const { return hintCount; }
    int getMasterState() const { return masterState; }
    int getStrangerState() const { return strangerState; }

protected:
    void levelTouchEnded(engine::Touch& touch) override;

private:
    void pauseForHint();
    void checkMasterStabs();
    void checkKnifeReached();
    void checkStrangerStabs();

    engine::RefPtr<engine::Sprite> master;
    engine::RefPtr<engine::Sprite> stranger;
    engine::RefPtr<engine::Sprite> police;
    engine::RefPtr<engine::Sprite> knife;
    engine::RefPtr<engine::Sprite> talk;
    int hintCount = 0;
    int masterState = Standing;
    int strangerState = Walking;
};
