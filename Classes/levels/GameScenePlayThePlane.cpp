/*
 * Runs a shooter in which enemies fall on a plane that can escape sideways. addHero fires the
 * first bullet and addEnemy drops the first enemy; after that addEnemy schedules its own next
 * call, and spriteMoveFinished launches a new bullet when the current one is done. update tests
 * only the sprites held in enemys and bullets. isGameOver, set by a ramming or an escape, stops
 * new bullets and ends the speeding up of the enemies.
 */
#include "levels/GameScenePlayThePlane.h"

#include "Utils.h"
#include "VoiceUtil.h"
#include "engine/actions/Blink.h"
#include "engine/actions/Call.h"
#include "engine/actions/CallWithNode.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/Sequence.h"
#include "engine/app/Director.h"
#include "engine/input/Touch.h"
#include "engine/platform/Random48.h"

#include <algorithm>
#include <cmath>

using engine::Point;
using engine::Sprite;

namespace {
constexpr float HeroLift = 100;
// In points a second; launchBullet divides its distance by this to get the flight time.
constexpr float BulletSpeed = 3000;

long nextRandom() {
    return engine::Director::get()->random().next();
}

// Removes one entry from the list of actors in flight; the list keeps the sprite alive until then.
void forget(std::vector<engine::RefPtr<Sprite>>& list, engine::Node* node) {
    auto found =
        std::find_if(list.begin(), list.end(), [node](const auto& held) { return held.get() == node; });
    if (found != list.end()) {
        list.erase(found);
    }
}
} // namespace

GameScenePlayThePlane* GameScenePlayThePlane::create() {
    return engine::makeAutoreleased<GameScenePlayThePlane>();
}

bool GameScenePlayThePlane::init() {
    if (!initWithTextureName("play_the_plan")) {
        return false;
    }
    setLevelTag(5);
    return true;
}

bool GameScenePlayThePlane::initScene() {
    getMessages().push_back("你打不过飞机的\n别打飞机快逃吧!");
    getMessages().push_back("试着在屏幕找逃生出\n路;");
    getMessages().push_back("将飞机移到屏幕之外\n去。\n");
    startMusic("play_the_plane_game_music.mp3", 0.5f);
    addBackground();
    addHero();
    addEnemy();
    startUpdate();
    return true;
}

void GameScenePlayThePlane::addBackground() {
    addActor("background.png", middle());
}

void GameScenePlayThePlane::addHero() {
    setHero(addActor("hero_fly_1.png", Point()));
    hero->setPosition(winSize().width / 2, hero->getContentSize().height / 2 + HeroLift);
    Utils::playAnimation(hero, 0.3f, 0.3f, -1, {"hero_fly_2.png", "hero_fly_1.png"});
    launchBullet();
}

void GameScenePlayThePlane::addEnemy() {
    engine::Size size = winSize();
    Sprite* enemy = Sprite::fromFrame("enemy1_fly_1.png");
    enemy->setTag(EnemyTag);
    engine::Size own = enemy->getContentSize();
    // A window narrower than an enemy still leaves one place to drop from.
    long span = std::max(1L, static_cast<long>(std::floor(size.width - own.width)));
    // Keeps the whole enemy inside the window: with a width of 640 and an enemy 50 wide, span is
    // 590 and x runs from 25 to 614.
    float x = std::trunc(static_cast<float>(nextRandom() % span) + own.width / 2);
    float y = std::trunc(size.height + own.height / 2);
    enemy->setPosition(x, y);
    enemys.emplace_back(enemy);
    getActors()->addChild(enemy);
    float flight = 7 + static_cast<float>(nextRandom() % 6000) / 1000;
    enemy->run(engine::Sequence::create(
        engine::MoveTo::create(flight, Point(x, -own.height / 2)),
        engine::CallWithNode::create([this](engine::Node* node) { spriteMoveFinished(node); })));
    // Faster and faster while the plane flies; a steady trickle behind the dialogs.
    float pace = isGameOver ? 1000.0f : 1000.0f + 20.0f * static_cast<float>(enemyCount);
    // The wait is under a second at first and shrinks with the count: at enemyCount 50 the pace is
    // 2000, so a draw of 999 gives about half a second.
    schedule(
        "addEnemy", [this](float) { addEnemy(); }, static_cast<float>(nextRandom() % 1000) / pace);
    ++enemyCount;
}

// Keeps one bullet in the air at a time: the next launch comes from spriteMoveFinished, so a hit
// close to the plane also brings the next shot sooner.
void GameScenePlayThePlane::launchBullet() {
    Sprite* bullet = Sprite::fromFrame("enemy1_fly_1.png");
    bullet->setRotation(180);
    bullet->setScale(0.5f);
    float shotHeight = bullet->getContentSize().height;
    bullet->setPosition(hero->getPosition() + Point(0, shotHeight / 2));
    bullet->setTag(BulletTag);
    getActors()->addChild(bullet);
    float height = winSize().height;
    // Start and end both lie half a shot higher than the plane and the window's top, so the
    // distance is exactly height minus the plane's y: 810 points take 0.27 seconds.
    bullet->run(engine::Sequence::create(
        engine::MoveTo::create((height - hero->getPositionY()) / BulletSpeed,
                               Point(bullet->getPositionX(), height + shotHeight / 2)),
        engine::CallWithNode::create([this](engine::Node* node) { spriteMoveFinished(node); })));
    VoiceUtil::playEffect("play_the_plane_bullet.mp3", false);
    bullets.emplace_back(bullet);
}

