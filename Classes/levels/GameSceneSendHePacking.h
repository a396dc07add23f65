#pragma once

#include "GameScene.h"
#include "engine/base/RefPtr.h"
#include "engine/render/Sprite.h"

// Level 19: scare the pacing man off with a gunshot without hitting him. The bullet outruns him unless
// the slow knob, hidden at the far end of the MENU bar, is dragged into view and tapped after the shot.
class GameSceneSendHePacking : public GameScene {
public:
    static GameSceneSendHePacking* create();
    bool init() override;
    bool initScene() override;
    void update(float dt) override;

    virtual engine::Sprite* getGun() { return gun; }
    virtual void setGun(engine::Sprite* sprite) { gun = sprite; }
    virtual engine::Sprite* getBullet() { return bullet; }
    virtual void setBullet(engine::Sprite* sprite) { bullet = sprite; }
    virtual engine::Sprite* getPlayer() { return player; }
    virtual void setPlayer(engine::Sprite* sprite) { player = sprite; }
    virtual engine::Sprite* getBulletMenu() { return bulletMenu; }
    virtual void setBulletMenu(engine::Sprite* sprite) { bulletMenu = sprite; }
    virtual engine::Sprite* getSlowBullet() { return slowBullet; }
    virtual void setSlowBullet(engine::Sprite* sprite) { slowBullet = sprite; }

    virtual void gunShoot();

    bool getIsShot() const { return isShot; }
    bool getIsDragMenu() const { return isDragMenu; }

protected:
    bool levelTouchBegan(engine::Touch& touch) override;
    void levelTouchMoved(engine::Touch& touch) override;

private:
    void addPlayer();
    void addBulletMenu();
    void slowDownBullet();
    void checkBulletHitsPlayer();
    void checkPlayerEscaped();

    engine::RefPtr<engine::Sprite> gun;
    engine::RefPtr<engine::Sprite> bullet;
    engine::RefPtr<engine::Sprite> player;
    engine::RefPtr<engine::Sprite> bulletMenu;
    engine::RefPtr<engine::Sprite> slowBullet;
    bool isShot = false;
    bool isDragMenu = false;
};
