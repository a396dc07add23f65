#pragma once

#include "GameScene.h"
#include "engine/actions/Action.h"
#include "engine/base/RefPtr.h"
#include "engine/render/Sprite.h"

// Level 6: an apple hangs on a rope above a man's head and a hand keeps inviting the player to cut it.
// A cut drops the apple on him; tapping the pulley lowers it, and if the last tap was unhurried he eats it.
class GameSceneCutRope : public GameScene {
public:
    static GameSceneCutRope* create();
    bool init() override;
    bool initScene() override;
    void update(float dt) override;

    virtual void candyDropAction(float duration);
    virtual void cutedRopeAction(engine::Point point);
    virtual void fall();

    engine::Sprite* getRope() const { return rope; }
    engine::Sprite* getApple() const { return apple; }
    engine::Sprite* getHero() const { return hero; }
    engine::Sprite* getPulley() const { return pulley; }
    engine::Sprite* getHand() const { return hand; }
    bool getIsRopeCut() const { return isRopeCut; }
    float getTimeSinceTap() const { return timeSinceTap; }
    float getLastTapInterval() const { return lastTapInterval; }
    float getDropStep() const { return dropStep; }

protected:
    void levelTouchMoved(engine::Touch& touch) override;
    void levelTouchEnded(engine::Touch& touch) override;
    void levelTouchCancelled(engine::Touch& touch) override;

private:
    void addPulleyAndRope();
    void addHand();
    engine::Rect tapZone() const;
    engine::Rect cutZone() const;
    static bool isSwipe(const engine::Touch& touch);
    void cropRope(float length);
    bool appleMeetsHero() const;
    void eatApple();
    void knockOut();

    engine::RefPtr<engine::Sprite> rope;
    engine::RefPtr<engine::Sprite> apple;
    engine::RefPtr<engine::Sprite> hero;
    engine::RefPtr<engine::Sprite> pulley;
    engine::RefPtr<engine::Sprite> hand;
    engine::RefPtr<engine::Action> handAction;
    bool isRopeCut = false;
    float timeSinceTap = -1.0f;
    float lastTapInterval = 0;
    float dropDuration = 1.5f;
    float dropStep = 20;
    int fallSoundId = 0;
    bool isCutSoundPlayed = false;
};
