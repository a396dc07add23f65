#pragma once

#include "GameScene.h"
#include "engine/base/RefPtr.h"
#include "engine/render/Sprite.h"

// Level 4: the big button begs to be pressed and blows up; the small menu-like button wins.
class GameSceneClickMe : public GameScene {
public:
    static GameSceneClickMe* create();
    bool init() override;
    void onEnter() override;
    void onExit() override;
    bool initScene() override;
    bool onTouchBegan(engine::Touch& touch) override;
    void onTouchEnded(engine::Touch& touch) override;

    virtual engine::Sprite* getBtnClickMe() { return btnClickMe; }
    virtual void setBtnClickMe(engine::Sprite* sprite) { btnClickMe = sprite; }
    virtual engine::Sprite* getBtnClickWin() { return btnClickWin; }
    virtual void setBtnClickWin(engine::Sprite* sprite) { btnClickWin = sprite; }

private:
    engine::Sprite* addActor(const char* frame, engine::Point position);
    void blowUp();
    void win();

    engine::RefPtr<engine::Sprite> btnClickMe;
    engine::RefPtr<engine::Sprite> btnClickWin;
};
