/*
 * Runs a level with two separate ways to end. A tap on the boat starts a stroke to the left, and
 * after each stroke the boat's place is checked for a loss. Lifting the finger over a flag turns
 * it, and once all the flags face left the finish can be dragged; letting go either snaps it to
 * the boat and wins or sends it home. The rowing flag blocks overlapping strokes, and the moved
 * flag separates a drag of the finish from a tap on a flag.
 */
#include "levels/GameSceneBoating.h"

#include "Utils.h"
#include "VoiceUtil.h"
#include "engine/actions/Call.h"
#include "engine/actions/Ease.h"
#include "engine/actions/FlipX.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Together.h"
#include "engine/input/Touch.h"

using engine::Point;

namespace {
const Point Seat(-275, -155);
const Point Finish(264, 0);
// One stroke takes the boat this far to the left.
const Point Stroke(-105, 0);
// The finish snaps to the boat when its middle is less than this far right of the boat's right edge.
constexpr float SnapReach = 10;
// On a win the finish moves to this far left of the boat's centre.
constexpr float SnapLeft = 32;
constexpr float StrokeFrame = 0.3f;
} // namespace

GameSceneBoating* GameSceneBoating::create() {
    return engine::makeAutoreleased<GameSceneBoating>();
}

bool GameSceneBoating::init() {
    if (!initWithTextureName("Boating_Texture")) {
        return false;
    }
    setLevelTag(14);
    bannerArray.reserve(BannerCount);
    return true;
}

bool GameSceneBoating::initScene() {
    VoiceUtil::playBackgroundMusic("Boating_BG.mp3", true);
    getMessages().push_back("别点船了，会死人的；");
    getMessages().push_back("其实，我吹的是西风；");
    getMessages().push_back("旗杆齐齐向左，\n便可移动终点。\n亲，学会逆向思维哦!");
    initMasterAndBackground();
    initBanner();
    initEndPoint();
    return true;
}

void GameSceneBoating::initMasterAndBackground() {
    addActor("Boating_Background.png", middle());
    setMaster(addActor("Boating_Master_1.png", middle() + Seat));
    // Repeats until the first stroke or the win stops it.
    Utils::playAnimation(master, 0.7f, 0.7f, -1, {"Boating_Master_2.png", "Boating_Master_1.png"});
}

void GameSceneBoating::initBanner() {
    // Flags 1, 3 and 5 start facing left, so turning 2 and 4 once each is enough to free the
    // finish.
    setBanner1(addBanner(Point(-210, -35), true));
    setBanner2(addBanner(Point(-5, -44), false));
    setBanner3(addBanner(Point(-278, -247), true));
    setBanner4(addBanner(Point(-60, -247), false));
    setBanner5(addBanner(Point(199, -251), true));
    bannerArray = {banner1, banner2, banner3, banner4, banner5};
}

engine::Sprite* GameSceneBoating::addBanner(Point offset, bool left) {
    engine::Sprite* flag = addActor("Boating_Boating.png", middle() + offset);
    setFacesLeft(flag, left);
    // The frame points left: a flag that faces right is drawn mirrored.
    if (!left) {
        setFlipXAnimation(flag);
    }
    return flag;
}

void GameSceneBoating::initEndPoint() {
    isEndPointMoved = false;
    setEndPoint(addActor("Boating_Win.png", middle() + Finish));
}

bool GameSceneBoating::facesLeft(const engine::Node* flag) {
    return flag->getUserData() != nullptr;
}

void GameSceneBoating::setFacesLeft(engine::Node* flag, bool left) {
    // The pointer serves as a yes or no mark. The value 1 is no real address and must not be
    // dereferenced.
    flag->setUserData(left ? reinterpret_cast<void*>(1) : nullptr);
}

void GameSceneBoating::setFlipXAnimation(engine::Sprite* sprite) {
    // Flips relative to the present state and leaves the direction mark alone, so a caller that
    // turns a flag must change the mark too.
    sprite->run(engine::FlipX::create(!sprite->isFlipX()));
}

bool GameSceneBoating::review() {
    // Without this test an empty list would pass the loop and count as all flags facing left.
    if (bannerArray.empty()) {
        return false;
    }
    for (const auto& flag : bannerArray) {
        if (!facesLeft(flag)) {
            return false;
        }
    }
    return true;
}

