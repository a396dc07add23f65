#include "levels/GameSceneDrive.h"

#include "Utils.h"
#include "VoiceUtil.h"
#include "engine/actions/Blink.h"
#include "engine/actions/Call.h"
#include "engine/actions/CallWithNode.h"
#include "engine/actions/Forever.h"
#include "engine/actions/RemoveSelf.h"
#include "engine/actions/RotateBy.h"
#include "engine/actions/Sequence.h"
#include "engine/input/Touch.h"
#include "engine/render/ColorLayer.h"

#include <algorithm>
#include <vector>

using engine::Point;
using engine::Rect;

namespace {
constexpr float FuseDelay = 1.6f;
// The bomb catches a car whose front is past this point (from the middle) when it goes off.
constexpr float BombReach = -150;
// The road's end, from the middle; the drive covers it from x = 0 in one go.
constexpr float GoalDistance = 450;
constexpr float DriveTime = 5;
// The mine cannot be lifted higher than this (from the middle).
constexpr float MineCeiling = -90;

engine::FiniteAction* explosionFrames() {
    return Utils::createFramesAnimate(0.3f, 0.2f, 5, {"blow_up_01.png", "blow_up_02.png", "blow_up_03.png"});
}

// A w x h rectangle centred on the node's position.
Rect changeRect(const engine::Node* node, float w, float h) {
    Point p = node->getPosition();
    return Rect(p.x - w / 2, p.y - h / 2, w, h);
}
} // namespace

GameSceneDrive* GameSceneDrive::create() {
    return engine::makeAutoreleased<GameSceneDrive>();
}

bool GameSceneDrive::init() {
    if (!initWithTextureName("drive")) {
        return false;
    }
    setLevelTag(7);
    setIsTouchAvailable(true);
    driveAction = engine::MoveBy::create(DriveTime, Point(winSize().width / 2 + GoalDistance, 0));
    startUpdate();
    return true;
}

void GameSceneDrive::onExit() {
    driveAction = nullptr;
    GameScene::onExit();
}

engine::Point GameSceneDrive::walkthroughPlace() const {
    // In the sky above the car's start, clear of the coins and of every place the car drives through.
    return {65, 480};
}

bool GameSceneDrive::initScene() {
    getMessages().push_back("车不能太靠近炸弹!");
    getMessages().push_back("引爆炸弹后，把车停\n下来。");
    getMessages().push_back("拖动地雷将其移开。");
    startMusic("bao-zhou.mp3");
    addActor("background.png", middle());
    car = addActor("car.png", middle() + Point(-winSize().width / 2, -165), 1000);
    bomb = addActor("boom.png", middle() + Point(17, -212));
    mine = addActor("mine.png", middle() + Point(314, -228));
    explosion = engine::Sprite::fromFrame("blow_up_01.png");
    explosion->setPosition(middle());
    addChild(explosion, 2);
    explosion->setVisible(false);
    return true;
}

bool GameSceneDrive::levelTouchBegan(engine::Touch& touch) {
    // The flags belong to this touch: one that ended unseen (cancelled, or lifted while paused) leaves
    // nothing behind.
    isMineTouched = false;
    isDraggingMine = false;
    if (checkTouch(touch, car, 0, 0)) {
        if (isCarMoving) {
            stopCar();
        } else {
            startCar();
        }
        isCarMoving = !isCarMoving;
    } else if (checkTouch(touch, mine, 0, 0)) {
        isMineTouched = true;
        isDraggingMine = true;
    }
    return true;
}

void GameSceneDrive::stopCar() {
    VoiceUtil::pauseEffect(static_cast<int>(engineSoundId));
    car->stopAction(driveAction);
}

void GameSceneDrive::startCar() {
    if (engineSoundId != 0) {
        VoiceUtil::resumeEffect(static_cast<int>(engineSoundId));
    } else {
        engineSoundId = VoiceUtil::playEffect("drive_car.mp3", false);
    }
    // Each start covers the whole road length again from where the car stands.
    car->run(driveAction);
    if (!isFuseLit) {
        lightFuse();
    }
}

void GameSceneDrive::lightFuse() {
    engine::Sprite* fuse = addActor("line-of-fire.png", middle() + Point(48, -165));
    fuse->setTag(FuseTag);
    engine::RotateBy* sway = engine::RotateBy::create(0.1f, 10);
    fuse->run(engine::Forever::create(engine::Sequence::create(sway, sway->reverse())));
    isFuseLit = true;
}

