#pragma once

#include "GameScene.h"

// The minimal level the registry builds for tags it does not know: a tap wins it.
class GameSceneTemplate : public GameScene {
public:
    static GameSceneTemplate* create();
    bool init() override;
    bool initScene() override;

protected:
    void levelTouchEnded(engine::Touch& touch) override;
};
