#include "levels/GameSceneCliff.h"

#include "Utils.h"
#include "VoiceUtil.h"
#include "engine/actions/Call.h"
#include "engine/actions/CallWithNode.h"
#include "engine/actions/Delay.h"
#include "engine/actions/Forever.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Together.h"
#include "engine/base/Language.h"

using engine::Point;

namespace {
// He stops this far before the edge once he has been warned; past it he can no longer be saved.
constexpr float StopShort = 40;
constexpr float SignScale = 0.7f;
// The sign hangs low enough that at its warning size (1.1) it stays under the skip button's row and
// still clears the man's head.
const engine::Point SignPlace(135, 151);
constexpr int RubStep = 10;
// Chinese puts the "no" in the middle of the sign; English reads it first, over the sign's left end, where
// the warning triangle shows once it is rubbed off.
const engine::Point EnglishStickerShift(-126, 0);

engine::Point stickerPlace() {
    return engine::Language::isEnglish() ? SignPlace + EnglishStickerShift : SignPlace;
}
} // namespace

GameSceneCliff* GameSceneCliff::create() {
    return engine::makeAutoreleased<GameSceneCliff>();
}

bool GameSceneCliff::init() {
    if (!initWithTextureName("newCliff")) {
        return false;
    }
    setLevelTag(8);
    setIsTouchAvailable(true);
    return true;
}

bool GameSceneCliff::initScene() {
    startMusic("huaji-kongbu.mp3");
    getMessages().push_back("想办法告诉他前方危\n险");
    getMessages().push_back("用手把无字抹掉后");
    addBackground();
    road = addActor("cliff.png", middle() + Point(-113, -212));
    actor = addActor("rise01.png", middle() + Point(-343, -23));
    // Low enough that the sign, grown to its warning size, stays clear of the skip button.
    sign = addActor("no danger.png", middle() + SignPlace);
    sign->setColor({218, 15, 0});
    sign->setScale(SignScale);
    label = addActor("no.png", middle() + stickerPlace());
    label->setScale(SignScale);
    startWalk();
    return true;
}

void GameSceneCliff::addBackground() {
    addActor("Cliffbg.png", middle());
}

float GameSceneCliff::roadEnd() const {
    return road->getPositionX() + road->getContentSize().width / 2;
}

// The comparison is strict, so a warned man standing exactly StopShort before the edge still
// accepts touches. With the road's end at x = 600, 560 is in time and 561 is too late.
bool GameSceneCliff::pastSaving() const {
    return actor->getPositionX() > roadEnd() - StopShort;
}

void GameSceneCliff::runWalkAnimation() {
    Utils::playAnimation(actor, 0.3f, 0.5f, -1, {"rise02.png", "rise01.png"});
}

// Reads the positions of both road and actor, so initScene has to create them first.
void GameSceneCliff::startWalk() {
    runWalkAnimation();
    actor->run(engine::Sequence::create(engine::MoveTo::create(5, Point(roadEnd(), actor->getPositionY())),
                                        engine::Call::create([this] { fallDown(); })));
}

bool GameSceneCliff::levelTouchBegan(engine::Touch& touch) {
    if (pastSaving()) {
        return false;
    }
    if (checkTouch(touch, label, 0, 0)) {
        isRubbing = true;
        rubLabel(RubStep);
    }
    // This comes after the rub above, so the press that brings the opacity to 0 warns the man
    // within the same touch.
    if (isWarned && checkTouch(touch, actor, 0, 0)) {
        setIsTouchAvailable(false);
        hadWin();
    } else if (label->getOpacity() == 0 && !hasFallen) {
        // Also after the warning: a touch beside the man warns him once more.
        setIsTouchAvailable(false);
        isCleaned();
    }
    return true;
}

void GameSceneCliff::levelTouchMoved(engine::Touch& touch) {
    if (pastSaving() || !checkTouch(touch, label, 0, 0) || !isRubbing) {
        return;
    }
    // A rub wipes the last faint trace away at once.
    rubLabel(50);
    if (label->getOpacity() == 0 && !hasFallen) {
        setIsTouchAvailable(false);
        isCleaned();
    }
}

// A value under the limit drops to 0, otherwise it loses RubStep. From 255, drags with a limit of
// 50 step down to 45 and then 0, while presses with a limit of 10 go down to 5 and then 0. The
// limit must not be less than RubStep, or the subtraction could go negative and wrap round in the
// cast.
void GameSceneCliff::rubLabel(int below) {
    int opacity = label->getOpacity();
    label->setOpacity(static_cast<std::uint8_t>(opacity < below ? 0 : opacity - RubStep));
}

void GameSceneCliff::isCleaned() {
    setIsTouchAvailable(false);
    // This also cancels the pending fallDown at the end of the first walk; otherwise he would
    // still drop after being warned.
    actor->stopAllActions();
    actor->run(engine::Sequence::create(
        engine::MoveTo::create(1.5f, Point(roadEnd() - StopShort, actor->getPositionY())),
        engine::Call::create([this] { walkToCliffRight(); })));
    runWalkAnimation();
    isWarned = true;
    sign->run(engine::Sequence::create(engine::ScaleTo::create(1, 0.8f), engine::ScaleTo::create(1, 1.1f)));
}

// Touch returns when he stands still, so the winning tap cannot land during the warned walk.
void GameSceneCliff::walkToCliffRight() {
    setIsTouchAvailable(true);
    actor->stopAllActions();
}

void GameSceneCliff::hadWin() {
    VoiceUtil::playEffect("cliff_hahadown.mp3", false);
    actor->run(engine::Sequence::create(Utils::createFramesAnimate(0.5f, 1.0f, 1, {"bow01.png", "bow02.png"}),
                                        engine::Call::create([this] { turnBack(); })));
    if (!hasFallen) {
        // The delay runs on the scene and not on the actor, so it is independent of the bow and
        // the walk back.
        run(engine::Sequence::create(engine::Delay::create(4),
                                     engine::CallWithNode::create([this](engine::Node*) {
                                         gameWin(this, "就这点小伎俩\n骗不了我!");
                                     })));
    }
}

void GameSceneCliff::turnBack() {
    VoiceUtil::playEffect("cliff_backwalklaugh.mp3", false);
    actor->setFlipX(true);
    Utils::playAnimation(actor, 0.2f, 0.3f, -1, {"bow01.png", "bow02.png"});
    actor->run(engine::MoveTo::create(2, middle() + Point(-700, -23)));
}

void GameSceneCliff::fallDown() {
    // With touch off and hasFallen set below, no late rub can start the warned walk during the
    // drop.
    setIsTouchAvailable(false);
    VoiceUtil::stopAllEffect();
    VoiceUtil::playEffect("cliff_falldownscreem.mp3", false);
    actor->stopAllActions();
    engine::FiniteAction* drop = engine::MoveTo::create(0.5f, Point(roadEnd(), winSize().height / 2 - 600));
    engine::FiniteAction* tumble = Utils::createFramesAnimate(
        0.3f, 0.2f, 1, {"fall_01.png", "fall_02.png", "fall_03.png", "fall_04.png"});
    actor->run(engine::Sequence::create(engine::Together::create(drop, tumble),
                                        engine::Call::create([this] { Die(); })));
    hasFallen = true;
}

void GameSceneCliff::Die() {
    actor->stopAllActions();
    if (!isWarned) {
        run(engine::CallWithNode::create([this](engine::Node*) { gameOver(this, "爱我你就救救我!"); }));
    }
}
