/*
 * Runs a rock-paper-scissors round that is decided by where the fists stand, not by what they
 * show. A tap on an icon sets the player's gesture, the end of a drag lets movePlayerResult send
 * the fists to their sides, and confirm shows the computer's reply before judgeResult reads
 * isSwapped. masterSide records the computer's side and tells winAnimation and overAnimation
 * whether a real swap is needed. Running actions are state as well: the player's fist can be
 * dragged only when none is running on it.
 */
#include "levels/GameSceneFingerGuess.h"

#include "Utils.h"
#include "VoiceUtil.h"
#include "engine/actions/Ease.h"
#include "engine/actions/FlipX.h"
#include "engine/actions/Forever.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/Together.h"
#include "engine/input/Touch.h"

#include <cstdint>

using engine::Point;

namespace {
constexpr const char* ButtonSound = "input_password_button.mp3";
// Offset of the right spot from middle(). The left spot mirrors x only, so both lie 45 below the
// middle and 516 apart.
const Point SpotOffset(258, -45);
} // namespace

GameSceneFingerGuess* GameSceneFingerGuess::create() {
    return engine::makeAutoreleased<GameSceneFingerGuess>();
}

bool GameSceneFingerGuess::init() {
    if (!initWithTextureName("FingerGuess_Texture")) {
        return false;
    }
    setLevelTag(23);
    return true;
}

bool GameSceneFingerGuess::initScene() {
    startMusic("FingerGuess_BG.mp3", 0.2f);
    getMessages().push_back("先出的一方永远会输的");
    getMessages().push_back("交换出拳的位置");
    getMessages().push_back("出拳后其拖到对面，\n然后再点确定");
    initBackground();
    initTool();
    initButton();
    initResult();
    return true;
}

Point GameSceneFingerGuess::leftSpot() const {
    return middle() + Point(-SpotOffset.x, SpotOffset.y);
}

Point GameSceneFingerGuess::rightSpot() const {
    return middle() + SpotOffset;
}

void GameSceneFingerGuess::initBackground() {
    addActor("FingerGuess_background.png", middle());
}

void GameSceneFingerGuess::initTool() {
    isChosen = false;
    shear = addActor("FingerGuess_shear.png", middle() + Point(-118, 187));
    stone = addActor("FingerGuess_stone.png", middle() + Point(0, 187));
    cloth = addActor("FingerGuess_cloth.png", middle() + Point(118, 187));
}

void GameSceneFingerGuess::initButton() {
    ensure = addActor("FingerGuess_ensure.png", middle());
}

// The order matters: playAnimation writes masterSide whichever fist it is given, so the computer's
// call has to come last to leave RightSide there.
void GameSceneFingerGuess::initResult() {
    playerResult = addActor("FingerGuess_BIG_1.png", leftSpot());
    playAnimation(playerResult, LeftSide);
    masterResult = addActor("FingerGuess_BIG_1.png", rightSpot());
    playAnimation(masterResult, RightSide);
}

// Clears all of the sprite's actions, a slide included, so a move has to be started after this
// call and not before it.
void GameSceneFingerGuess::playAnimation(engine::Sprite* sprite, LocationAnimation side) {
    sprite->stopAllActions();
    masterSide = side;
    engine::Action* waiting = sprite->run(engine::Forever::create(engine::Together::create(
        Utils::createFramesAnimate(0.5f, 0.5f, 1, {"FingerGuess_BIG_1.png", "FingerGuess_BIG_2.png"}),
        engine::FlipX::create(side == RightSide))));
    waiting->setTag(WaitingTag);
}

// EaseBackOut carries the fist slightly past the spot before it settles there.
void GameSceneFingerGuess::moveAnimation(engine::Sprite* sprite, Point point) {
    sprite->run(engine::EaseBackOut::create(engine::MoveTo::create(0.3f, point)));
}

// A confirm may come while the computer's fist is still sliding to its spot: only its waiting
// animation stops, so the slide ends where it should.
void GameSceneFingerGuess::changeImage(engine::Sprite* sprite, const char* frameName) {
    sprite->stopActionByTag(WaitingTag);
    sprite->setFrameByName(frameName);
}

// The number is stored in the pointer value itself, so null reads as NoGesture.
GameSceneFingerGuess::Gesture GameSceneFingerGuess::gestureOf(engine::Sprite* fist) {
    return static_cast<Gesture>(reinterpret_cast<std::intptr_t>(fist->getUserData()));
}

// True only for a fist at rest. The waiting animation counts as a running action, so the fist
// cannot be dragged before a gesture is picked, nor while it slides to a spot.
bool GameSceneFingerGuess::fistIsFree(engine::Touch& touch) {
    return checkTouch(touch, playerResult) && playerResult->runningActionCount() == 0;
}

bool GameSceneFingerGuess::levelTouchBegan(engine::Touch& touch) {
    if (fistIsFree(touch)) {
        isChosen = true;
    }
    return true;
}

