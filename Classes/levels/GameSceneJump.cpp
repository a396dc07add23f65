/*
 * Runs a level in which dragging the ladder lowers the man on it and a tap sends him into a fixed
 * jump. Each touch clears isDragging when it begins, sets it when a move shifts the ladder through
 * Drag, and on release starts the jump if it moved nothing. From then on isJumping stays set and
 * blocks further drags, so the ladder height that masterDied reads after the landing is the one he
 * jumped from.
 */
#include "levels/GameSceneJump.h"

#include "Utils.h"
#include "VoiceUtil.h"
#include "engine/actions/Call.h"
#include "engine/actions/JumpTo.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Log.h"
#include "engine/input/Touch.h"

#include <cmath>

using engine::Point;

namespace {
// The man's spot on the ladder: this far from the window centre, his feet this far below its top.
constexpr float MasterX = -217;
constexpr float MasterFeetBelowTop = 25;
} // namespace

GameSceneJump* GameSceneJump::create() {
    return engine::makeAutoreleased<GameSceneJump>();
}

bool GameSceneJump::init() {
    if (!initWithTextureName("Jump_Texture")) {
        return false;
    }
    setLevelTag(24);
    return true;
}

bool GameSceneJump::initScene() {
    startMusic("Jump_BG.mp3");
    getMessages().push_back("想办法，让他安全着地;");
    getMessages().push_back("我会告诉你，楼梯是\n可以滑动的吗;");
    getMessages().push_back("将楼梯降到安全高度\n以下就能安全着地。");
    initMasterAndLadder();
    initFireAndBackground();
    return true;
}

float GameSceneJump::highestLadderY() const {
    // Depends on the window: a height of 640 gives 320 - 115 = 205. It has to stay above
    // LowestLadderY for the range to hold anything.
    return winSize().height / 2 - 115;
}

void GameSceneJump::initMasterAndLadder() {
    ladder = addActor("ladder.png", Point(winSize().width / 2 - 261, highestLadderY()), -100);
    master = addActor("Master_nervous.png", Point(), -98);
    // His first position is a mere placeholder; the real one needs both sprites, as it comes from
    // the ladder's top and his own height.
    placeMasterOnLadder();
    Utils::playAnimation(master, 0.37f, 0.37f, -1,
                         {"Master_help.png", "Master_nervous.png", "Master_help.png"});
}

void GameSceneJump::initFireAndBackground() {
    addActor("Jump_BG.png", middle(), -101);
    engine::Sprite* fire = addActor("fire_1.png", middle() - Point(304, -144), -99);
    Utils::playAnimation(fire, 0.45f, 0.45f, -1, {"fire_2.png", "fire_1.png"});
}

void GameSceneJump::placeMasterOnLadder() {
    float top = ladder->boundingBox().maxY();
    float height = master->getContentSize().height;
    // The position is his centre. With the ladder top at 300 and a man 120 high, y is 300 + 60 -
    // 25 = 335, which puts his feet at 275.
    master->setPosition(winSize().width / 2 + MasterX, top + height / 2 - MasterFeetBelowTop);
}

bool GameSceneJump::ladderInRange() const {
    float y = ladder->getPositionY();
    // Both ends count as inside because Drag clamps to exactly these values; a strict comparison
    // would lock the ladder once it reached either end.
    return y <= highestLadderY() && y >= LowestLadderY;
}

void GameSceneJump::Drag(float dy) {
    float y = ladder->getPositionY() + dy;
    if (y >= highestLadderY()) {
        y = highestLadderY();
    } else if (y <= LowestLadderY) {
        y = LowestLadderY;
    }
    ladder->setPosition(ladder->getPositionX(), y);
    // He is placed anew from the ladder rather than moved by dy, so a clamped drag cannot pull him
    // off it.
    placeMasterOnLadder();
}

bool GameSceneJump::levelTouchBegan(engine::Touch&) {
    // A drag whose end never reached the level (cancelled, or released while paused) must not cost the
    // player the next tap.
    isDragging = false;
    return true;
}

void GameSceneJump::levelTouchMoved(engine::Touch& touch) {
    float dy = toLocal(touch.getLocation()).y - toLocal(touch.getPreviousLocation()).y;
    engine::Log::debug(engine::Log::format("%f---", std::fabs(dy)));
    // The finger must still be on the ladder at each move; sliding off it stops the drag without
    // ending the touch.
    if (isJumping || !checkTouch(touch, ladder) || !ladderInRange()) {
        return;
    }
    isDragging = true;
    Drag(dy);
}

void GameSceneJump::levelTouchEnded(engine::Touch& touch) {
    // isDragging is read before the reset below, otherwise releasing a dragged ladder would also
    // start the jump.
    if (!isDragging && !isJumping && startsJump(touch)) {
        masterJumpAnimation();
    }
    isDragging = false;
}

void GameSceneJump::levelTouchCancelled(engine::Touch&) {
    isDragging = false;
}

bool GameSceneJump::startsJump(engine::Touch& touch) {
    // Reaches 288 to the right of the window centre and from 280 to 140 below it, which takes in
    // the spot where the jump ends.
    engine::Rect landing(winSize().width / 2, winSize().height / 2 - 280, 288, 140);
    return checkTouch(touch, ladder) || checkTouch(touch, master) ||
           Utils::boxHolds(landing, toLocal(touch.getLocation()));
}

void GameSceneJump::masterJumpAnimation() {
    isJumping = true;
    // Ends the endless calling animation, which would otherwise keep replacing the frame set next.
    master->stopAllActions();
    changeImage(master, "Master_nervous.png");
    VoiceUtil::playEffect("Jump_of_sound.mp3", false);
    master->run(engine::Sequence::create(engine::JumpTo::create(1.2f, middle() + Point(154, -197), 130, 1),
                                         engine::Call::create([this] { masterDied(); })));
}

void GameSceneJump::masterDied() {
    // This is the landing, whatever the outcome. In a window 640 high the ladder starts at 205, so
    // it must come down by at least 225 to reach -20.
    if (ladder->getPositionY() <= SafeLadderY) {
        masterWinAnimation();
        return;
    }
    changeImage(master, "Master_Died.png");
    scheduleOnce(
        "over", [this](float) { over(); }, 0.8f);
}

void GameSceneJump::masterWinAnimation() {
    master->stopAllActions();
    VoiceUtil::stopAllEffect();
    VoiceUtil::playEffect("Jump_yes.mp3", false);
    Utils::playAnimation(master, 0.3f, 0.3f, 6, {"Master_happly.png", "Master_happly_1.png"});
    scheduleOnce(
        "win", [this](float) { win(); }, 1.5f);
}

void GameSceneJump::changeImage(engine::Sprite* sprite, const char* frameName) {
    sprite->setFrameByName(frameName);
}

void GameSceneJump::win() {
    gameWin(nullptr, "瞧，哥落地的那瞬间\n帅痴了!");
}

void GameSceneJump::over() {
    gameOver(nullptr, "Morvane欢迎您!");
}