bool GameSceneBoating::levelTouchBegan(engine::Touch& touch) {
    // A second tap during a stroke would stop the running sequence halfway; reviewDied clears the
    // flag when the stroke is complete.
    if (checkTouch(touch, master, 0, 0) && !isRowing) {
        VoiceUtil::playEffect("sound_of_water.mp3", false);
        masterAnimation();
        isRowing = true;
    }
    return true;
}

void GameSceneBoating::masterAnimation() {
    master->stopAllActions();
    master->run(engine::Sequence::create(
        engine::Together::create(Utils::createFramesAnimate(StrokeFrame, StrokeFrame, 8,
                                                            {"Boating_Master_3.png", "Boating_Master_1.png"}),
                                 engine::MoveBy::create(1.3f, Stroke)),
        engine::Call::create([this] { reviewDied(); })));
}

void GameSceneBoating::reviewDied() {
    isRowing = false;
    // The loss needs the whole boat past the left edge. With its right edge at 50, a stroke of 105
    // takes it to -55 and ends the level; at exactly 0 play goes on.
    if (Utils::boxOf(master).maxX() >= 0) {
        return;
    }
    VoiceUtil::playEffect("FingerGuess_lose_huanhusheng.mp3", false);
    setIsTouchAvailable(false);
    scheduleOnce(
        "over", [this](float) { over(); }, 1.0f);
}

void GameSceneBoating::over() {
    gameOver(nullptr, "摇呀摇...摇到外婆桥...");
}

void GameSceneBoating::levelTouchMoved(engine::Touch& touch) {
    if (!review()) {
        return;
    }
    // The finish follows the finger sideways only, and only while the finger is on it.
    if (checkTouch(touch, endPoint, 0, 0)) {
        endPoint->setPosition(toLocal(touch.getLocation()).x, endPoint->getPositionY());
        isEndPointMoved = true;
    }
}

void GameSceneBoating::levelTouchEnded(engine::Touch& touch) {
    // The finish may be let go above a flag. Turning that flag would make review fail, and the
    // finish would stay where it was dropped.
    if (!isEndPointMoved) {
        // Flags that overlap under the finger turn together.
        for (const auto& flag : bannerArray) {
            if (checkTouch(touch, flag, 0, 0)) {
                toggleBanner(flag);
            }
        }
    }
    letGoOfFinish();
}

void GameSceneBoating::levelTouchCutByPause(engine::Touch&) {
    // A tap cut short turns no flag, but a dragged finish is let go where the finger left it.
    letGoOfFinish();
}

void GameSceneBoating::letGoOfFinish() {
    if (review() && isEndPointMoved) {
        endPointAnimation();
    }
}

void GameSceneBoating::toggleBanner(engine::Sprite* flag) {
    VoiceUtil::playEffect("input_password_button.mp3", false);
    setFlipXAnimation(flag);
    setFacesLeft(flag, !facesLeft(flag));
}

void GameSceneBoating::endPointAnimation() {
    engine::Rect boat = Utils::boxOf(master);
    engine::Rect finish = Utils::boxOf(endPoint);
    // With the boat's right edge at 200, a finish centred at 209 gives -9 and snaps, while 210
    // gives -10 and goes home. There is no limit on the left, so a finish dragged past the boat
    // snaps as well.
    if (boat.maxX() - finish.midX() > -SnapReach) {
        Point byTheBoat(master->getPositionX() - SnapLeft, winSize().height / 2);
        endPoint->run(engine::EaseBackOut::create(engine::MoveTo::create(0.3f, byTheBoat)));
        setIsTouchAvailable(false);
        masterWinAnimation();
        return;
    }
    endPoint->run(engine::EaseBackOut::create(engine::MoveTo::create(0.3f, middle() + Finish)));
    // Lets flags be turned again after a failed drag.
    isEndPointMoved = false;
}

void GameSceneBoating::masterWinAnimation() {
    // Also cuts off a stroke in progress together with its closing reviewDied call, so a win
    // cannot turn into a loss.
    master->stopAllActions();
    Utils::playAnimation(master, StrokeFrame, StrokeFrame, 6,
                         {"Boating_Master_win1.png", "Boating_Master_win2.png"});
    VoiceUtil::playEffect("FingerGuess_win_huanhusheng.mp3", false);
    scheduleOnce(
        "win", [this](float) { win(); }, 1.5f);
}

void GameSceneBoating::win() {
    gameWin(nullptr, "这样也行 — —||");
}
