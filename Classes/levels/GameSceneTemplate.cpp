#include "levels/GameSceneTemplate.h"

#include "engine/render/Sprite.h"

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

void GameSceneTemplate::onEnter() {
    GameScene::onEnter();
    registerTouches(0, false);
}

void GameSceneTemplate::onExit() {
    unregisterTouches();
    GameScene::onExit();
}

bool GameSceneTemplate::initScene() {
    engine::Sprite* background = engine::Sprite::fromFrame("background.png");
    background->setPosition(middle());
    getActors()->addChild(background);
    return true;
}

bool GameSceneTemplate::onTouchBegan(engine::Touch& touch) {
    return GameScene::onTouchBegan(touch);
}

void GameSceneTemplate::onTouchEnded(engine::Touch& touch) {
    if (GameScene::onTouchBegan(touch)) {
        gameWin(nullptr, "恭喜过关，好像很厉害的样子!");
    }
}
