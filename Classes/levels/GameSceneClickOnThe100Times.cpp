/*
 * Runs a countdown level in which green presses lower a counter and a red press ends the game.
 * Each frame adds to the time since the last touch, and a new touch reaches the buttons only if
 * that time is long enough. The press changes the count and the picture, while the release
 * restores both pictures, may swap the buttons and checks for the win. A red press shows an
 * explosion and reports the loss once the burst has played.
 */
#include "levels/GameSceneClickOnThe100Times.h"

#include "Utils.h"
#include "VoiceUtil.h"
#include "engine/actions/Blink.h"
#include "engine/actions/CallWithNode.h"
#include "engine/actions/RemoveSelf.h"
#include "engine/actions/Sequence.h"
#include "engine/app/Director.h"
#include "engine/platform/Random48.h"
#include "engine/render/ColorLayer.h"

#include <string>

using engine::Point;

namespace {
// Presses closer together than this are ignored, so frantic tapping does not count.
constexpr float MinimumGap = 0.1f;
// From this many presses left the buttons may change places after each press.
constexpr int SwapPhase = 10;
constexpr int ExplosionZ = 2;
constexpr int FlashZ = 200;
constexpr int FlashTag = 102;
} // namespace

GameSceneClickOnThe100Times* GameSceneClickOnThe100Times::create() {
    return engine::makeAutoreleased<GameSceneClickOnThe100Times>();
}

bool GameSceneClickOnThe100Times::init() {
    if (!initWithTextureName("click_on_the_100_times")) {
        return false;
    }
    setLevelTag(2);
    // The wait between presses grows only in update; without it timeSinceTouch would stay 0 and no
    // press would be accepted.
    startUpdate();
    return true;
}

bool GameSceneClickOnThe100Times::initScene() {
    getMessages().push_back("一定要点绿色按钮！");
    getMessages().push_back("到最后10次，你就要\n小心了！");
    startMusic("hua-ji-you-xi-bei-jing.mp3");
    addActor("background.png", middle());
    greenButton = addActor("button_01.png", middle() + Point(-168, -67));
    redButton = addActor("button_03.png", middle() + Point(174, -67));

    // This text is written separately from clicksLeft's starting value, so the two must be changed
    // together.
    countLabel = engine::Label::create("100", "MarkerFelt-Thin", 100);
    countLabel->setColor({85, 107, 69});
    countLabel->setPosition(middle() + Point(110, 130));
    addChild(countLabel, 0);
    return true;
}

void GameSceneClickOnThe100Times::update(float dt) {
    timeSinceTouch += dt;
}

bool GameSceneClickOnThe100Times::levelTouchBegan(engine::Touch& touch) {
    // The gap is tested first, so a hasty touch on the red button does not set it off either. With
    // touches at 0.06 s intervals, each one after the first is refused.
    bool accepted = timeSinceTouch >= MinimumGap && pressButtons(touch);
    // Every touch, refused or not, restarts the wait.
    timeSinceTouch = 0;
    return accepted;
}

bool GameSceneClickOnThe100Times::pressButtons(engine::Touch& touch) {
    if (checkTouch(touch, greenButton)) {
        pressGreen();
        return true;
    }
    if (checkTouch(touch, redButton)) {
        blowUpRed();
    }
    return false;
}

void GameSceneClickOnThe100Times::pressGreen() {
    VoiceUtil::playEffect("show.mp3", false);
    greenButton->setFrameByName("button_02.png");
    --clicksLeft;
    countLabel->setString(std::to_string(clicksLeft));
}

void GameSceneClickOnThe100Times::blowUpRed() {
    VoiceUtil::playEffect("drive_boom.mp3", false);
    redButton->setFrameByName("button_04.png");

    engine::Sprite* explosion = engine::Sprite::create();
    explosion->setPosition(redButton->getPosition());
    addChild(explosion, ExplosionZ);
    engine::FiniteAction* burst =
        Utils::createFramesAnimate(0.3f, 0.2f, 5, {"blow_up_01.png", "blow_up_02.png", "blow_up_03.png"});
    // The sequence reports the loss after the burst and before the explosion sprite removes
    // itself.
    explosion->run(engine::Sequence::create(burst, engine::CallWithNode::create([this](engine::Node* node) {
                                                gameOver(node, "这么容易都输了！");
                                            }),
                                            engine::RemoveSelf::create()));

    engine::Size window = winSize();
    engine::ColorLayer* flash = engine::ColorLayer::create({222, 222, 222, 250}, window.width, window.height);
    flash->setPosition(0, 0);
    addChild(flash, FlashZ, FlashTag);
    flash->run(engine::Sequence::create(engine::Blink::create(1, 5), engine::RemoveSelf::create()));

    // Touches go off at once, since gameOver comes only after the burst and green presses could
    // otherwise still count.
    setIsTouchAvailable(false);
}

void GameSceneClickOnThe100Times::levelTouchEnded(engine::Touch&) {
    greenButton->setFrameByName("button_01.png");
    redButton->setFrameByName("button_03.png");
    // The press has already lowered the count, so the 90th press, leaving 10, is the first that
    // can bring a swap. The random number's lowest bit decides it.
    if (clicksLeft <= SwapPhase && (engine::Director::get()->random().next() & 1)) {
        swapButtons();
    }
    if (clicksLeft == 0) {
        VoiceUtil::playEffect("jian-xiao.mp3", false);
        gameWin(nullptr, "点一点很容易嘛！");
    }
}

// Only the positions change hands, so greenButton remains the one that counts wherever it stands.
void GameSceneClickOnThe100Times::swapButtons() {
    Point green = greenButton->getPosition();
    greenButton->setPosition(redButton->getPosition());
    redButton->setPosition(green);
}
