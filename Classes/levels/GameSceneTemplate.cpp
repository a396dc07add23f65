/*
 * Puts up a single background and keeps no state of its own; the end of a touch leads straight to
 * gameWin.
 */
#include "levels/GameSceneTemplate.h"

GameSceneTemplate* GameSceneTemplate::create() {
    return engine::makeAutoreleased<GameSceneTemplate>();
}

bool GameSceneTemplate::init() {
    if (!initWithTextureName("shutdown")) {
        return false;
    }
    setLevelTag(0);
    setIsTouchAvailable(true);
    return true;
}

bool GameSceneTemplate::initScene() {
    addActor("background.png", middle());
    return true;
}

void GameSceneTemplate::levelTouchEnded(engine::Touch&) {
    // The call comes from a touch, not from an action's callback, so there is no node to hand on.
    gameWin(nullptr, "恭喜过关，好像很厉害的样子!");
}
