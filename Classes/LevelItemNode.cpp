#include "LevelItemNode.h"

#include "LevelControler.h"
#include "engine/base/Log.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"

#include <string>

namespace {
constexpr int BatchZ = 2;
constexpr int NumberZ = 3;
} // namespace

LevelItemNode* LevelItemNode::create(int levelTag, engine::Size size) {
    return engine::makeAutoreleased<LevelItemNode>(levelTag, size);
}

bool LevelItemNode::initWithLevel(int tag, engine::Size size) {
    setLevelTag(tag);
    setContentSize(size);
    return true;
}

void LevelItemNode::onEnter() {
    engine::Node::onEnter();
    setLevelImageactors(engine::SpriteBatch::create("level_image.png", 29));
    addChild(levelImageactors);
    onCreateMenu();
}

void LevelItemNode::onCreateMenu() {
    const char* coverName = LevelControler::getSceneCoverByTag(levelTag);
    engine::Log::debug(coverName);
    engine::Sprite* cover = engine::Sprite::fromFrame(coverName);
    cover->setPosition(0, 0);
    levelImageactors->addChild(cover);
    reorderChild(levelImageactors, BatchZ);

    engine::Label* number = engine::Label::create(std::to_string(levelTag), "fzktjt.ttf", 40);
    number->setPosition(-95, -55);
    addChild(number, NumberZ);

    if (levelTag > LevelControler::shareControler()->getLastLevelTag()) {
        setIsLock(true);
        engine::Sprite* lock = engine::Sprite::fromFrame("lock-level.png");
        lock->setPosition(0, 0);
        levelImageactors->addChild(lock);
        reorderChild(levelImageactors, BatchZ);
    }
}
