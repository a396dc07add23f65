/*
 * Runs a race between a timed check and a drag. The tick looks whether the ghost's box meets the
 * man's, while each touch move looks whether the cloud's box has left the sun's. The flags isOver
 * and isSunOut settle the race: once one is set, the tick no longer acts. The sun's path leads
 * through uncoverSun to burn and a delayed win, the ghost's through catchMan to overTheGame. A
 * TouchWatch runs beside the level's own handlers, so a hold or a drag also ends while touch is
 * off.
 */
#include "levels/GameSceneSpriteAfraidSunshine.h"

#include "Utils.h"
#include "VoiceUtil.h"
#include "engine/actions/Call.h"
#include "engine/actions/CallWithNode.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/Forever.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/RotateBy.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Together.h"
#include "engine/input/Touch.h"
#include "levels/TouchWatch.h"

using engine::Point;

namespace {
// Low enough that the cloud, drawn at 1.2 times, stays clear of the hint and skip buttons.
const Point SkyPlace(-207, 108);
// Seconds for the whole way from the ghost's place to the man's, about 474 points, so roughly 56
// points a second.
constexpr float GhostFlight = 8.5f;
// A fixed time, not a speed: the rush takes one second from wherever the ghost is.
constexpr float GhostRush = 1.0f;
// Seconds between two checks. A rush over the full 474 points moves the ghost about 24 points in
// that time.
constexpr float CatchCheck = 0.05f;
// Counted from the moment the sun is uncovered, not from the start of the burning.
constexpr float WinDelay = 3.0f;
// Shared by the shrinking, turning, moving and fading of the man, so that these end together.
constexpr float DeathTime = 1.5f;
} // namespace

GameSceneSpriteAfraidSunshine* GameSceneSpriteAfraidSunshine::create() {
    return engine::makeAutoreleased<GameSceneSpriteAfraidSunshine>();
}

bool GameSceneSpriteAfraidSunshine::init() {
    if (!initWithTextureName("sprite_afraid_sunshine")) {
        return false;
    }
    setLevelTag(12);
    setIsTouchAvailable(true);
    return true;
}

// The base call keeps the level's normal touch handling; the watch is added to it, not put in its
// place.
void GameSceneSpriteAfraidSunshine::registerLevelTouches() {
    GameScene::registerLevelTouches();
    addChild(TouchWatch::create([this](engine::Touch& touch) { touchOver(touch); }));
}

bool GameSceneSpriteAfraidSunshine::initScene() {
    startMusic("sunshine_BG.mp3");
    getMessages().push_back("鬼怕光!");
    getMessages().push_back("鬼怕太阳！");
    getMessages().push_back("拨云见日。");
    addBackground();
    zombie = addActor("ghost_01.png", middle() + Point(190, -162));
    actor = addActor("man_hand_01.png", middle() + Point(-280, -224));
    actor->run(engine::Forever::create(Utils::createFramesAnimate(
        0.2f, 0.5f, 1, {"man_hand_02.png", "man_hand_03.png", "man_hand_01.png"})));
    // Sun and cloud sit on the level itself, above the batch; the cloud, added last, hides the sun.
    sun = engine::Sprite::fromFrame("sun_01.png");
    sun->setPosition(middle() + SkyPlace);
    sun->setVisible(false);
    addChild(sun);
    cloud = engine::Sprite::fromFrame("cloud.png");
    // Same point as the sun, so the two boxes meet at the start and the sun counts as covered
    // until a drag separates them.
    cloud->setPosition(middle() + SkyPlace);
    cloud->setScale(1.2f);
    addChild(cloud);
    schedule(
        "tick", [this](float dt) { tick(dt); }, CatchCheck);
    return true;
}

void GameSceneSpriteAfraidSunshine::addBackground() {
    addActor("afraid_sunshine_bg.png", middle());
}

