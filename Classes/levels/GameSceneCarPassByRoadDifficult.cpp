/*
 * Plays a level in which the player taps a car to start and stop it, with a stone lying between it
 * and the finish. Touches and accelerometer readings only start or stop actions and change flags
 * and counters; update decides the outcome by comparing the rectangles of car, stone and finish.
 * Three strong readings along x throw the stone off to the right, and a car that then stands still
 * on the finish wins. Hitting the stone or passing the right edge leads through OverAnimation to
 * the game over. Either ending stops update, so it is handled once.
 */
#include "levels/GameSceneCarPassByRoadDifficult.h"

#include "GameEvents.h"
#include "Utils.h"
#include "VoiceUtil.h"
#include "engine/actions/Call.h"
#include "engine/actions/Delay.h"
#include "engine/actions/Ease.h"
#include "engine/actions/Forever.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/RotateBy.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Together.h"
#include "engine/app/Director.h"
#include "engine/base/Log.h"
#include "engine/input/Touch.h"
#include "engine/render/RenderTexture.h"

#include <cmath>

using engine::Point;
using engine::Rect;

namespace {
constexpr float CarSpeed = 90;
constexpr float StoneFlightSpeed = 200;
constexpr const char* ShotName = "share.png";
constexpr const char* CrashText = "石头也敢撞!\n土豪都不敢,你牛.";

// This level's collision rectangles start at the sprite's position rather than around it.
Rect rectFrom(const engine::Node* node) {
    // Only position and content size go in, so the stone's spin in flight does not change the
    // rectangle.
    Point p = node->getPosition();
    engine::Size size = node->getContentSize();
    return {p.x, p.y, size.width, size.height};
}

engine::FiniteAction* backOutMove() {
    return engine::EaseBackOut::create(engine::MoveBy::create(0.3f, Point(-100, 0)));
}
} // namespace

GameSceneCarPassByRoadDifficult* GameSceneCarPassByRoadDifficult::create() {
    return engine::makeAutoreleased<GameSceneCarPassByRoadDifficult>();
}

bool GameSceneCarPassByRoadDifficult::init() {
    if (!initWithTextureName("car_pass_by_Road_difficult")) {
        return false;
    }
    setLevelTag(22);
    setIsTouchAvailable(true);
    setAccelerometerEnabled(true);
    return true;
}

bool GameSceneCarPassByRoadDifficult::initScene() {
    startMusic("huaji-kongbu.mp3", 0.3f);
    getMessages().push_back("把石头甩开;");
    getMessages().push_back("拿起你的手机向下甩三\n下,石头就立马滚蛋!");
    getMessages().push_back("如果石头不滚，请您跳\n过本关卡!因为你\n手机没有重力感应!");
    addActor("background.png", middle(), 0)->setTag(BackgroundTag);
    addClouds();
    // Measured from the middle, the car starts at x -420, the stone lies at 25 and the finish at
    // 356, so a car heading right meets the stone first.
    finish = addActor("stop.png", middle() + Point(356, -93), 1);
    finish->setTag(FinishTag);
    stone = addActor("stone.png", stoneHome(), 1);
    stone->setTag(StoneTag);
    car = addActor("exhaust-00.png", middle() + Point(-420, -84), 2);
    // update uses car, stone and finish without a null check, so it starts only after all three
    // are set.
    startUpdate();
    return true;
}

void GameSceneCarPassByRoadDifficult::addClouds() {
    struct Drift {
        const char* frame;
        Point offset;
        float dx;
        float seconds;
    };
    for (const Drift& drift :
         {Drift{"cloud-01.png", {-249, 189}, 70, 12.0f}, Drift{"cloud-02.png", {74, 185}, -60, 8.0f},
          Drift{"cloud-03.png", {275, 213}, 70, 10.0f}}) {
        engine::Sprite* cloud = addActor(drift.frame, middle() + drift.offset);
        // The second move undoes the first, so no cloud drifts away: cloud-01 goes 70 points right
        // in 12 seconds and back in another 12.
        cloud->run(engine::Forever::create(
            engine::Sequence::create(engine::MoveBy::create(drift.seconds, Point(drift.dx, 0)),
                                     engine::MoveBy::create(drift.seconds, Point(-drift.dx, 0)))));
    }
}

void GameSceneCarPassByRoadDifficult::levelTouchEnded(engine::Touch& touch) {
    if (!checkTouch(touch, car, 0, 0)) {
        return;
    }
    if (isDriving) {
        stopCar();
    } else {
        startCar();
    }
}

void GameSceneCarPassByRoadDifficult::stopCar() {
    VoiceUtil::stopAllEffect();
    isDriving = false;
    car->stopAllActions();
    car->setFrameByName("exhaust-00.png");
}

