/*
 * Scrolls a street of two background halves behind a man who stays in place and a dog that slowly
 * closes in on him. tick1 moves the street and checks for the bite until the player taps the arrow
 * sign, which travels with the street. turnBack then swaps tick1 for tick2, which scrolls the
 * other way, and tickWin ends the level three seconds later. Both the bite and the turn switch
 * touches off.
 */
#include "levels/GameSceneRunAfter.h"

#include "Utils.h"
#include "VoiceUtil.h"
#include "engine/actions/Blink.h"
#include "engine/actions/Call.h"
#include "engine/actions/CallWithNode.h"
#include "engine/actions/Forever.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/Sequence.h"
#include "engine/render/ColorLayer.h"

using engine::Point;

namespace {
// Where each sign stands on its half of the street.
const Point Sign1Offset(-81, -60);
const Point Sign2Offset(451, -61);
const Point Sign3Offset(642, 26);
const Point Sign4Offset(-81, -35);
const Point Sign5Offset(642, -45);
const Point Sign6Offset(-348, -45);
const Point ArrowOffset(-348, 10);
// The halves overlap at their seam so that no gap shows between them.
constexpr float ForwardSeam = 2;
constexpr float BackwardSeam = 4;
// Each frame the street moves by its speed times the frame time and, besides, a fixed 7 points: the level
// is paced for 60 frames a second, which the game's loop holds to.
constexpr float ForwardSpeed = 250;
constexpr float BackwardSpeed = 850;
// At 60 frames a second the street advances 250 / 60 + 7, about 11.2 points a frame, and returns
// 850 / 60 - 7, about 7.2. tick2 subtracts this step, so it scrolls back only while a frame lasts
// longer than 7 / 850 seconds.
constexpr float StepPerFrame = 7;
// Only the middle fifth of the dog's box bites.
constexpr float DogFlank = 0.4f;
} // namespace

GameSceneRunAfter* GameSceneRunAfter::create() {
    return engine::makeAutoreleased<GameSceneRunAfter>();
}

bool GameSceneRunAfter::init() {
    if (!initWithTextureName("run_after")) {
        return false;
    }
    setLevelTag(13);
    setIsTouchAvailable(true);
    return true;
}

bool GameSceneRunAfter::initScene() {
    startMusic("runafter_BG.mp3");
    getMessages().push_back("注意滚动的背景");
    getMessages().push_back("其实，只要你比狗凶，\n狗就会怕你的！");
    getMessages().push_back("在滚动的背景点返回\n箭头！");
    VoiceUtil::playEffect("runafter_run_seven.mp3", false);
    addStreet();
    addRunners();
    schedule("tick1", [this](float dt) { tick1(dt); });
    VoiceUtil::playEffect("runafter_dogwan.mp3", false);
    return true;
}

void GameSceneRunAfter::addStreet() {
    bg1 = addActor("bg1.png", middle());
    bg2 = addActor("bg2.png", middle() + Point(bg1->getContentSize().width - ForwardSeam, 0));
    sign_1 = addActor("sign_1.png", bg1->getPosition() + Sign1Offset);
    sign_2 = addActor("sign_2.png", bg1->getPosition() + Sign2Offset);
    sign_3 = addActor("sign_3.png", bg1->getPosition() + Sign3Offset);
    sign_4 = addActor("sign_4.png", bg2->getPosition() + Sign4Offset);
    sign_5 = addActor("sign_5.png", bg2->getPosition() + Sign5Offset);
    sign_6 = addActor("sign_6.png", bg1->getPosition() + Sign6Offset);
    backTurn = addActor("sign_7.png", bg1->getPosition() + ArrowOffset);
}

void GameSceneRunAfter::addRunners() {
    monster = addActor("dog_1.png", middle() + Point(-255, -132));
    actor = addActor("man_1.png", middle() + Point(120, -50));
    actor->run(
        engine::Forever::create(Utils::createFramesAnimate(0.3f, 0.3f, 1, {"man_2.png", "man_1.png"})));
    monster->run(
        engine::Forever::create(Utils::createFramesAnimate(0.3f, 0.3f, 1, {"dog_2.png", "dog_1.png"})));
    // The dog would cover the 375 points to the man's x in 8 seconds, about 47 a second, which
    // sets the player's time limit. The bite comes before arrival, once the middle of the dog's
    // box meets the man's box.
    monster->run(engine::MoveTo::create(8, Point(actor->getPositionX(), monster->getPositionY())));
}

// Places the signs from their half's position instead of stepping them, so they follow when a half
// jumps to the other end. Each sign must use the same half and offset as in addStreet.
void GameSceneRunAfter::adaptBG() {
    sign_1->setPosition(bg1->getPosition() + Sign1Offset);
    sign_2->setPosition(bg1->getPosition() + Sign2Offset);
    sign_3->setPosition(bg1->getPosition() + Sign3Offset);
    sign_4->setPosition(bg2->getPosition() + Sign4Offset);
    sign_5->setPosition(bg2->getPosition() + Sign5Offset);
    sign_6->setPosition(bg1->getPosition() + Sign6Offset);
    backTurn->setPosition(bg1->getPosition() + ArrowOffset);
}