// One touch can pass several of these steps, and their order matters. A first touch on the man
// sends the ghost, which sets isZombieFlying, and the third step then sees the flag and turns the
// flight into a rush at once.
bool GameSceneSpriteAfraidSunshine::levelTouchBegan(engine::Touch& touch) {
    // The steps do not exclude each other: the first touch, wherever it lands, also starts the ghost.
    if (!isZombieFlying && zombie->runningActionCount() == 0) {
        // Happens once per level, since isZombieFlying is never set back to false.
        sendGhost();
    }
    if (checkTouch(touch, zombie)) {
        holdGhost(touch.getId());
    }
    if (checkTouch(touch, actor) && isZombieFlying) {
        rushAtMan();
    }
    if (checkTouch(touch, cloud)) {
        grabCloud(touch);
    }
    return true;
}

void GameSceneSpriteAfraidSunshine::sendGhost() {
    VoiceUtil::playEffect("sunshine_spritefly.mp3", false);
    zombie->run(engine::MoveTo::create(GhostFlight, actor->getPosition()));
    isZombieFlying = true;
}

// Remembers which finger holds the ghost, so that touchOver can tell its end from another's. A
// second finger put on the ghost becomes the holder in place of the first.
void GameSceneSpriteAfraidSunshine::holdGhost(int touchId) {
    zombie->setHeld(true);
    ghostHolder = touchId;
}

void GameSceneSpriteAfraidSunshine::releaseGhost() {
    zombie->setHeld(false);
    ghostHolder = NoTouch;
}

void GameSceneSpriteAfraidSunshine::rushAtMan() {
    // A held ghost would keep the rush waiting with touch already off: let go of it first.
    releaseGhost();
    // Ends the slow flight, which would otherwise keep setting the position along with the rush.
    zombie->stopAllActions();
    zombie->run(engine::Forever::create(Utils::createFramesAnimate(
        0.4f, 0.6f, 1, {"ghost_02.png", "ghost_03.png", "ghost_04.png", "ghost_01.png"})));
    zombie->run(engine::MoveTo::create(GhostRush, actor->getPosition()));
    VoiceUtil::playEffect("xie-e.mp3", false);
    setIsTouchAvailable(false);
}

void GameSceneSpriteAfraidSunshine::grabCloud(engine::Touch& touch) {
    isTouchCloud = true;
    cloudDragger = touch.getId();
    cloudTouchStart = toLocal(touch.getLocation());
}

// The boxes are compared twice: before the drag, to decide whether the cloud may still be moved,
// and after it, to see whether that move has freed the sun. Once the boxes are apart the first
// test fails, so the cloud stays where it is.
void GameSceneSpriteAfraidSunshine::levelTouchMoved(engine::Touch& touch) {
    Point p = toLocal(touch.getLocation());
    if (sun->runningActionCount() == 0 && isTouchCloud &&
        Utils::boxesMeet(Utils::boxOf(cloud), Utils::boxOf(sun))) {
        dragCloud(p);
    }
    if (isOver) {
        return;
    }
    if (Utils::boxesMeet(Utils::boxOf(cloud), Utils::boxOf(sun))) {
        return;
    }
    // The ghost is halted and isSunOut set before the sun's animation begins, so the tick can't
    // report a catch while that plays.
    zombie->stopAllActions();
    isSunOut = true;
    if (sun->runningActionCount() == 0) {
        uncoverSun();
    }
}

void GameSceneSpriteAfraidSunshine::dragCloud(Point to) {
    // The sun is invisible until the first drag step, then comes into view as the cloud slides
    // off.
    sun->setVisible(true);
    // Sideways only, at the sun's height.
    cloud->setPosition(cloudTouchStart.x + (to.x - cloudTouchStart.x), sun->getPositionY());
}

// Starts two things side by side: the sun's frames, which lead to burn, and a separate timer that
// leads to the win.
void GameSceneSpriteAfraidSunshine::uncoverSun() {
    setIsTouchAvailable(false);
    sun->run(engine::Sequence::create(
        Utils::createFramesAnimate(0.3f, 0.3f, 1,
                                   {"sun_02.png", "sun_03.png", "sun_04.png", "sun_05.png", "sun_06.png"}),
        engine::Call::create([this] { burn(); })));
    scheduleOnce(
        "tickCloudAway", [this](float dt) { tickCloudAway(dt); }, WinDelay);
}

