/*
 * Runs a level that is decided either by a repeating heat check or by the player dragging the sun
 * down. Each downward drag lowers the sun and lifts the moon by the same amount, so the moon's
 * height also tells how far the sun has sunk. Both the check and the touch handler read that
 * height and may start the night; the decided flag and the removal of the check keep the outcome
 * from being chosen twice. Night leads to the winning animation, the second check without a risen
 * moon to the collapse.
 */
#include "levels/GameSceneBadWeather.h"

#include "Utils.h"
#include "VoiceUtil.h"
#include "engine/actions/Call.h"
#include "engine/actions/CallWithNode.h"
#include "engine/actions/Delay.h"
#include "engine/actions/Ease.h"
#include "engine/actions/FadeIn.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/Sequence.h"
#include "engine/input/Touch.h"

using engine::Point;

namespace {
const char* const HeatCheck = "updategameOverAnimation";
constexpr float HeatCheckInterval = 6;
// Both captions use this offset from the middle, so the winning one appears in the place of the
// first.
const Point CaptionPlace(-79, -102);
// Above this height the moon is up and the next move on the sun brings the night.
constexpr float MoonUp = 395;
// Added to wherever the drag left the moon: from 410 it ends at 495.
constexpr float MoonRise = 85;
} // namespace

GameSceneBadWeather* GameSceneBadWeather::create() {
    return engine::makeAutoreleased<GameSceneBadWeather>();
}

bool GameSceneBadWeather::init() {
    if (!initWithTextureName("bad_weather")) {
        return false;
    }
    setLevelTag(15);
    setIsTouchAvailable(true);
    return true;
}

bool GameSceneBadWeather::initScene() {
    startMusic("ji-jing.mp3");
    getMessages().push_back("把太阳干掉;");
    getMessages().push_back("把太阳向下划即可。");
    addActor("background-02.png", middle(), 0)->setTag(NightTag);
    addActor("background-01.png", middle(), 0)->setTag(DayTag);
    // Low enough that a finger reaching for its top does not land on the hint or skip button.
    sun = addActor("sun.png", middle() + Point(-225, 174), 1);
    moon = addActor("moon.png", middle() + Point(300, -60), 1);
    addActor("mountain.png", middle(), 2);
    man = addActor("hero-01.png", middle() + Point(-198, -191), 3);
    addCaption("word-01.png", 1.5f);
    man->run(Utils::createFramesAnimate(0.5f, 0.4f, 8,
                                        {"hero-04.png", "hero-01.png", "hero-05.png", "hero-02.png"}));
    schedule(
        HeatCheck, [this](float dt) { updategameOverAnimation(dt); }, HeatCheckInterval);
    return true;
}

engine::Sprite* GameSceneBadWeather::addCaption(const char* frame, float fadeIn) {
    engine::Sprite* caption = addActor(frame, middle() + CaptionPlace, 3);
    caption->setTag(CaptionTag);
    // Starts invisible, so the caption does not show at full strength before its fade begins.
    caption->setOpacity(0);
    caption->run(engine::FadeIn::create(fadeIn));
    return caption;
}

void GameSceneBadWeather::updategameOverAnimation(float) {
    // The first check, after six seconds, just changes the man's animation and leaves the schedule
    // running; the second, after twelve, decides the level.
    if (isFirstTick) {
        fanHimself();
        return;
    }
    // The schedule repeats, so without this a third check would decide the level again.
    unschedule(HeatCheck);
    if (moon->getPositionY() > MoonUp) {
        // The sun was lowered far enough and the finger lifted before another move: the trick is done.
        nightComes();
        return;
    }
    // Keeps levelTouchMoved from starting the night while the man collapses.
    isDecided = true;
    collapse();
}

void GameSceneBadWeather::fanHimself() {
    man->run(Utils::createFramesAnimate(0.5f, 0.4f, 10, {"hero-01.png", "hero-02.png", "hero-03.png"}));
    isFirstTick = false;
}

void GameSceneBadWeather::collapse() {
    getActors()->childWithTag(CaptionTag)->run(engine::FadeOut::create(1));
    setIsTouchAvailable(false);
    engine::Action* dying = man->run(
        engine::Sequence::create(Utils::createFramesAnimate(0.5f, 0.4f, 1,
                                                            {"hero-02.png", "hero-01.png", "hero-die-01.png",
                                                             "hero-die-02.png", "hero-die-03.png"}),
                                 engine::Call::create([this] { gameOverAnimation(); })));
    // This tag marks an action, not a node, so its value 10 does not clash with DayTag.
    dying->setTag(DyingTag);
}

void GameSceneBadWeather::gameOverAnimation() {
    VoiceUtil::pauseBackgroundMusic();
    VoiceUtil::playEffect("bad_weather_si.mp3", false);
    man->run(engine::Sequence::create(engine::Delay::create(0.5f),
                                      engine::CallWithNode::create([this](engine::Node* node) {
                                          gameOver(node, "天气转热了!\n注意防晒哦!");
                                      })));
}

void GameSceneBadWeather::levelTouchMoved(engine::Touch& touch) {
    if (!checkTouch(touch, sun)) {
        return;
    }
    Point previous = touch.getPreviousLocation();
    Point current = touch.getLocation();
    // The height is tested before the sun is lowered, so the move that crosses the limit does not
    // bring the night itself. With the moon at 390, a drag of 20 puts it at 410, and the next move
    // on the sun, in either direction, starts the night.
    if (moon->getPositionY() > MoonUp) {
        // However high one move lifted the moon, the night comes once: the decided flag guards it.
        if (!isDecided && moon->runningActionCount() == 0) {
            nightComes();
        }
    } else if (previous.y > current.y) {
        lowerSun(previous.y - current.y);
    }
}

// Expects a positive distance: the caller passes downward moves alone, so dragging up does not
// raise the sun again.
void GameSceneBadWeather::lowerSun(float by) {
    sun->setPosition(sun->getPosition() - Point(0, by));
    moon->setPosition(moon->getPosition() + Point(0, by));
}

void GameSceneBadWeather::nightComes() {
    VoiceUtil::pauseBackgroundMusic();
    VoiceUtil::playEffect("bad_weather_bian.mp3", false);
    // Needed when a touch brought the night: the check is still scheduled then and would find the
    // moon up and start the night again.
    unschedule(HeatCheck);
    isDecided = true;
    moon->run(engine::EaseBackOut::create(engine::MoveBy::create(1.5f, Point(0, MoonRise))));
    // The winning caption is added after one second, before the old one starts to fade, so the two
    // cross over.
    getActors()
        ->childWithTag(CaptionTag)
        ->run(engine::Sequence::create(engine::Delay::create(1),
                                       engine::Call::create([this] { gameWinAnimation(); }),
                                       engine::FadeOut::create(1)));
    getActors()->childWithTag(DayTag)->run(engine::FadeOut::create(1));
    getActors()->childWithTag(NightTag)->run(engine::FadeIn::create(1));
}

void GameSceneBadWeather::gameWinAnimation() {
    // Touches stay on during the first second of the night; until here the decided flag alone
    // prevents a second start.
    setIsTouchAvailable(false);
    addCaption("word-02.png", 1.2f);
    // The fanning may still be running and would change the man's frames during the winning
    // animation.
    man->stopAllActions();
    man->run(
        engine::Sequence::create(Utils::createFramesAnimate(0.5f, 0.4f, 7, {"hero-07.png", "hero-08.png"}),
                                 engine::CallWithNode::create([this](engine::Node* node) {
                                     gameWin(node, "清风飘过,君是否感\n到凉快。");
                                 })));
}