void GameSceneRunAfter::tick1(float dt) {
    // isBitten keeps the bite from repeating while the street scrolls on behind the explosion.
    if (!isBitten && dogReachesMan()) {
        bite();
        return;
    }
    float width1 = bg1->getContentSize().width;
    float width2 = bg2->getContentSize().width;
    // At 1136 points wide, a centre at -568 puts the right edge at 0, so the half is out of view
    // and goes 1134 points behind the other's centre. Wrapping comes before the step, so both
    // halves then move equally and the seam holds.
    if (bg1->getPositionX() <= -width1 * 0.5f) {
        bg1->setPosition(bg2->getPositionX() + width2 - ForwardSeam, bg1->getPositionY());
    }
    if (bg2->getPositionX() <= -width2 * 0.5f) {
        bg2->setPosition(bg1->getPositionX() + width1 - ForwardSeam, bg2->getPositionY());
    }
    float step = ForwardSpeed * dt + StepPerFrame;
    bg1->setPosition(bg1->getPosition() - Point(step, 0));
    bg2->setPosition(bg2->getPosition() - Point(step, 0));
    adaptBG();
}

bool GameSceneRunAfter::dogReachesMan() const {
    engine::Rect jaws = Utils::shrinkRect(Utils::boxOf(monster), DogFlank, 0);
    return Utils::boxesMeet(Utils::boxOf(actor), jaws);
}

void GameSceneRunAfter::bite() {
    VoiceUtil::playEffect("runafter_dogbitman.mp3", false);
    engine::Sprite* boom = engine::Sprite::fromFrame("boom.png");
    boom->setPosition(middle() + Point(120, -70));
    addChild(boom);
    // removeLayerColor comes before gameOver so that the chase has stopped when the dialog is
    // asked for.
    boom->run(engine::Sequence::create(
        Utils::createFramesAnimate(0.25f, 0.25f, 4, {"boom.png", "boom_2.png"}),
        engine::Call::create([this] { removeLayerColor(); }),
        engine::CallWithNode::create([this](engine::Node* node) { gameOver(node, "我叫Tarvosh！"); })));
    engine::Size size = winSize();
    engine::ColorLayer* flash = engine::ColorLayer::create({222, 222, 222, 250}, size.width, size.height);
    flash->setPosition(0, 0);
    addChild(flash, 2, FlashTag);
    flash->run(engine::Blink::create(1, 5));
    isBitten = true;
    // Without this a tap on the arrow during the explosion could still start the run back and its
    // win.
    setIsTouchAvailable(false);
}

bool GameSceneRunAfter::levelTouchBegan(engine::Touch& touch) {
    if (checkTouch(touch, backTurn)) {
        turnBack();
    }
    return true;
}

void GameSceneRunAfter::turnBack() {
    isBackRun = true;
    VoiceUtil::playEffect("runafter_ya_back_run.mp3", false);
    VoiceUtil::playEffect("runafter_run.mp3", false);
    // With both action counts at zero, tick2 knows it has to start the animations for the way
    // back. Stopping the dog also cancels its approach.
    actor->stopAllActions();
    monster->stopAllActions();
    unschedule("tick1");
    schedule("tick2", [this](float dt) { tick2(dt); });
    scheduleOnce(
        "tickWin", [this](float dt) { tickWin(dt); }, 3);
    setIsTouchAvailable(false);
}

void GameSceneRunAfter::tick2(float dt) {
    // True on the first call after turnBack; the endless animations started here keep the counts
    // above zero from then on.
    if (actor->runningActionCount() == 0 && monster->runningActionCount() == 0) {
        actor->run(
            engine::Forever::create(Utils::createFramesAnimate(0.3f, 0.3f, 1, {"man_3.png", "man_4.png"})));
        monster->run(
            engine::Forever::create(Utils::createFramesAnimate(0.3f, 0.3f, 1, {"dog_3.png", "dog_4.png"})));
    }
    float width1 = bg1->getContentSize().width;
    float width2 = bg2->getContentSize().width;
    // Mirrors the wrap in tick1: at 1136 points wide, a centre at 1704 puts the left edge at 1136,
    // past a window no wider than that. The half then goes to the left of the other one.
    if (bg1->getPositionX() >= 1.5f * width1) {
        bg1->setPosition(bg2->getPositionX() - width2 + BackwardSeam, bg1->getPositionY());
    }
    if (bg2->getPositionX() >= 1.5f * width2) {
        bg2->setPosition(bg1->getPositionX() - width1 + BackwardSeam, bg2->getPositionY());
    }
    float step = BackwardSpeed * dt - StepPerFrame;
    bg1->setPosition(bg1->getPosition() + Point(step, 0));
    bg2->setPosition(bg2->getPosition() + Point(step, 0));
    adaptBG();
}

void GameSceneRunAfter::tickWin(float) {
    if (isBackRun) {
        run(engine::CallWithNode::create(
            [this](engine::Node* node) { gameWin(node, "狗急跳墙！\n人急咬狗巴扎嘿!"); }));
    }
}

// Besides taking the flash away, this stops both ticks and the runners' animations, which freezes
// the chase.
void GameSceneRunAfter::removeLayerColor() {
    unschedule("tick1");
    unschedule("tick2");
    actor->stopAllActions();
    monster->stopAllActions();
    bg1->stopAllActions();
    bg2->stopAllActions();
    removeChildByTag(FlashTag, true);
}
