/*
 * Watches the actors' positions on every update and keeps most of its state in their tags. While
 * the hero rides he is placed on the tank each time; then the collapse of the bridge, the hero's
 * arrival and the tank running over him are checked in that order. Taps make him jump out, walk
 * one step, or stop and start the tank. The tags of different actors share the values 100 and 101,
 * so a tag has a meaning only together with its sprite.
 */
#include "levels/GameSceneThroughTheBridge.h"

#include "Utils.h"
#include "VoiceUtil.h"
#include "engine/actions/Call.h"
#include "engine/actions/CallWithNode.h"
#include "engine/actions/JumpBy.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/RotateBy.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Together.h"
#include "engine/input/Touch.h"

using engine::Point;

namespace {
// The speeds are the level's pacing: the tank needs about eleven seconds to reach the middle.
constexpr float TankSpeed = 60;
// Used for the tank's height and for the point that triggers the collapse, which therefore lies on
// the tank's line of travel.
constexpr float RoadOffset = -44;
// Points right of the middle at which the hero has arrived: 568 + 300 = 868 for a width of 1136.
constexpr float WinDistance = 300;
const Point HeroSeat(-20, 50);
} // namespace

GameSceneThroughTheBridge* GameSceneThroughTheBridge::create() {
    return engine::makeAutoreleased<GameSceneThroughTheBridge>();
}

bool GameSceneThroughTheBridge::init() {
    if (!initWithTextureName("through_the_bridge")) {
        return false;
    }
    setLevelTag(3);
    setIsTouchAvailable(true);
    return true;
}

bool GameSceneThroughTheBridge::initScene() {
    getMessages().push_back("到了对面，你就赢了！");
    getMessages().push_back("停下坦克\n人走过桥.");
    getMessages().push_back("点击坦克停下，\n再点击人，跳下\n重复点击人走到对面.");
    startMusic("ji-jing.mp3");
    addBackground();
    addTanksAndHero();
    addBridge();
    // Comes last because update reads tags and boxes of the hero, the tank and the bridge, which
    // must all exist by then.
    startUpdate();
    return true;
}

void GameSceneThroughTheBridge::addBackground() {
    addActor("background.png", middle());
}

void GameSceneThroughTheBridge::addTanksAndHero() {
    // The hero first, so that he sits behind the tank's hull.
    setHero(addActor("hero-car.png", Point()));
    setTanks(addActor("tanks-no-hero.png", Point()));
    // Half its own width left of the edge, so the tank starts just out of sight. This needs the
    // frame's size, hence the placing after addActor.
    tanks->setPosition(-tanks->getContentSize().width / 2, winSize().height / 2 + RoadOffset);
    setHeroCloseToTanks();
    runTanks();
}

void GameSceneThroughTheBridge::addBridge() {
    setBridge(addActor("bridge-01.png", middle() + Point(0, -204)));
}

void GameSceneThroughTheBridge::setHeroCloseToTanks() {
    hero->setPosition(tanks->getPosition() + HeroSeat);
}

// Also resumes a stopped tank. The duration comes from the distance still to go, which keeps the
// speed at 60: with a width of 1136 and a tank 200 wide, the end is 1236, so the start at -100
// gives 22.3 seconds and a restart at 568 gives 11.1.
void GameSceneThroughTheBridge::runTanks() {
    tankSoundId = VoiceUtil::playEffect("tan-ke-jing-guo.mp3", true);
    tanks->setTag(TankDriving);
    float endX = winSize().width + tanks->getContentSize().width / 2;
    float duration = (endX - tanks->getPositionX()) / TankSpeed;
    tanks->run(engine::MoveTo::create(duration, Point(endX, tanks->getPositionY())));
}

// The tank stays where it is, and runTanks later goes on from that position. The looping engine
// sound has to be stopped by its id.
void GameSceneThroughTheBridge::stopTanks() {
    tanks->stopAllActions();
    tanks->setTag(TankStopped);
    VoiceUtil::stopEffect(static_cast<int>(tankSoundId));
}

