/*
 * Moves a two-lane road and its oncoming cars past the player's car until a collision decides the
 * race. Each update steers, adds traffic when the last car is far enough in, looks for a collision
 * and then scrolls road and cars. A swipe only picks the lane; steer brings the car there over the
 * following frames. The tag of an oncoming car holds its model and tells winOrLose what was hit.
 * After that, hit stops update and lets the car blink before win or lose ends the level.
 */
#include "levels/GameSceneCarRacing.h"

#include "Utils.h"
#include "VoiceUtil.h"
#include "engine/actions/Blink.h"
#include "engine/actions/Call.h"
#include "engine/actions/Forever.h"
#include "engine/actions/Sequence.h"
#include "engine/app/Director.h"
#include "engine/input/Touch.h"
#include "engine/platform/Random48.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

using engine::Point;

namespace {
// Per frame, at 60 frames a second.
constexpr float RoadStep = 6;
constexpr float TrafficStep = 10;
constexpr float SteerShare = 0.2f;
constexpr int SwipeThreshold = 40;

// floor(n * r / 2^31) for a draw r in [0, 2^31), in 64 bits so that n * r cannot overflow.
int scaledDraw(int n) {
    // For n = 8 a draw of 2^30 gives 4, and the result is at most n - 1. So addCar's random models
    // stay within 1 to 8 and never yield WinCarModel.
    std::int64_t r = engine::Director::get()->random().next();
    return static_cast<int>((n * r) >> 31);
}
} // namespace

GameSceneCarRacing* GameSceneCarRacing::create() {
    return engine::makeAutoreleased<GameSceneCarRacing>();
}

bool GameSceneCarRacing::init() {
    if (!initWithTextureName("Rcting_Textrue")) {
        return false;
    }
    setLevelTag(11);
    setIsTouchAvailable(true);
    winCarInterval = 8;
    carsUntilWin = winCarInterval;
    laneGap = 200;
    spawnGap = 600;
    lane = 0;
    laneBase = Point(226, 150);
    return true;
}

bool GameSceneCarRacing::initScene() {
    startMusic("carRacing_BG.mp3");
    cars.clear();
    // With lastCar null, the first update adds a car at once, and addCar applies its rule for the
    // very first one.
    lastCar = nullptr;
    getMessages().push_back("上下滑动可改变车道！\n不是任何车都能撞的。");
    getMessages().push_back("有些车是可以撞的！");
    getMessages().push_back("有一种车写着Win\n,撞它即可过关。");
    setBackground1(addActor("bg2.png", Point(), 1));
    engine::Size tile = background1->getContentSize();
    background1->setPosition(tile.width / 2, tile.height / 2);
    // The second tile overlaps the first by a point so that no seam shows.
    setBackground2(addActor("bg2.png", Point(tile.width / 2 + tile.width - 1, tile.height / 2), 2));
    setCar(addActor("car_0.png", laneBase, 3));
    startUpdate();
    return true;
}

bool GameSceneCarRacing::levelTouchBegan(engine::Touch& touch) {
    touchStart = touch.getLocation();
    return true;
}

void GameSceneCarRacing::levelTouchEnded(engine::Touch& touch) {
    VoiceUtil::playEffect("carRacing_changeline.mp3", false);
    Point end = touch.getLocation();
    // The cast drops the fraction: a rise of 40.9 becomes 40 and leaves the lane alone, while 41
    // up picks lane 1 and 41 down lane 0.
    int rise = static_cast<int>(end.y - touchStart.y);
    if (std::abs(rise) > SwipeThreshold) {
        lane = end.y > touchStart.y ? 1 : 0;
    }
}

void GameSceneCarRacing::addCar() {
    int carLane = scaledDraw(2);
    int model = scaledDraw(8) + 1;
    // Eight ordinary cars take the count from 8 to 0; the ninth becomes the win car and starts the
    // count again.
    if (carsUntilWin > 0) {
        --carsUntilWin;
    } else {
        model = WinCarModel;
        carLane = 1 - lane;
        carsUntilWin = winCarInterval;
    }
    // The very first car comes in the other lane, so that it cannot decide the race unsteered.
    if (!lastCar) {
        carLane = 1 - lane;
    }
    std::string frame = "car_" + std::to_string(model) + ".png";
    engine::Sprite* oncoming = addActor(frame.c_str(), Point(), 2);
    oncoming->setPosition(winSize().width + oncoming->getContentSize().width / 2, laneY(carLane));
    // Has to be above 0, since winOrLose passes over children with lower tags.
    oncoming->setTag(model);
    lastCar = oncoming;
    cars.push_back(oncoming);
}

