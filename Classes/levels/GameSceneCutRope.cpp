#include "levels/GameSceneCutRope.h"

#include "Utils.h"
#include "VoiceUtil.h"
#include "engine/actions/Call.h"
#include "engine/actions/CallWithNode.h"
#include "engine/actions/Forever.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/Place.h"
#include "engine/actions/RotateBy.h"
#include "engine/actions/Sequence.h"
#include "engine/input/Touch.h"

#include <algorithm>
#include <cmath>

using engine::Point;

namespace {
constexpr float QuickTap = 0.2f;
constexpr float FirstStep = 20;
constexpr float StepGrowth = 1.2f;
constexpr float StartingRope = 100;
constexpr float FullFallLength = 300;
constexpr float HeadTopUntouched = 20;
// A finger resting on the pulley wobbles a point or two; only a stroke this long is a swipe that cuts.
constexpr float ShortestCut = 20;
constexpr int PulleyZ = 10000;
constexpr int AppleZ = 100;
constexpr int HandZ = 100;
} // namespace

GameSceneCutRope* GameSceneCutRope::create() {
    return engine::makeAutoreleased<GameSceneCutRope>();
}

bool GameSceneCutRope::init() {
    if (!initWithTextureName("cut_rope")) {
        return false;
    }
    setLevelTag(6);
    setIsTouchAvailable(true);
    startUpdate();
    return true;
}

bool GameSceneCutRope::initScene() {
    getMessages().push_back("滑轮可以降低\n苹果的高度!");
    getMessages().push_back("苹果下落太快\n会砸死人的!");
    getMessages().push_back("苹果靠近人后\n要慢慢的点!");
    startMusic("huaji-kongbu.mp3", 0.3f);
    // A missing background frame leaves an empty sprite and a log line; the rest of the scene still
    // has to exist, or the per-frame check would have nothing to look at.
    addActor("background.png", middle());
    addActor("line.png", middle() + Point(0, 110));
    addPulleyAndRope();
    apple = addActor("apple.png", middle() + Point(0, 150 - StartingRope), AppleZ);
    hero = addActor("hero-01.png", middle() + Point(0, -209));
    addHand();
    return true;
}

void GameSceneCutRope::addPulleyAndRope() {
    pulley = addActor("botton.png", middle() + Point(0, 150), PulleyZ);
    rope = addActor("rope.png", middle() + Point(0, 150));
    // Anchored at its top centre, the rope hangs from the pulley and grows downwards when cropRope
    // lengthens it.
    rope->setAnchorPoint(Point(0.5f, 1));
    cropRope(StartingRope);
}

void GameSceneCutRope::addHand() {
    hand = addActor("hand.png", middle() + Point(-170, 80), HandZ);
    handAction =
        engine::Forever::create(engine::Sequence::create(engine::MoveTo::create(2, middle() + Point(170, 80)),
                                                         engine::Place::create(middle() + Point(-170, 80))));
    hand->run(handAction);
}

void GameSceneCutRope::cropRope(float length) {
    // The crop keeps the top of the rope picture, where it leaves the pulley.
    rope->setTextureRect(
        engine::Rect(0, 0, rope->getFrame() ? rope->getFrame()->originalSize().width : 0, length));
}

// Three times the pulley's size, centred on its position: a 60 by 40 pulley answers within 90 to
// either side and 60 above and below.
engine::Rect GameSceneCutRope::tapZone() const {
    engine::Size size = pulley->getContentSize();
    Point at = pulley->getPosition();
    return {at.x - size.width * 1.5f, at.y - size.height * 1.5f, size.width * 3, size.height * 3};
}

engine::Rect GameSceneCutRope::cutZone() const {
    // Ten rope widths measured from the rope's left edge, five on each side of it.
    engine::Rect drawn = rope->boundingBox();
    float width = drawn.size.width;
    return {drawn.minX() - 5 * width, drawn.minY(), 10 * width, drawn.size.height};
}

void GameSceneCutRope::levelTouchEnded(engine::Touch& touch) {
    if (Utils::boxHolds(tapZone(), touch.getLocation())) {
        VoiceUtil::playEffect("show.mp3", false);
        // Kept before the reset below, because update judges the apple's landing by this interval,
        // possibly many frames later.
        lastTapInterval = timeSinceTap;
        if (timeSinceTap < QuickTap) {
            candyDropAction(dropDuration);
            dropStep *= StepGrowth;
        } else {
            dropStep = FirstStep;
            candyDropAction(dropDuration);
        }
        timeSinceTap = 0;
    }
    isCutSoundPlayed = false;
}

void GameSceneCutRope::levelTouchCancelled(engine::Touch&) {
    // A touch taken away is no tap, but the next touch is a new swipe with its own sound.
    isCutSoundPlayed = false;
}

