/*
 * Sets a running man against a bullet fired from behind him. He paces until a touch on the gun
 * calls gunShoot, which sends both off to the right and starts update; from then on each frame
 * looks first for a hit, then for his escape. slowDownBullet can replace the bullet's flight once
 * the shot is fired. Either ending stops update.
 */
#include "levels/GameSceneSendHePacking.h"

#include "Utils.h"
#include "VoiceUtil.h"
#include "engine/actions/CallWithNode.h"
#include "engine/actions/FlipX.h"
#include "engine/actions/Forever.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Together.h"
#include "engine/input/Touch.h"

#include <algorithm>

using engine::Point;

namespace {
constexpr float BulletFlight = 1140;
constexpr float FastFlightTime = 1.5f;
// The same 1140 points make 760 a second on the fast flight and 190 on the slow one.
constexpr float SlowFlightTime = 6.0f;
constexpr float PaceDistance = 188;

engine::FiniteAction* stepAnimation(float units, int loops) {
    return Utils::createFramesAnimate(units, units, loops, {"hero-01.png", "hero-02.png"});
}

// Walking one way for the animation's length, facing where he goes.
engine::FiniteAction* paceLeg(float dx, bool mirrored) {
    engine::FiniteAction* steps = stepAnimation(0.4f, 10);
    // The move borrows the duration of the steps so that both end together. Legs of 188 and -188
    // points cancel out, so the endless pacing does not drift.
    return engine::Together::create(steps, engine::MoveBy::create(steps->getDuration(), Point(dx, 0)),
                                    engine::FlipX::create(mirrored));
}
} // namespace

GameSceneSendHePacking* GameSceneSendHePacking::create() {
    return engine::makeAutoreleased<GameSceneSendHePacking>();
}

bool GameSceneSendHePacking::init() {
    if (!initWithTextureName("send_he_packing")) {
        return false;
    }
    setLevelTag(19);
    return true;
}

bool GameSceneSendHePacking::initScene() {
    addActor("background.png", middle(), 0);
    setGun(addActor("gun.png", middle() + Point(-292, -174), 1));
    setBullet(addActor("bullet.png", middle() + Point(-200, -120), 0));
    addPlayer();
    addBulletMenu();
    getMessages().push_back("用枪声吓跑他，\n但别打死他;");
    getMessages().push_back("MENU左拉，你会知道\n怎样让子弹慢一点飞。");
    startMusic("send_he_packing_background.mp3");
    return true;
}

void GameSceneSendHePacking::addPlayer() {
    setPlayer(engine::Sprite::fromFrame("hero-01.png"));
    player->setPosition(middle() + Point(-12, -171));
    addChild(player, 1);
    player->run(engine::Forever::create(
        engine::Sequence::create(paceLeg(PaceDistance, false), paceLeg(-PaceDistance, true))));
}

void GameSceneSendHePacking::addBulletMenu() {
    setBulletMenu(engine::Sprite::fromFrame("bulletMenu.png"));
    bulletMenu->setPosition(middle() + Point(320, 123));
    addChild(bulletMenu, 0);
    // Far along the bar, past the right edge of the screen until the bar is pulled left.
    setSlowBullet(engine::Sprite::fromFrame("slowBullet.png"));
    slowBullet->setAnchorPoint(Point(0, 0));
    // On a wide phone 0.8 of the width lies past the bar's end; the knob then stops at the end.
    float alongTheBar = bulletMenu->getContentSize().width - slowBullet->getContentSize().width;
    // Measured from the bar's left end: with a bar of 1000 and a knob of 60, a window 960 wide
    // gives 768, while one 1400 wide would give 1120 and is held at 940.
    slowBullet->setPosition(std::min(0.8f * winSize().width, alongTheBar), 0);
    bulletMenu->addChild(slowBullet);
}

bool GameSceneSendHePacking::levelTouchBegan(engine::Touch& touch) {
    if (checkTouch(touch, gun, 0, 0)) {
        gunShoot();
    }
    // Decided anew at each touch, so a drag that began off the bar does not move it.
    isDragMenu = checkTouch(touch, bulletMenu, 0, 0);
    // The knob is a child of the bar, so its box is in the bar's coordinates and the touch has to
    // be converted first.
    Point onBar = bulletMenu->toLocal(touch.getLocation());
    if (slowBullet->boundingBox().contains(onBar) && isShot) {
        slowDownBullet();
    }
    return true;
}

void GameSceneSendHePacking::levelTouchMoved(engine::Touch& touch) {
    if (isDragMenu) {
        bulletMenu->setPosition(toLocal(touch.getLocation()).x, bulletMenu->getPositionY());
    }
}

void GameSceneSendHePacking::slowDownBullet() {
    // Also after a hit: the removed bullet is still held here, so this only moves it off stage.
    bullet->stopAllActions();
    bullet->run(engine::MoveBy::create(SlowFlightTime, Point(BulletFlight, 0)));
}

void GameSceneSendHePacking::gunShoot() {
    if (isShot) {
        return;
    }
    bullet->run(engine::MoveBy::create(FastFlightTime, Point(BulletFlight, 0)));
    isShot = true;
    player->stopAllActions();
    VoiceUtil::playEffect("send_he_packing_gun.mp3", false);
    engine::FiniteAction* run = stepAnimation(0.3f, 10);
    // Even from his starting place, 468 in a window 960 wide, the run of 576 points ends at 1044,
    // past the edge that checkPlayerEscaped tests. The flip turns him right again if the shot came
    // on his way back.
    player->run(engine::Together::create(
        run, engine::MoveBy::create(run->getDuration(), Point(0.6f * winSize().width, 0)),
        engine::FlipX::create(false)));
    startUpdate();
}

void GameSceneSendHePacking::update(float) {
    checkBulletHitsPlayer();
    checkPlayerEscaped();
}

void GameSceneSendHePacking::checkBulletHitsPlayer() {
    if (!player->boundingBox().intersects(bullet->boundingBox())) {
        return;
    }
    stopUpdate();
    VoiceUtil::stopAllEffect();
    player->stopAllActions();
    bullet->removeFromParent(true);
    player->run(engine::Sequence::create(
        Utils::createFramesAnimate(0.2f, 0.2f, 1,
                                   {"hero-blood-01.png", "hero-blood-02.png", "hero-blood-03.png",
                                    "hero-blood-04.png", "hero-blood-05.png"}),
        engine::CallWithNode::create([this](engine::Node* man) { gameOver(man, "SB，不知怎么过了吧！"); })));
}

void GameSceneSendHePacking::checkPlayerEscaped() {
    // His position, not his whole sprite, has to pass the right edge; standing exactly on it does
    // not count yet.
    if (player->getPositionX() <= winSize().width) {
        return;
    }
    stopUpdate();
    VoiceUtil::stopAllEffect();
    gameWin(nullptr, "嗯，把人\n吓跑就好！");
}
