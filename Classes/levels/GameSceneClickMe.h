#pragma once

#include "GameScene.h"
#include "engine/base/RefPtr.h"
#include "engine/render/Sprite.h"

// Level 4: the big button begs to be pressed and blows up; the small menu-like button wins.
class GameSceneClickMe : public GameScene {
public:
    static GameSceneClickMe* create();
    bool init() override;
    bool initScene() override;
    // Low on the right: the answer, the "Menu" button, sits in the top right corner.
    engine::Point messagePlace() const override;

    virtual engine::Sprite* getBtnClickMe() { return btnClickMe; }
    virtual void setBtnClickMe(engine::Sprite* sprite) { btnClickMe = sprite; }
    virtual engine::Sprite* getBtnClickWin() { return btnClickWin; }
    virtual void setBtnClickWin(engine::Sprite* sprite) { btnClickWin = sprite; }

protected:
    void levelTouchEnded(engine::Touch& touch) override;

private:
    void blowUp();
    void win();

    engine::RefPtr<engine::Sprite> btnClickMe;
    engine::RefPtr<engine::Sprite> btnClickWin;
};
