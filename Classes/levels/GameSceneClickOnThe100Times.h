#pragma once

#include "GameScene.h"
#include "engine/base/RefPtr.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"

// Level 2: press the green button a hundred times. Hasty presses do not count, the red button blows up,
// and in the last ten presses the buttons may change places.
class GameSceneClickOnThe100Times : public GameScene {
public:
    static GameSceneClickOnThe100Times* create();
    bool init() override;
    bool initScene() override;
    void update(float dt) override;

protected:
    bool levelTouchBegan(engine::Touch& touch) override;
    void levelTouchEnded(engine::Touch& touch) override;

private:
    // The answer to a touch that came after the wait; true only for a press of the green button.
    bool pressButtons(engine::Touch& touch);
    void pressGreen();
    void blowUpRed();
    void swapButtons();

    engine::RefPtr<engine::Sprite> greenButton;
    engine::RefPtr<engine::Sprite> redButton;
    engine::RefPtr<engine::Label> countLabel;
    int clicksLeft = 100;
    float timeSinceTouch = 0;
};