void GameSceneCarPassByRoadDifficult::startCar() {
    screencapture(this);
    isDriving = true;
    VoiceUtil::playEffect("car_passby_road_difficult_kaiche.mp3", false);
    Utils::playAnimation(car, 0.25f, 0.25f, -1, {"exhaust-01.png", "exhaust-02.png", "exhaust-03.png"});
    // The target lies 0.2 car widths past the right edge, beyond the 0.04 at which update reports
    // the wall, so a car nobody stops crashes before its move runs out. The time depends on where
    // the car stands now: 450 points take 5 seconds, and a restart keeps the same speed.
    float endX = winSize().width + 0.2f * car->getContentSize().width;
    car->run(
        engine::MoveTo::create((endX - car->getPositionX()) / CarSpeed, Point(endX, car->getPositionY())));
}

// If the picture cannot be created, this is logged and the car drives off all the same. The save
// callback captures nothing, so it does not need the scene to be there still when the file is
// done.
void GameSceneCarPassByRoadDifficult::screencapture(engine::Node* node) {
    engine::Size win = winSize();
    engine::RenderTexture* picture =
        engine::RenderTexture::create(static_cast<int>(win.width), static_cast<int>(win.height));
    if (!picture) {
        engine::Log::error("share.png not taken: no off-screen picture of the window size");
        return;
    }
    picture->draw(node);
    // Written beside the old picture and renamed over it, so the host never reads half a file.
    picture->saveToFileInBackground(ShotName, [](bool saved) { GameEvents::fileWritten(ShotName, saved); });
}

engine::Point GameSceneCarPassByRoadDifficult::stoneHome() const {
    return middle() + Point(25, -83);
}

void GameSceneCarPassByRoadDifficult::levelTouchMoved(engine::Touch& touch) {
    if (checkTouch(touch, stone, 0, 0)) {
        liftStone(touch.getLocation().y - touch.getPreviousLocation().y);
    }
}

// Takes steps above 2 and below 50 points: 10 lifts the stone by 10, while 1 or 60 is ignored. The
// first step also starts the timed fall; further steps add height for half a second, until
// stoneMoveBool sets isStoneUp.
void GameSceneCarPassByRoadDifficult::liftStone(float dy) {
    if (dy <= 2 || dy >= 50 || isStoneUp) {
        return;
    }
    stone->setPosition(stone->getPositionX(), stone->getPositionY() + dy);
    if (stone->runningActionCount() > 0) {
        return;
    }
    stone->run(engine::Sequence::create(
        engine::Delay::create(0.5f), engine::Call::create([this] { stoneMoveBool(); }),
        engine::MoveTo::create(0.4f, stoneHome()), engine::Call::create([this] { stoneMoveBool(); })));
}

// Runs twice per lift: after the half second it bars further lifting, and once the stone is back
// home it allows lifting again, with sound and flicker.
void GameSceneCarPassByRoadDifficult::stoneMoveBool() {
    if (!isStoneUp) {
        isStoneUp = true;
        return;
    }
    isStoneUp = false;
    VoiceUtil::playEffect("car_passby_road_difficult_shitoudiaolou.mp3", false);
    flickerBackground(nullptr);
}

// With a null then the flicker runs alone, as after a fallen stone; after a crash, then carries
// the game over, which waits for the flicker to end.
void GameSceneCarPassByRoadDifficult::flickerBackground(engine::FiniteAction* then) {
    engine::Node* background = getActors()->childWithTag(BackgroundTag);
    engine::FiniteAction* flicker =
        Utils::createFramesAnimate(0.25f, 0.25f, 8, {"background-01.png", "background.png"});
    background->run(then ? engine::Sequence::create(flicker, then) : flicker);
}

bool GameSceneCarPassByRoadDifficult::readingsCount() {
    // Under the pause menu, after a crash or at the end the phone's swings no longer count.
    return touchAllowed() && !getIsGameOver();
}

void GameSceneCarPassByRoadDifficult::onAcceleration(const engine::Acceleration& reading) {
    if (!readingsCount()) {
        return;
    }
    // Tilt is counted first, so the reading that makes isTiltReady true can itself count as a
    // swing.
    countTilt(reading.x);
    countSwing(reading);
}

// Readings of -0.01 or more count up, lower ones down, and only a surplus of eleven one way sets
// isTiltReady and returns the counter to 0. From 0, eight up, two down and five up reach 11 and
// make it true.
void GameSceneCarPassByRoadDifficult::countTilt(double x) {
    if (x >= -0.01) {
        if (++tiltCounter > 10) {
            tiltCounter = 0;
            isTiltReady = true;
        }
    } else if (--tiltCounter <= -11) {
        tiltCounter = 0;
        isTiltReady = false;
    }
}