// The hero is moved along first, so the checks see him where the tank is now. An arrival found by
// the second check tags him HeroBusy, which keeps the third from running him over in the same
// update.
void GameSceneThroughTheBridge::update(float) {
    if (isFinished) {
        return;
    }
    if (!isHeroOutOfTank) {
        setHeroCloseToTanks();
    }
    checkTanksGotoCenter();
    checkHeroGotoFinish();
    checkTanksRunOverHero();
}

void GameSceneThroughTheBridge::checkTanksGotoCenter() {
    if (bridge->getTag() == BridgeCollapsing) {
        return;
    }
    // True as soon as the tank's front reaches the point, not its centre: a tank 200 wide sets it
    // off 100 points before the middle.
    if (!Utils::boxHolds(Utils::boxOf(tanks), middle() + Point(0, RoadOffset))) {
        return;
    }
    // Marks the collapse as begun, so later updates don't start it again; toggleTank reads the
    // same tag.
    bridge->setTag(BridgeCollapsing);
    // The tank rolls on while the bridge shakes; setHeroTagToNoDrive stops it.
    tanks->setTag(TankStopped);
    // setHeroTagToNoDrive has to come before tanksAndHeroDropDown: it stops the tank's actions and
    // would cancel the fall if it ran afterwards. The breaking frames then play while both drop.
    bridge->run(engine::Sequence::create(
        Utils::createFramesAnimate(0.3f, 0.3f, 3, {"bridge-01.png", "bridge-02.png"}),
        engine::Call::create([this] { setHeroTagToNoDrive(); }),
        engine::Call::create([this] { tanksAndHeroDropDown(); }),
        Utils::createFramesAnimate(0.3f, 0.3f, 1,
                                   {"bridge-rupture-01.png", "bridge-rupture-02.png", "bridge-rupture-03.png",
                                    "bridge-rupture-04.png", "bridge-rupture-05.png"})));
}

void GameSceneThroughTheBridge::checkHeroGotoFinish() {
    if (hero->getPositionX() < winSize().width / 2 + WinDistance) {
        return;
    }
    VoiceUtil::playEffect("bridge_hohoho.mp3", false);
    // Ends the checks in update; otherwise the hero, still beyond the line, would arrive again
    // each time.
    isFinished = true;
    // He walks off on his own now; more taps would only push him faster and replay the step sound.
    hero->setTag(HeroBusy);
    Point exit(winSize().width + hero->getContentSize().width / 2, hero->getPositionY());
    hero->run(engine::Sequence::create(
        engine::Together::create(
            engine::MoveTo::create(1, exit),
            Utils::createFramesAnimate(0.3f, 0.3f, 10, {"hero-walk-01.png", "hero-walk-02.png"})),
        engine::CallWithNode::create([this](engine::Node* node) { gameWin(node, "终于过桥啦!"); })));
}

void GameSceneThroughTheBridge::checkTanksRunOverHero() {
    // A shrunken box, so that merely touching the tank's rim doesn't count.
    engine::Rect crushing = Utils::shrinkRect(Utils::boxOf(tanks), 0.3f, 0);
    // HeroStanding leaves out the riding hero, whose box lies on the tank's, and the one in
    // mid-jump. The tag doesn't change when he is hit, so isHeroRunOver is what keeps this from
    // repeating.
    if (!Utils::boxesMeet(crushing, Utils::boxOf(hero)) || hero->getTag() != HeroStanding || isHeroRunOver) {
        return;
    }
    isHeroRunOver = true;
    VoiceUtil::playEffect("bridge_stop.mp3", false);
    // A step under way would keep walking the flattened hero and hand control back to the player.
    hero->stopAllActions();
    setIsTouchAvailable(false);
    hero->run(
        engine::Sequence::create(Utils::createFramesAnimate(0.7f, 0.7f, 1,
                                                            {"hero-run-over-01.png", "hero-run-over-02.png",
                                                             "hero-run-over-02.png", "hero-run-over-02.png"}),
                                 engine::Call::create([this] { heroRunOverDie(); })));
}

// Called on landing. From then on he can walk, and the tank can run him over.
void GameSceneThroughTheBridge::setHeroTagToWalk() {
    hero->setTag(HeroStanding);
}

void GameSceneThroughTheBridge::setTouchAvailableToTrue() {
    setIsTouchAvailable(true);
}

