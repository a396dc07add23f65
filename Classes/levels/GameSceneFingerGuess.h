#pragma once

#include "GameScene.h"
#include "engine/base/RefPtr.h"
#include "engine/render/Sprite.h"

// Level 23: rock-paper-scissors against the computer, which always answers with the winning gesture. Pick
// a gesture, drag your fist over to the computer's side so that the fists swap places, then confirm: the
// computer's winning answer now stands on your side.
class GameSceneFingerGuess : public GameScene {
public:
    // The side a fist is sent to: the left spot (unmirrored) or the right one (mirrored).
    enum LocationAnimation { LeftSide = 0, RightSide = 1 };
    // The gesture on the player's fist, kept in its user data.
    enum Gesture { NoGesture = 0, Scissors = 1, Rock = 2, Paper = 3 };
    // The waiting animation's tag, so that showing a gesture stops it and leaves a move running.
    static constexpr int WaitingTag = 1;

    static GameSceneFingerGuess* create();
    bool init() override;
    bool initScene() override;

    virtual engine::Sprite* getShear() { return shear; }
    virtual void setShear(engine::Sprite* sprite) { shear = sprite; }
    virtual engine::Sprite* getStone() { return stone; }
    virtual void setStone(engine::Sprite* sprite) { stone = sprite; }
    virtual engine::Sprite* getCloth() { return cloth; }
    virtual void setCloth(engine::Sprite* sprite) { cloth = sprite; }
    virtual engine::Sprite* getEnsure() { return ensure; }
    virtual void setEnsure(engine::Sprite* sprite) { ensure = sprite; }
    virtual engine::Sprite* getPlayerResult() { return playerResult; }
    virtual void setPlayerResult(engine::Sprite* sprite) { playerResult = sprite; }
    virtual engine::Sprite* getMasterResult() { return masterResult; }
    virtual void setMasterResult(engine::Sprite* sprite) { masterResult = sprite; }

    void initBackground();
    void initTool();
    void initButton();
    void initResult();
    void playAnimation(engine::Sprite* sprite, LocationAnimation side);
    void moveAnimation(engine::Sprite* sprite, engine::Point point);
    void changeImage(engine::Sprite* sprite, const char* frameName);
    void movePlayerResult();
    void winAnimation();
    void overAnimation();
    void changeImageAuto();
    void judgeResult();
    void win();
    void over();

    bool getIsChosen() const { return isChosen; }
    LocationAnimation getMasterSide() const { return masterSide; }
    int getIsSwapped() const { return isSwapped; }
    static Gesture gestureOf(engine::Sprite* fist);
    engine::Point leftSpot() const;
    engine::Point rightSpot() const;

protected:
    bool levelTouchBegan(engine::Touch& touch) override;
    void levelTouchMoved(engine::Touch& touch) override;
    void levelTouchEnded(engine::Touch& touch) override;

private:
    bool fistIsFree(engine::Touch& touch);
    void confirm();
    void pickGestureAt(engine::Touch& touch);
    void showGesture(Gesture gesture, const char* frameName);

    engine::RefPtr<engine::Sprite> shear;
    engine::RefPtr<engine::Sprite> stone;
    engine::RefPtr<engine::Sprite> cloth;
    engine::RefPtr<engine::Sprite> ensure;
    engine::RefPtr<engine::Sprite> playerResult;
    engine::RefPtr<engine::Sprite> masterResult;
    bool isChosen = false;
    bool isDragHand = false;
    LocationAnimation masterSide = LeftSide;
    int isSwapped = 0;
};
