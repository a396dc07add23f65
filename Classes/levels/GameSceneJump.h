#pragma once

#include "GameScene.h"
#include "engine/base/RefPtr.h"
#include "engine/render/Sprite.h"

// Level 24, the last: a man on a tall ladder by a fire must jump. From the top he dies; dragging the
// ladder down first makes the jump a safe one.
class GameSceneJump : public GameScene {
public:
    // The ladder's height range: its starting height is the highest, and this the lowest.
    static constexpr float LowestLadderY = -100;
    // A jump from a ladder at this height or lower is survived.
    static constexpr float SafeLadderY = -20;

    static GameSceneJump* create();
    bool init() override;
    bool initScene() override;

    virtual engine::Sprite* getMaster() { return master; }
    virtual void setMaster(engine::Sprite* sprite) { master = sprite; }
    virtual engine::Sprite* getLadder() { return ladder; }
    virtual void setLadder(engine::Sprite* sprite) { ladder = sprite; }

    virtual void initMasterAndLadder();
    virtual void initFireAndBackground();
    virtual void Drag(float dy);
    virtual void masterJumpAnimation();
    virtual void masterDied();
    virtual void masterWinAnimation();
    virtual void changeImage(engine::Sprite* sprite, const char* frameName);
    virtual void win();
    virtual void over();

    bool getIsDragging() const { return isDragging; }
    bool getIsJumping() const { return isJumping; }
    float highestLadderY() const;

protected:
    bool levelTouchBegan(engine::Touch& touch) override;
    void levelTouchMoved(engine::Touch& touch) override;
    void levelTouchEnded(engine::Touch& touch) override;
    void levelTouchCancelled(engine::Touch& touch) override;

private:
    void placeMasterOnLadder();
    bool ladderInRange() const;
    bool startsJump(engine::Touch& touch);

    engine::RefPtr<engine::Sprite> master;
    engine::RefPtr<engine::Sprite> ladder;
    bool isDragging = false;
    bool isJumping = false;
};
