/*
 * Holds the sprites and flags of a chase level whose street scrolls by timers. initScene builds
 * the sprites and starts tick1; a tap on the arrow hands over to tick2 and tickWin, while a bite
 * ends in removeLayerColor. The sprites are kept through RefPtr, and the accessors deal in plain
 * pointers that are null until the scene is built.
 */
#pragma once

#include "GameScene.h"
#include "engine/base/RefPtr.h"
#include "engine/render/Sprite.h"

// Level 13: a dog chases the man down an endless street and bites him. Among the signs that scroll past
// there is a back arrow: tap it and the man turns and chases the dog.
class GameSceneRunAfter : public GameScene {
public:
    // The white flash over the scene while the dog bites.
    static constexpr int FlashTag = 1;

    static GameSceneRunAfter* create();
    bool init() override;
    bool initScene() override;

    virtual engine::Sprite* getbackTurn() { return backTurn; }
    virtual void setbackTurn(engine::Sprite* sprite) { backTurn = sprite; }
    virtual engine::Sprite* getbg1() { return bg1; }
    virtual void setbg1(engine::Sprite* sprite) { bg1 = sprite; }
    virtual engine::Sprite* getbg2() { return bg2; }
    virtual void setbg2(engine::Sprite* sprite) { bg2 = sprite; }
    virtual engine::Sprite* getactor() { return actor; }
    virtual void setactor(engine::Sprite* sprite) { actor = sprite; }
    virtual engine::Sprite* getmonster() { return monster; }
    virtual void setmonster(engine::Sprite* sprite) { monster = sprite; }
    virtual engine::Sprite* getsign_1() { return sign_1; }
    virtual void setsign_1(engine::Sprite* sprite) { sign_1 = sprite; }
    virtual engine::Sprite* getsign_2() { return sign_2; }
    virtual void setsign_2(engine::Sprite* sprite) { sign_2 = sprite; }
    virtual engine::Sprite* getsign_3() { return sign_3; }
    virtual void setsign_3(engine::Sprite* sprite) { sign_3 = sprite; }
    virtual engine::Sprite* getsign_4() { return sign_4; }
    virtual void setsign_4(engine::Sprite* sprite) { sign_4 = sprite; }
    virtual engine::Sprite* getsign_5() { return sign_5; }
    virtual void setsign_5(engine::Sprite* sprite) { sign_5 = sprite; }
    virtual engine::Sprite* getsign_6() { return sign_6; }
    virtual void setsign_6(engine::Sprite* sprite) { sign_6 = sprite; }

    // Pins the signs and the arrow to their halves; call it after moving bg1 or bg2.
    virtual void adaptBG();
    // The chase: scrolls left and checks for the bite.
    virtual void tick1(float dt);
    // The way back: scrolls right, with no bite check.
    virtual void tick2(float dt);
    // Fires once, three seconds after the man has turned.
    virtual void tickWin(float dt);
    virtual void removeLayerColor();

    bool getIsBackRun() const { return isBackRun; }
    bool getIsBitten() const { return isBitten; }

protected:
    bool levelTouchBegan(engine::Touch& touch) override;

private:
    void addStreet();
    void addRunners();
    bool dogReachesMan() const;
    // Starts the flash and the boom and locks the touches; the loss follows when the boom has
    // played.
    void bite();
    void turnBack();

    engine::RefPtr<engine::Sprite> backTurn;
    engine::RefPtr<engine::Sprite> bg1;
    engine::RefPtr<engine::Sprite> bg2;
    engine::RefPtr<engine::Sprite> actor;
    engine::RefPtr<engine::Sprite> monster;
    engine::RefPtr<engine::Sprite> sign_1;
    engine::RefPtr<engine::Sprite> sign_2;
    engine::RefPtr<engine::Sprite> sign_3;
    engine::RefPtr<engine::Sprite> sign_4;
    engine::RefPtr<engine::Sprite> sign_5;
    engine::RefPtr<engine::Sprite> sign_6;
    // Set by turnBack and not cleared again during play.
    bool isBackRun = false;
    // Set by bite, so that tick1 starts it once.
    bool isBitten = false;
};