void GameSceneSpriteAfraidSunshine::levelTouchEnded(engine::Touch&) {
    // Any finger lifted lets the ghost go on.
    isTouchCloud = false;
    releaseGhost();
}

void GameSceneSpriteAfraidSunshine::levelTouchCancelled(engine::Touch& touch) {
    levelTouchEnded(touch);
}

// Compares ids, unlike levelTouchEnded: with touch off, lifting a second finger leaves the ghost
// held by the first. If levelTouchEnded has already let go, ghostHolder is NoTouch and nothing
// more happens here.
void GameSceneSpriteAfraidSunshine::touchOver(engine::Touch& touch) {
    if (touch.getId() == ghostHolder) {
        releaseGhost();
    }
    if (touch.getId() == cloudDragger) {
        isTouchCloud = false;
        cloudDragger = NoTouch;
    }
}

void GameSceneSpriteAfraidSunshine::burn() {
    // Silences what is still playing before the two new sounds start; in the reverse order it
    // would cut them off as well.
    VoiceUtil::stopAllEffect();
    VoiceUtil::playEffect("sunshine_smile.mp3", false);
    VoiceUtil::playEffect("sunshine_spritescreem.mp3", false);
    zombie->run(Utils::createFramesAnimate(
        0.5f, 0.6f, 1,
        {"fire_02.png", "fire_03.png", "fire_04.png", "fire_05.png", "fire_06.png", "fire_07.png"}));
}

void GameSceneSpriteAfraidSunshine::tickCloudAway(float) {
    unschedule("tickCloudAway");
    zombie->stopAllActions();
    sun->stopAllActions();
    actor->stopAllActions();
    // Run on the level itself, so the node passed to gameWin is the level and not one of the
    // sprites just stopped.
    run(engine::CallWithNode::create(
        [this](engine::Node* node) { gameWin(node, "看见鬼呀我不怕\n不怕啦!预备唱！"); }));
}

void GameSceneSpriteAfraidSunshine::tick(float) {
    if (isSunOut || isOver) {
        return;
    }
    if (!Utils::boxesMeet(Utils::boxOf(actor), Utils::boxOf(zombie))) {
        return;
    }
    catchMan();
}

void GameSceneSpriteAfraidSunshine::catchMan() {
    VoiceUtil::playEffect("sunshine_screem.mp3", false);
    // Set at once, so the next tick, 0.05 seconds later, can't start the catch again while the man
    // is still dying.
    isOver = true;
    setIsTouchAvailable(false);
    zombie->stopAllActions();
    actor->stopAllActions();
    engine::Size ghost = zombie->getContentSize();
    // Up and to the left of the halted ghost, in proportion to its size: a ghost of 200 by 150 at
    // (500, 300) gives (440, 330).
    Point carried = zombie->getPosition() + Point(-0.3f * ghost.width, 0.2f * ghost.height);
    // The parts run at the same time, and overTheGame follows only when the longest of them is
    // done.
    actor->run(engine::Sequence::create(
        engine::Together::create(
            Utils::createFramesAnimate(0.5f, 0.5f, 1,
                                       {"man_death_01.png", "man_death_02.png", "man_death_03.png"}),
            engine::ScaleTo::create(DeathTime, 0.9f), engine::RotateBy::create(DeathTime, 180),
            engine::MoveTo::create(DeathTime, carried), engine::FadeOut::create(DeathTime)),
        engine::Call::create([this] { overTheGame(); })));
    zombie->run(Utils::createFramesAnimate(0.5f, 0.5f, 1, {"ghost_03.png", "ghost_04.png", "ghost_05.png"}));
}

void GameSceneSpriteAfraidSunshine::overTheGame() {
    zombie->stopAllActions();
    actor->stopAllActions();
    run(engine::CallWithNode::create(
        [this](engine::Node* node) { gameOver(node, "每个人都有弱点!\n何况是鬼!"); }));
}
