#pragma once

#include "GameScene.h"

// The minimal level the registry builds for tags it does not know: a tap wins it.
class GameSceneTemplate : public GameScene {
public:
    static GameSceneTemplate* create();
    bool init() override;
    void onEnter() override;
    void onExit() override;
    bool initScene() override;
    bool onTouchBegan(engine::Touch& touch) override;
    void onTouchEnded(engine::Touch& touch) override;
};