void GameSceneCarRacing::update(float) {
    steer();
    keepTrafficComing();
    int result = winOrLose();
    if (result != NoHit) {
        hit(result);
    }
    scrollRoad();
    driveTraffic();
}

void GameSceneCarRacing::steer() {
    float target = laneY(lane);
    float y = car->getPositionY();
    if ((lane == 1 && y < target) || (lane == 0 && y > target)) {
        // Covers a fifth of the remaining way each frame, so the car slows as it nears the lane:
        // from 150 towards 350 it goes to 190, then 222.
        car->setPosition(car->getPositionX(), y + (target - y) * SteerShare);
    }
}

void GameSceneCarRacing::keepTrafficComing() {
    // On a window narrower than the gap the last car leaves the road before it is far enough in.
    bool gone = !lastCar || !lastCar->getParent();
    // A car 100 points wide starts 50 points beyond the right edge, so at 10 points a frame the
    // next one follows after 66 moves.
    if (gone || lastCar->getPositionX() < winSize().width - static_cast<float>(spawnGap)) {
        addCar();
    }
}

int GameSceneCarRacing::winOrLose() {
    engine::Rect mine = Utils::shrinkRect(Utils::boxOf(car), 0.2f, 0.2f);
    for (engine::Node* child : getActors()->getChildren()) {
        if (!Utils::boxesMeet(mine, Utils::shrinkRect(Utils::boxOf(child), 0.1f, 0.1f))) {
            continue;
        }
        if (child->getTag() == WinCarModel) {
            return HitWinCar;
        }
        // The loop also meets the road tiles and the player's car, which overlaps itself; they
        // must not count as hits, and of the sprites added here only oncoming cars are given a
        // tag.
        if (child->getTag() > 0) {
            return HitCar;
        }
    }
    return NoHit;
}

void GameSceneCarRacing::hit(int result) {
    if (result == HitCar) {
        blowUp();
    } else {
        VoiceUtil::playEffect("carRacing_hehe.mp3", false);
    }
    // The lambda holds its own copy of result, because it runs only when the blinking is over and
    // this method has long returned.
    car->run(engine::Sequence::create(engine::Blink::create(2, 4), engine::Call::create([this, result] {
                                          if (result == HitWinCar) {
                                              win();
                                          } else {
                                              lose();
                                          }
                                      })));
    // The rest of this frame still moves the road; then everything stands still.
    stopUpdate();
}

void GameSceneCarRacing::blowUp() {
    explosion = addActor("blow up_01.png", car->getPosition(), 4);
    explosion->run(engine::Forever::create(Utils::createFramesAnimate(
        0.3f, 0.3f, 1, {"blow up_01.png", "blow up_02.png", "blow up_03.png", "blow up_04.png"})));
    explosion->setScale(1.2f);
    VoiceUtil::playEffect("boom.mp3", false);
    VoiceUtil::playEffect("carRacing_bumb.mp3", false);
}

void GameSceneCarRacing::scrollRoad() {
    float width = background1->getContentSize().width;
    // A tile centred at minus half its width has just left on the left and goes behind the other,
    // keeping the one-point overlap. With tiles 1000 wide, starting at 500 and 1499, the first
    // reaches -502 after 167 steps, the second is at 497, and the first moves to 1496.
    if (background1->getPositionX() <= -width / 2) {
        background1->setPosition(background2->getPositionX() + width - 1, background1->getPositionY());
    }
    if (background2->getPositionX() <= -width / 2) {
        background2->setPosition(background1->getPositionX() + width - 1, background2->getPositionY());
    }
    for (engine::Sprite* tile : {background1.get(), background2.get()}) {
        tile->setPosition(tile->getPositionX() - RoadStep, tile->getPositionY());
    }
}

void GameSceneCarRacing::driveTraffic() {
    for (auto it = cars.begin(); it != cars.end();) {
        engine::Sprite* oncoming = it->get();
        oncoming->setPosition(oncoming->getPositionX() - TrafficStep, oncoming->getPositionY());
        if (oncoming->getPositionX() < -oncoming->getContentSize().width) {
            // The raw pointer stays valid because cars still holds a reference; erase then gives
            // that up and returns the next car, so none is skipped.
            getActors()->removeChild(oncoming, true);
            it = cars.erase(it);
        } else {
            ++it;
        }
    }
}

void GameSceneCarRacing::win() {
    cars.clear();
    run(engine::Call::create([this] { gameWin(this, "我爸是Dorvik！"); }));
}

void GameSceneCarRacing::lose() {
    cars.clear();
    // Only blowUp sets explosion, so it may be null here; its animation repeats forever and has to
    // be stopped.
    if (explosion) {
        explosion->stopAllActions();
    }
    run(engine::Call::create([this] { gameOver(this, "马路杀手最可怕"); }));
}
