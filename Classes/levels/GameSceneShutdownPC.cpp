/*
 * Builds a scene with two touch targets, one that loses and one that wins, and keeps touch off
 * until a chain of three fading words has finished. Each word's action ends by calling the method
 * that adds the next, and the last one adds the star and opens the touch. A lifted finger then
 * selects one of two endings. Both stop a looping animation, play their frames once and report the
 * result from the end of an action sequence, so the result panel waits for the pictures.
 */
#include "levels/GameSceneShutdownPC.h"

#include "PanelLayer.h"
#include "Utils.h"
#include "VoiceUtil.h"
#include "engine/actions/Call.h"
#include "engine/actions/CallWithNode.h"
#include "engine/actions/Delay.h"
#include "engine/actions/FadeIn.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Log.h"

using engine::Point;

namespace {
// The power button's frame is smaller than the finger-sized box it is tested with.
constexpr engine::Size ButtonBox{100, 100};
} // namespace

GameSceneShutdownPC* GameSceneShutdownPC::create() {
    return engine::makeAutoreleased<GameSceneShutdownPC>();
}

bool GameSceneShutdownPC::init() {
    if (!initWithTextureName("shutdown")) {
        return false;
    }
    setLevelTag(1);
    // Nothing may be touched before the introduction has played.
    setIsTouchAvailable(false);
    return true;
}

// Measured from the right edge, so the place moves with the window's width while the height stays
// fixed: a width of 1136 gives (926, 365).
engine::Point GameSceneShutdownPC::messagePlace() const {
    return {winSize().width - 210, 365};
}

bool GameSceneShutdownPC::initScene() {
    getMessages().push_back("想办法关掉这台电脑！");
    getMessages().push_back("点击电脑电源开关！");
    startMusic("shu-huan.mp3");
    addActor("background.png", middle());
    pcScreen = addActor("code_01.png", middle() + Point(-198, 60));
    // This loop keeps running until gameWinAnimation stops it. The wire and the computer are added
    // after the screen and so are drawn over it.
    Utils::playAnimation(pcScreen, 1, 0.3f, -1, {"code_02.png", "code_01.png"});
    addActor("wire.png", middle() + Point(-51, -1));
    addActor("computer.png", middle());
    protagonist = addActor("hero_01.png", middle() + Point(172, -15));
    Utils::playAnimation(protagonist, 0.6f, 0.6f, -1, {"hero_02.png", "hero_03.png", "hero_04.png"});
    btnDown = addActor("button.png", middle() + Point(-324, 64));
    btnDown->setContentSize(ButtonBox);
    message1FadeIn();
    return true;
}

void GameSceneShutdownPC::fadeInWord(const char* frame, Point offset, engine::FiniteAction* next) {
    engine::Sprite* word = addActor(frame, middle() + offset);
    // Transparent before the fade starts, so the word can't show at full strength for a moment
    // first.
    word->setOpacity(0);
    word->run(engine::Sequence::create(engine::FadeIn::create(1), next));
}

// The three offsets share the height 184 and step right from -90 to 82 to 250, so the words form
// one line. With one second per fade, touch opens about three seconds after initScene.
void GameSceneShutdownPC::message1FadeIn() {
    fadeInWord("word_01.png", {-90, 184},
               engine::CallWithNode::create([this](engine::Node* node) { message2FadeIn(node); }));
}

// The node handed in is the word that has just faded in. It goes unused, because each step adds a
// sprite of its own.
void GameSceneShutdownPC::message2FadeIn(engine::Node*) {
    fadeInWord("word_02.png", {82, 184},
               engine::CallWithNode::create([this](engine::Node* node) { message3FadeIn(node); }));
}

void GameSceneShutdownPC::message3FadeIn(engine::Node*) {
    fadeInWord("word_03.png", {250, 184}, engine::Call::create([this] { startTouchGame(); }));
}

void GameSceneShutdownPC::startTouchGame() {
    // The star exists only from here on, so it has to be in place before touch is opened:
    // levelTouchEnded tests it first.
    star = addActor("star_01.png", middle() + Point(-41, 40));
    Utils::playAnimation(star, 0.3f, 0.5f, -1, {"star_02.png", "star_03.png", "star_01.png"});
    setIsTouchAvailable(true);
    // A hint bought during the introduction keeps the bubble; the greeting follows it.
    getPanelLayer()->showMessageWhenFree("来吧，宝贝儿!\n用你那无敌的智慧，\n关掉这台电脑！");
}

// The star is tested before the button, so a touch that lies in both boxes loses. The game-over
// flag is set in the same call that starts an ending, which keeps a second finger lifted later
// from starting the other one.
void GameSceneShutdownPC::levelTouchEnded(engine::Touch& touch) {
    if (checkTouch(touch, star) && !getIsGameOver()) {
        engine::Log::info("Game over");
        setIsTouchAvailable(false);
        gameOverAnimation();
        setIsGameOver(true);
    } else if (checkTouch(touch, btnDown) && !getIsGameOver()) {
        engine::Log::info("Game win");
        setIsTouchAvailable(false);
        gameWinAnimation();
        setIsGameOver(true);
    }
}

void GameSceneShutdownPC::gameOverAnimation() {
    VoiceUtil::playEffect("dian-ji.mp3", false);
    setIsTouchAvailable(false);
    // The idle loop from initScene would otherwise go on changing frames against the shock.
    protagonist->stopAllActions();
    // Frames 07 to 09 are listed three times, which repeats the middle of the shock within a
    // single pass.
    engine::FiniteAction* shock =
        Utils::createFramesAnimate(0.3f, 0.3f, 1,
                                   {"hero_04.png", "hero_05.png", "hero_06.png", "hero_07.png", "hero_08.png",
                                    "hero_09.png", "hero_07.png", "hero_08.png", "hero_09.png", "hero_07.png",
                                    "hero_08.png", "hero_09.png", "hero_10.png", "hero_11.png"});
    protagonist->run(engine::Sequence::create(shock, engine::CallWithNode::create([this](engine::Node* man) {
                                                  gameOver(man, "SB,你被电死了！");
                                              })));
}

// Only the screen changes at first; the man keeps his idle loop until gameWinAnimation2 takes
// over.
void GameSceneShutdownPC::gameWinAnimation() {
    VoiceUtil::playEffect("shutdownPC_close.mp3", false);
    setIsTouchAvailable(false);
    pcScreen->stopAllActions();
    engine::FiniteAction* close =
        Utils::createFramesAnimate(0.4f, 0.4f, 1,
                                   {"computerclose_01.png", "computerclose_02.png", "computerclose_03.png",
                                    "computerclose_04.png", "computerclose_05.png"});
    // The extra second separates the last closing frame from the laugh and the cheer.
    pcScreen->run(engine::Sequence::create(close, engine::Delay::create(1),
                                           engine::Call::create([this] { gameWinAnimation2(); })));
}

void GameSceneShutdownPC::gameWinAnimation2() {
    VoiceUtil::playEffect("jian-xiao.mp3", false);
    // Ends the idle loop only now, so that it doesn't compete with the cheer for the man's frame.
    protagonist->stopAllActions();
    engine::FiniteAction* cheer =
        Utils::createFramesAnimate(0.3f, 0.3f, 10, {"herowin_01.png", "herowin_02.png"});
    protagonist->run(engine::Sequence::create(cheer, engine::CallWithNode::create([this](engine::Node* man) {
                                                  gameWin(man, "好厉害哦！\n电脑关了！");
                                              })));
}
