#include "LevelItemNode.h"

#include "LevelControler.h"
#include "engine/base/Log.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"

#include <string>

namespace {
constexpr int BatchZ = 2;
constexpr int NumberZ = 3;
// The number sits on its badge at the bottom left; a passed level's check mark balances it at the right.
constexpr engine::Point NumberPlace{-95, -55};
// The digits sit low in their line: the badge follows them a little.
constexpr engine::Point BadgePlace{-95, -58};
constexpr engine::Point PassedMarkPlace{95, -55};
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

    int lastOpen = LevelControler::shareControler()->getLastLevelTag();
    if (levelTag > lastOpen) {
        setIsLock(true);
        addToBatch("lock-level.png", {0, 0});
    }
    // Over the lock's shade, so that a locked level's number reads as clearly as an open one's.
    addToBatch("level-badge.png", BadgePlace);
    if (levelTag < lastOpen) {
        addToBatch("level-passed.png", PassedMarkPlace);
    }
    reorderChild(levelImageactors, BatchZ);

    engine::Label* number = engine::Label::create(std::to_string(levelTag), "fzktjt.ttf", 40);
    number->setPosition(NumberPlace);
    addChild(number, NumberZ);
}

void LevelItemNode::addToBatch(const char* frame, engine::Point position) {
    engine::Sprite* sprite = engine::Sprite::fromFrame(frame);
    sprite->setPosition(position);
    levelImageactors->addChild(sprite);
}