void GameSceneThroughTheBridge::setHeroTagToNoDrive() {
    // Closes every branch of levelTouchEnded, since each of them refuses a busy hero.
    hero->setTag(HeroBusy);
    tanks->stopAllActions();
    isFinished = true;
    VoiceUtil::stopEffect(static_cast<int>(tankSoundId));
    VoiceUtil::pauseBackgroundMusic();
}

void GameSceneThroughTheBridge::tanksAndHeroDropDown() {
    VoiceUtil::playEffect("bridge_broken.mp3", false);
    VoiceUtil::playEffect("bridge_screem.mp3", false);
    VoiceUtil::stopEffect(static_cast<int>(tankSoundId));
    // Half the window plus the tank's height: for a height of 640 and a tank 120 high, -320 - 120
    // = -440, which takes the tank from 276 to -164.
    float fall = -winSize().height / 2 - tanks->getContentSize().height;
    engine::MoveBy* drop = engine::MoveBy::create(1, Point(0, fall));
    engine::RotateBy* turn = engine::RotateBy::create(1, 100);
    tanks->run(engine::Together::create(drop, turn));
    // The tank already runs drop and turn, and an action keeps the state of one target, so the
    // hero gets copies.
    hero->run(engine::Sequence::create(engine::Together::create(drop->clone(), turn->clone()),
                                       engine::CallWithNode::create([this](engine::Node* node) {
                                           gameOver(node, "坦克把桥压垮了,\n豆腐渣工程!");
                                       })));
}

void GameSceneThroughTheBridge::heroRunOverDie() {
    hero->setVisible(false);
    setIsTouchAvailable(false);
}

// The hero is tested before the tank because he overlaps it while riding: a tap on both makes him
// jump. Once he is out the tank no longer answers taps, so it has to be stopped before the jump.
void GameSceneThroughTheBridge::levelTouchEnded(engine::Touch& touch) {
    bool onHero = checkTouch(touch, hero, 0, 0);
    if (onHero && heroRides()) {
        jumpOut();
    } else if (onHero && hero->getTag() == HeroStanding) {
        walkStep();
    } else if (checkTouch(touch, tanks, 0, 0) && hero->getTag() != HeroBusy && !isHeroOutOfTank) {
        toggleTank();
    }
}

// Riding has no tag of its own; it is the state in which neither of the two hero tags has been set
// yet.
bool GameSceneThroughTheBridge::heroRides() const {
    return hero->getTag() != HeroBusy && hero->getTag() != HeroStanding;
}

void GameSceneThroughTheBridge::jumpOut() {
    VoiceUtil::playEffect("bridge_jump.mp3", false);
    // Busy in the air, so taps do nothing until setHeroTagToWalk runs on landing.
    hero->setTag(HeroBusy);
    // Stops update from putting him back on his seat, which would override the jump.
    isHeroOutOfTank = true;
    hero->run(engine::Sequence::create(
        engine::Together::create(
            engine::JumpBy::create(1, Point(300, -28), 200, 1),
            Utils::createFramesAnimate(0.3f, 0.3f, 1,
                                       {"hero-jump-01.png", "hero-jump-02.png", "hero-jump-03.png"})),
        engine::Call::create([this] { setHeroTagToWalk(); })));
}

// Touch is off during the step, so one tap is worth exactly 50 points: from 500 to a finish at 868
// takes eight taps. The tag stays HeroStanding, so the tank can still hit him on the way.
void GameSceneThroughTheBridge::walkStep() {
    VoiceUtil::playEffect("bridge_walk.WAV", false);
    setIsTouchAvailable(false);
    hero->run(engine::Sequence::create(
        engine::Together::create(
            Utils::createFramesAnimate(0.4f, 0.4f, 3, {"hero-walk-01.png", "hero-walk-02.png"}),
            engine::MoveBy::create(1, Point(50, 0))),
        engine::Call::create([this] { setTouchAvailableToTrue(); })));
}

void GameSceneThroughTheBridge::toggleTank() {
    // Once the bridge gives way the tank is past saving: a restart would only add a second engine sound.
    if (bridge->getTag() == BridgeCollapsing) {
        return;
    }
    if (tanks->getTag() == TankDriving) {
        stopTanks();
    } else if (tanks->getTag() == TankStopped) {
        runTanks();
    }
}
