/*
 * Builds the batch over UIResoure2.png on entry, not in init, so a subclass can add sprites to it
 * only after this onEnter.
 */
#include "ElseScene.h"

ElseScene* ElseScene::create() {
    return engine::makeAutoreleased<ElseScene>();
}

bool ElseScene::init() {
    return engine::Layer::init();
}

void ElseScene::onEnter() {
    engine::Layer::onEnter();
    everyactors = engine::SpriteBatch::create("UIResoure2.png", 29);
    addChild(everyactors, 0);
}

void ElseScene::onExit() {
    engine::Layer::onExit();
}