// The move is relative, so it starts from wherever the apple is and needs no knowledge of earlier
// taps.
void GameSceneCutRope::candyDropAction(float duration) {
    apple->run(engine::MoveBy::create(duration, Point(0, -dropStep)));
}

void GameSceneCutRope::levelTouchMoved(engine::Touch& touch) {
    if (!isCutSoundPlayed) {
        VoiceUtil::playEffect("cut_rope_qie.mp3", false);
        isCutSoundPlayed = true;
    }
    if (!isSwipe(touch) || !Utils::boxHolds(cutZone(), touch.getLocation())) {
        return;
    }
    isRopeCut = true;
    fallSoundId = static_cast<int>(VoiceUtil::playEffect("cut_rope_ping_guo.mp3", false));
    cutedRopeAction(touch.getLocation());
    unregisterTouches();
}

bool GameSceneCutRope::isSwipe(const engine::Touch& touch) {
    Point travel = touch.getLocation() - touch.getStartLocation();
    return std::hypot(travel.x, travel.y) >= ShortestCut;
}

// The fall time shrinks with the length of rope left: a cut 90 below the pulley gives (300 - 90) /
// 300 = 0.7 seconds, and one at 300 or lower gives 0.
void GameSceneCutRope::cutedRopeAction(Point point) {
    if (hand) {
        getActors()->removeChild(hand, true);
        hand = nullptr;
    }
    float length = pulley->getPositionY() - point.y;
    cropRope(length);
    // A cut far down the rope leaves the apple no time to fall: it lands at once.
    float duration = std::max(0.0f, (FullFallLength - length) / FullFallLength);
    // This is just the end of the path; the fall is settled as soon as appleMeetsHero reports
    // contact, which may be earlier.
    Point headTop(hero->getPositionX(), hero->getPositionY() + hero->getContentSize().height / 2);
    apple->run(engine::MoveTo::create(duration, headTop));
}

void GameSceneCutRope::update(float dt) {
    // Checked before anything else, since both outcomes take the apple out of the scene and the
    // lines below still work with it.
    if (appleMeetsHero()) {
        // The apple is gone from the scene now: no tap or swipe may move it or the rope again.
        setIsTouchAvailable(false);
        if (lastTapInterval > dropDuration) {
            eatApple();
        } else {
            knockOut();
        }
        stopUpdate();
        return;
    }
    timeSinceTap += dt;
    // The apple starts 50 above the middle, so three slow taps of 20 bring it to 10 below and
    // change the man's picture.
    if (apple->getPositionY() < winSize().height / 2) {
        hero->setFrameByName("hero-02.png");
    }
    if (!isRopeCut) {
        cropRope(rope->getPositionY() - apple->getPositionY());
    }
}

bool GameSceneCutRope::appleMeetsHero() const {
    engine::Rect body = Utils::boxOf(hero);
    // The box's origin is at its bottom, so a smaller height lowers the top edge and leaves the
    // feet in place. A box from 100 to 300 then ends at 280.
    body.size.height -= HeadTopUntouched;
    return Utils::boxesMeet(body, Utils::boxOf(apple));
}

void GameSceneCutRope::eatApple() {
    VoiceUtil::playEffect("cut_rope_chi.mp3", false);
    getActors()->removeChild(apple, true);
    // The turns come in pairs of 30 and -30, so he is upright again when the win is announced.
    hero->run(engine::Sequence::create(
        Utils::createFramesAnimate(0.5f, 0.5f, 1, {"hero-03.png", "hero-04.png"}),
        engine::RotateBy::create(0.1f, 30), engine::RotateBy::create(0.1f, -30),
        engine::RotateBy::create(0.1f, 30), engine::RotateBy::create(0.1f, -30),
        engine::RotateBy::create(0.1f, 30), engine::RotateBy::create(0.1f, -30),
        engine::CallWithNode::create([this](engine::Node* node) { gameWin(node, "终于吃到苹果啦！"); })));
}

void GameSceneCutRope::knockOut() {
    VoiceUtil::playEffect("cut_rope_peng_tou.mp3", false);
    VoiceUtil::stopEffect(fallSoundId);
    getActors()->removeChild(apple, true);
    hero->run(engine::Sequence::create(
        Utils::createFramesAnimate(0.5f, 0.5f, 3, {"hero-star-01.png", "hero-star-02.png"}),
        engine::Call::create([this] { fall(); }), engine::CallWithNode::create([this](engine::Node* node) {
            gameOver(node, "居然！\n被苹果砸死了！");
        })));
}

void GameSceneCutRope::fall() {
    // The bottom left corner becomes the pivot before the turn, so he tips over that corner and
    // not about his middle.
    hero->setAnchorPoint(Point(0, 0));
    hero->setRotation(90);
}