void GameSceneCarPassByRoadDifficult::countSwing(const engine::Acceleration& reading) {
    // Either direction of x will do: readings of -1.5, 0.3 and 0.9 count, while 1.5, 0.3 and 1.0
    // do not.
    bool swing = std::fabs(static_cast<float>(reading.x)) > 1.2f &&
                 std::fabs(static_cast<float>(reading.y)) < 1.0f &&
                 std::fabs(static_cast<float>(reading.z)) < 1.0f;
    if (!swing || stone->runningActionCount() > 0 || !isTiltReady || shakeCount > 3) {
        return;
    }
    // The count goes 0, 1, 2 and then from 3 straight to 4, so the test above turns away later
    // swings and the stone is thrown once.
    if (++shakeCount == 3) {
        shakeCount = StoneThrown;
        storeAnimation(1.4f * winSize().width, 1500);
    }
}

void GameSceneCarPassByRoadDifficult::storeAnimation(float x, float angle) {
    VoiceUtil::playEffect("car_passby_road_difficult_feishitou.mp3", false);
    float seconds = std::fabs(x - stone->getPositionX()) / StoneFlightSpeed;
    stone->run(engine::Together::create(engine::MoveTo::create(seconds, Point(x, stone->getPositionY())),
                                        engine::RotateBy::create(seconds, angle)));
}

void GameSceneCarPassByRoadDifficult::update(float) {
    // Kept in a field because OverAnimation places the boom by it.
    carRect = Utils::shrinkRect(rectFrom(car), 0.28f, 0);
    Rect stoneRect = rectFrom(stone);
    Rect finishRect = rectFrom(finish);
    if (Utils::boxesMeet(carRect, stoneRect)) {
        crashIntoStone();
    } else if (Utils::boxesMeet(carRect, finishRect)) {
        // A moving car on the finish neither wins nor loses; the test repeats each frame until the
        // car stops there or has left.
        if (isDriving) {
            return;
        }
        VoiceUtil::stopAllEffect();
        VoiceUtil::playEffect("car_passby_road_difficult_win.mp3", false);
        gameWinAnimation();
        stopUpdate();
    } else if (car->getPositionX() > winSize().width + 0.04f * car->getContentSize().width) {
        crashIntoWall();
    }
}

void GameSceneCarPassByRoadDifficult::crashIntoStone() {
    VoiceUtil::stopAllEffect();
    VoiceUtil::playEffect("car_passby_road_difficult_zhuangshitou.mp3", false);
    car->stopAllActions();
    // A lifted or flying stone has to drop its old move before it tumbles. The targets count from
    // stoneHome, so it ends 40 points right of home wherever it was hit.
    stone->stopAllActions();
    Point home = stoneHome();
    stone->run(engine::Sequence::create(
        engine::Together::create(engine::RotateBy::create(0.5f, 420),
                                 engine::MoveTo::create(0.5f, home + Point(60, 0))),
        engine::Together::create(engine::RotateBy::create(0.3f, -60),
                                 engine::MoveTo::create(0.3f, home + Point(40, 0)))));
    // The crash follows at once, as it does at the wall; the stone tumbles meanwhile.
    OverAnimation();
    stopUpdate();
}

void GameSceneCarPassByRoadDifficult::crashIntoWall() {
    VoiceUtil::stopAllEffect();
    VoiceUtil::playEffect("car_passby_road_difficult_zhuangshitou.mp3", false);
    car->stopAllActions();
    OverAnimation();
    stopUpdate();
}

// Both callers stop the car's actions first; otherwise the drive to the right would work against
// the push back.
void GameSceneCarPassByRoadDifficult::OverAnimation() {
    car->run(backOutMove());
    car->setFrameByName("exhaust-00.png");
    engine::Sprite* boom = addActor("boom-01.png", Point(carRect.midX() - 20, carRect.minY()), 3);
    boom->setTag(BoomTag);
    boom->run(engine::Together::create(
        backOutMove(),
        Utils::createFramesAnimate(
            0.4f, 0.2f, 1, {"boom-01.png", "boom-02.png", "boom-03.png", "boom-04.png", "boom-03.png"})));
    flickerBackground(engine::Call::create([this] { gameOverAnimation(); }));
    setIsTouchAvailable(false);
}

void GameSceneCarPassByRoadDifficult::gameOverAnimation() {
    getActors()->removeChildByTag(BoomTag, true);
    setIsTouchAvailable(false);
    gameOver(nullptr, CrashText);
}

void GameSceneCarPassByRoadDifficult::gameWinAnimation() {
    gameWin(nullptr, "看来小子你有两下\n子.");
}