void GameSceneFingerGuess::levelTouchMoved(engine::Touch& touch) {
    // The finger has to be on the fist at each move, otherwise the fist stays where it was. Only
    // its x follows the finger.
    if (!isChosen || !fistIsFree(touch)) {
        return;
    }
    isDragHand = true;
    playerResult->setPosition(toLocal(touch.getLocation()).x, playerResult->getPositionY());
}

void GameSceneFingerGuess::levelTouchEnded(engine::Touch& touch) {
    // Once a gesture is chosen, a tap without a drag can only confirm. Before that the confirm
    // button is not tested, so no round is judged without a gesture.
    if (isChosen && !isDragHand) {
        if (checkTouch(touch, ensure)) {
            confirm();
        }
    } else {
        pickGestureAt(touch);
    }
    if (isDragHand) {
        isDragHand = false;
        movePlayerResult();
    }
}

// Touch goes off first, so the fists cannot be swapped between the computer's reply and the
// verdict.
void GameSceneFingerGuess::confirm() {
    setIsTouchAvailable(false);
    isChosen = false;
    VoiceUtil::playEffect(ButtonSound, false);
    changeImageAuto();
}

void GameSceneFingerGuess::pickGestureAt(engine::Touch& touch) {
    if (checkTouch(touch, shear)) {
        showGesture(Scissors, "FingerGuess_BIG_shear.png");
    }
    if (checkTouch(touch, stone)) {
        showGesture(Rock, "FingerGuess_BIG_stone.png");
    }
    if (checkTouch(touch, cloth)) {
        showGesture(Paper, "FingerGuess_BIG_cloth.png");
    }
}

// changeImage stops the waiting animation, and that is also what frees the fist for dragging.
void GameSceneFingerGuess::showGesture(Gesture gesture, const char* frameName) {
    VoiceUtil::playEffect(ButtonSound, false);
    changeImage(playerResult, frameName);
    playerResult->setUserData(reinterpret_cast<void*>(static_cast<std::intptr_t>(gesture)));
    isChosen = true;
}

// Compares the fist's left edge with the middle of the button. A fist 200 wide therefore counts as
// right only when its centre is more than 100 beyond that middle; anything less goes left.
void GameSceneFingerGuess::movePlayerResult() {
    if (Utils::boxOf(playerResult).minX() > Utils::boxOf(ensure).midX()) {
        winAnimation();
    } else {
        overAnimation();
    }
}

// If the computer is already on the left, the swap stands and the player's fist just slides back
// to its spot. Otherwise playAnimation comes before the computer's move, which it would wipe out,
// and records the new side. The player's fist is mirrored directly because its waiting animation,
// which held the flip, no longer runs.
void GameSceneFingerGuess::winAnimation() {
    if (masterSide == LeftSide) {
        moveAnimation(playerResult, rightSpot());
        return;
    }
    playAnimation(masterResult, LeftSide);
    moveAnimation(masterResult, leftSpot());
    moveAnimation(playerResult, rightSpot());
    playerResult->setFlipX(true);
    isSwapped = 1;
}

// The reverse of winAnimation: a later drag to the left undoes the swap and with it the win.
void GameSceneFingerGuess::overAnimation() {
    if (masterSide == RightSide) {
        moveAnimation(playerResult, leftSpot());
        return;
    }
    playAnimation(masterResult, RightSide);
    moveAnimation(masterResult, rightSpot());
    moveAnimation(playerResult, leftSpot());
    playerResult->setFlipX(false);
    isSwapped = 0;
}

// The computer always shows the gesture that beats the player's.
void GameSceneFingerGuess::changeImageAuto() {
    switch (gestureOf(playerResult)) {
    case Scissors:
        changeImage(masterResult, "FingerGuess_BIG_stone.png");
        break;
    case Rock:
        changeImage(masterResult, "FingerGuess_BIG_cloth.png");
        break;
    case Paper:
        changeImage(masterResult, "FingerGuess_BIG_shear.png");
        break;
    default:
        break;
    }
    // The delay of 0.7 seconds outlasts a slide of 0.3 seconds begun just before the confirm, so
    // the fists are in place for the verdict.
    scheduleOnce(
        "judgeResult", [this](float) { judgeResult(); }, 0.7f);
}

// Only isSwapped counts here; the gestures are not compared. The level ends 1.1 seconds later,
// about 1.8 seconds after the confirm.
void GameSceneFingerGuess::judgeResult() {
    setIsTouchAvailable(false);
    if (isSwapped == 1) {
        VoiceUtil::playEffect("FingerGuess_win_huanhusheng.mp3", false);
        scheduleOnce(
            "win", [this](float) { win(); }, 1.1f);
    } else {
        VoiceUtil::playEffect("FingerGuess_lose_huanhusheng.mp3", false);
        scheduleOnce(
            "over", [this](float) { over(); }, 1.1f);
    }
}

void GameSceneFingerGuess::win() {
    gameWin(nullptr, "一切尽在掌控之中");
}

void GameSceneFingerGuess::over() {
    gameOver(nullptr, "OMG!\n人算不如天算");
}
