/*
 * Shows two buttons and ends the level on whichever is touched. The middle one is replaced by an
 * explosion whose last step reports the loss, while the other reports the win at once. Both paths
 * turn touches off before the result is shown.
 */
#include "levels/GameSceneClickMe.h"

#include "Utils.h"
#include "VoiceUtil.h"
#include "engine/actions/CallWithNode.h"
#include "engine/actions/Sequence.h"
#include "engine/input/Touch.h"

using engine::Point;

GameSceneClickMe* GameSceneClickMe::create() {
    return engine::makeAutoreleased<GameSceneClickMe>();
}

bool GameSceneClickMe::init() {
    if (!initWithTextureName("clickme")) {
        return false;
    }
    setLevelTag(4);
    return true;
}

engine::Point GameSceneClickMe::messagePlace() const {
    return {winSize().width - 300, 150};
}

bool GameSceneClickMe::initScene() {
    startMusic("ji-jing.mp3");
    getMessages().push_back("叫你点的地方不要点");
    getMessages().push_back("找到屏幕上的Menu，\n点击即可过关!");
    addActor("background.png", middle());
    // Both places are offsets from the middle of the screen; the winning button below sits 385 to
    // the right and 193 up.
    btnClickMe = addActor("click_me_01.png", middle() + Point(-6, -7));
    btnClickWin = addActor("button.png", middle() + Point(385, 193));
    return true;
}

void GameSceneClickMe::levelTouchEnded(engine::Touch& touch) {
    // Each button answers for its own box: the two tests do not exclude each other.
    if (checkTouch(touch, btnClickMe, 0, 0)) {
        blowUp();
    }
    if (checkTouch(touch, btnClickWin, 0, 0)) {
        win();
    }
}

void GameSceneClickMe::blowUp() {
    VoiceUtil::playEffect("clickMe_bumb.mp3", false);
    // The dialog comes only after the animation, so touches are shut off now to keep another press
    // from starting a second ending.
    setIsTouchAvailable(false);
    // The field still holds the button after it leaves the actors, so the pointer stays valid.
    getActors()->removeChild(btnClickMe, true);
    engine::Sprite* blast = addActor("blow_up_01.png", middle());
    blast->run(engine::Sequence::create(
        Utils::createFramesAnimate(0.25f, 0.25f, 6, {"blingbling.png", "blow_up_01.png"}),
        engine::CallWithNode::create(
            [this](engine::Node* node) { gameOver(node, "叫你\n点你就点啊？SB!!"); })));
}

void GameSceneClickMe::win() {
    VoiceUtil::playEffect("clickMe_haha.mp3", false);
    setIsTouchAvailable(false);
    gameWin(nullptr, "哎呀过关了,\n不要太得意哦！");
}
