#pragma once

#include "GameScene.h"
#include "engine/base/RefPtr.h"
#include "engine/render/Sprite.h"

// Level 8: a man strolls towards the cliff's edge under a sign that says there is no danger. Rub the
// "no" off the sign and he stops in time; tap him then and he laughs it off and walks back.
class GameSceneCliff : public GameScene {
public:
    static GameSceneCliff* create();
    bool init() override;
    bool initScene() override;

    virtual engine::Sprite* getsign() { return sign; }
    virtual void setsign(engine::Sprite* sprite) { sign = sprite; }
    virtual engine::Sprite* getactor() { return actor; }
    virtual void setactor(engine::Sprite* sprite) { actor = sprite; }
    virtual engine::Sprite* getlabel() { return label; }
    virtual void setlabel(engine::Sprite* sprite) { label = sprite; }
    virtual engine::Sprite* getroad() { return road; }
    virtual void setroad(engine::Sprite* sprite) { road = sprite; }

    virtual void addBackground();
    virtual void startWalk();
    virtual void isCleaned();
    virtual void fallDown();
    virtual void Die();
    virtual void walkToCliffRight();
    virtual void turnBack();
    virtual void hadWin();

    bool getIsRubbing() const { return isRubbing; }
    bool getHasFallen() const { return hasFallen; }
    bool getIsWarned() const { return isWarned; }
    // The x of the road's right edge, where the cliff drops away.
    float roadEnd() const;

protected:
    bool levelTouchBegan(engine::Touch& touch) override;
    void levelTouchMoved(engine::Touch& touch) override;

private:
    bool pastSaving() const;
    void rubLabel(int below);
    void runWalkAnimation();

    engine::RefPtr<engine::Sprite> sign;
    engine::RefPtr<engine::Sprite> actor;
    engine::RefPtr<engine::Sprite> label;
    engine::RefPtr<engine::Sprite> road;
    bool isRubbing = false;
    bool hasFallen = false;
    bool isWarned = false;
};