void GameSceneDrive::levelTouchMoved(engine::Touch& touch) {
    isMineTouched = false;
    if (!isDraggingMine) {
        return;
    }
    Point p = touch.getLocation();
    p.y = std::min(p.y, winSize().height / 2 + MineCeiling);
    mine->setPosition(p);
}

void GameSceneDrive::levelTouchEnded(engine::Touch&) {
    isDraggingMine = false;
    if (isMineTouched) {
        isMineTouched = false;
        boomAnimation();
        endPlay();
    }
}

void GameSceneDrive::levelTouchCancelled(engine::Touch&) {
    // A touch taken away from the level is no tap on the mine.
    isMineTouched = false;
    isDraggingMine = false;
}

void GameSceneDrive::boomAnimation() {
    VoiceUtil::playEffect("drive_boom.mp3", false);
    // The bomb's blast may still be playing on the shared sprite; its hiding call must not cut this one.
    explosion->stopAllActions();
    explosion->setPosition(mine->getPosition());
    explosion->setVisible(true);
    explosion->run(
        engine::Sequence::create(explosionFrames(), engine::CallWithNode::create([this](engine::Node* node) {
                                     gameOver(node, "怎么被炸掉了;\n卧槽！！！");
                                 })));
    car->stopAction(driveAction);
    flash();
    VoiceUtil::stopEffect(static_cast<int>(engineSoundId));
}

void GameSceneDrive::removeFire() {
    explosion->setVisible(false);
}

void GameSceneDrive::flash() {
    engine::ColorLayer* flash = engine::ColorLayer::create(engine::Color4{222, 222, 222, 250});
    flash->setPosition(0, 0);
    addChild(flash, 200, FlashTag);
    flash->run(engine::Sequence::create(engine::Blink::create(1, 5), engine::RemoveSelf::create()));
}

void GameSceneDrive::endPlay() {
    setIsTouchAvailable(false);
    stopUpdate();
}

void GameSceneDrive::update(float dt) {
    if (isFuseLit) {
        fuseTime += dt;
    }
    // Once the car is blown up nothing more happens this frame.
    if (checkBomb() || checkMine()) {
        return;
    }
    checkGoal();
}

bool GameSceneDrive::checkBomb() {
    if (fuseTime <= FuseDelay || isBombExploded) {
        return false;
    }
    return blowUpBomb();
}

bool GameSceneDrive::carNearBomb() const {
    return car->getPositionX() + car->getContentSize().width / 2 > winSize().width / 2 + BombReach;
}

bool GameSceneDrive::blowUpBomb() {
    VoiceUtil::playEffect("drive_boom.mp3", false);
    std::vector<engine::FiniteAction*> steps{explosionFrames()};
    bool carLost = carNearBomb();
    if (carLost) {
        car->stopAction(driveAction);
        steps.push_back(engine::CallWithNode::create(
            [this](engine::Node* node) { gameOver(node, "怎么被炸掉了,卧槽！！！"); }));
        VoiceUtil::stopEffect(static_cast<int>(engineSoundId));
        // The car is lost: no stopping, no mine and no second dialog during the blast.
        endPlay();
    }
    steps.push_back(engine::Call::create([this] { removeFire(); }));
    explosion->setPosition(bomb->getPosition());
    explosion->setVisible(true);
    explosion->run(engine::Sequence::create(steps));
    flash();
    getActors()->removeChild(bomb, true);
    getActors()->removeChildByTag(FuseTag, true);
    bomb = nullptr;
    isBombExploded = true;
    return carLost;
}

bool GameSceneDrive::checkMine() {
    Rect mineZone = changeRect(mine, 100, 100);
    mineZone.origin.x -= 20;
    mineZone.size.width += 20;
    Rect carZone = changeRect(car, 230, 110);
    carZone.origin.y = car->getPositionY() - car->getContentSize().height / 2 - 30;
    if (!Utils::boxesMeet(mineZone, carZone)) {
        return false;
    }
    boomAnimation();
    endPlay();
    return true;
}

void GameSceneDrive::checkGoal() {
    if (car->getPositionX() < winSize().width / 2 + GoalDistance) {
        return;
    }
    VoiceUtil::playEffect("jian-xiao.mp3", false);
    VoiceUtil::stopEffect(static_cast<int>(engineSoundId));
    gameWin(nullptr, "卧槽!\n就这样被你过了！");
    endPlay();
}