void GameScenePlayThePlane::spriteMoveFinished(engine::Node* node) {
    // The list and the parent may both drop their references below; this one keeps the node usable
    // to the end.
    engine::RefPtr<engine::Node> keep(node);
    if (node->getTag() == EnemyTag) {
        forget(enemys, node);
    } else if (node->getTag() == BulletTag) {
        forget(bullets, node);
        if (!isGameOver) {
            launchBullet();
        }
    }
    getActors()->removeChild(node, true);
}

void GameScenePlayThePlane::update(float) {
    checkCollisions();
}

engine::Rect GameScenePlayThePlane::heroInnerBox() const {
    // Trims a sixth of the width and a third of the height from each side, so an enemy grazing the
    // sprite's edge is not yet a ramming.
    return Utils::shrinkRect(Utils::boxOf(hero), 1.0f / 6, 1.0f / 3);
}

// Handles at most one struck enemy a frame. Bullets are tested before the plane, so an enemy that
// meets both in the same frame is shot down and the plane survives.
void GameScenePlayThePlane::checkCollisions() {
    engine::Rect inner = heroInnerBox();
    // Removal waits until the loops are over, since spriteMoveFinished changes the very vectors
    // being walked. These references keep the sprites alive once their lists let go.
    engine::RefPtr<Sprite> doomed;
    engine::RefPtr<Sprite> spent;
    for (const auto& enemy : enemys) {
        engine::Rect target = Utils::boxOf(enemy);
        for (const auto& bullet : bullets) {
            if (Utils::boxesMeet(Utils::boxOf(bullet), target)) {
                doomed = enemy;
                spent = bullet;
                break;
            }
        }
        if (spent) {
            break;
        }
        if (Utils::boxesMeet(inner, target)) {
            doomed = enemy;
            // Can run inside the loop because the hero it removes is in neither list.
            bombHero();
            break;
        }
    }
    if (doomed) {
        bombEnemy(doomed);
    }
    if (spent) {
        spriteMoveFinished(spent);
    }
}

void GameScenePlayThePlane::bombEnemy(Sprite* enemy) {
    VoiceUtil::playEffect("play_the_plane_enemy1_down.mp3", false);
    Sprite* blast = addActor("enemy1_blowup_1.png", enemy->getPosition());
    blast->run(engine::Sequence::create(
        Utils::createFramesAnimate(0.3f, 0.3f, 1,
                                   {"enemy1_blowup_2.png", "enemy1_blowup_3.png", "enemy1_blowup_4.png"}),
        engine::CallWithNode::create([this](engine::Node* node) { spriteMoveFinished(node); })));
    spriteMoveFinished(enemy);
}

// The flag goes up first so that a bullet finishing later launches no successor, and the update
// stops so that no second ramming is found while the wreck burns.
void GameScenePlayThePlane::bombHero() {
    setIsGameOver(true);
    setIsTouchAvailable(false);
    VoiceUtil::stopBackgroundMusic(true);
    stopUpdate();
    VoiceUtil::playEffect("play_the_plane_game_over.mp3", false);
    // A drag under way must not carry the wreck around.
    unregisterTouches();
    Sprite* blast = addActor("hero_blowup_1.png", hero->getPosition());
    blast->run(engine::Sequence::create(
        Utils::createFramesAnimate(0.6f, 0.3f, 1,
                                   {"hero_blowup_2.png", "hero_blowup_3.png", "hero_blowup_4.png",
                                    "hero_blowup_5.png", "hero_fly_1.png"}),
        engine::Blink::create(2, 4), engine::CallWithNode::create([this](engine::Node* node) {
            // One step, so that taking the wreck off the batch cannot cut the dialog's call short.
            spriteMoveFinished(node);
            gameOver(node, "这么多飞机\n想玩死我咩!");
        })));
    spriteMoveFinished(hero);
}

void GameScenePlayThePlane::levelTouchMoved(engine::Touch& touch) {
    float half = hero->getContentSize().height / 2;
    Point next = hero->getPosition() + (touch.getLocation() - touch.getPreviousLocation());
    // Only the height is limited; x stays free because flying off the side is the way to win.
    next.y = std::clamp(next.y, half, winSize().height - half);
    hero->setPosition(next);
    if (isGameOver) {
        return;
    }
    escapeIfOffScreen();
}

void GameScenePlayThePlane::escapeIfOffScreen() {
    float k = std::trunc(hero->getContentSize().width / 2);
    float x = hero->getPositionX();
    // The plane has to be wholly past an edge: 101 points wide gives k = 50, so in a window 640
    // wide it wins below -50 or above 690.
    if (x >= -k && x <= winSize().width + k) {
        return;
    }
    run(engine::Call::create([this] { gameWin(this, "三十六计\n走为上计。"); }));
    // Makes later moves of the same drag return before this check, so the win is queued once.
    setIsGameOver(true);
}
