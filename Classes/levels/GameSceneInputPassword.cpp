/*
 * Runs a login form with two screens that take turns: the actors with the keys, and a help layer.
 * Each key press adds a tagged sprite to the input box, whose children are the only record of what
 * has been typed; typedThePassword reads the tags back. The pass button wins if they match, enter
 * clears the box and loses, and help swaps the screens, after which only callOver reacts. gameOver
 * and gameWin silence the help screen's looping sound before the base class ends the level.
 */
#include "levels/GameSceneInputPassword.h"

#include "Utils.h"
#include "VoiceUtil.h"
#include "engine/actions/CallWithNode.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Language.h"

#include <string>

using engine::Point;

namespace {
// The keys sit in two rows of five from this offset to the window centre.
const Point FirstKeyOffset(-181, -39);
constexpr float KeyColumnStep = 85;
constexpr float KeyRowStep = 73;
constexpr int KeysInARow = 5;
// Typed characters follow each other this far apart in the input box.
constexpr float CharacterStep = 44;

// Keys and typed characters are drawn per key number: "button_7.png", "word_7.png".
std::string numberedFrame(const char* prefix, int number) {
    // to_string yields a std::string, which makes both plus signs string joins.
    return prefix + std::to_string(number) + ".png";
}
} // namespace

// Both lists are built once and outlive the call, so a reference can be returned; the language is
// asked each time. Key 4 stands twice in the English list because of the double letter and has to
// be pressed twice.
const std::vector<int>& GameSceneInputPassword::passwordKeys() {
    static const std::vector<int> chinese = {1, 7};
    static const std::vector<int> english = {1, 2, 4, 4, 5, 7, 8, 9};
    return engine::Language::isEnglish() ? english : chinese;
}

GameSceneInputPassword* GameSceneInputPassword::create() {
    return engine::makeAutoreleased<GameSceneInputPassword>();
}

bool GameSceneInputPassword::init() {
    if (!initWithTextureName("input_password")) {
        return false;
    }
    setLevelTag(16);
    return true;
}

bool GameSceneInputPassword::initScene() {
    engine::Sprite* background = engine::Sprite::fromFrame("background.png");
    background->setPosition(middle());
    // Added to the scene directly, so hiding the actors for the help screen leaves the background
    // showing.
    addChild(background, -1);
    addActor("title.png", middle() + Point(-53, 163), 0);
    setPass(addActor("pass.png", middle() + Point(145, 163), 1));
    setInputBox(addActor("input_box.png", middle() + Point(4, 67), 1));
    addKeys();
    setFakehelp(addActor("help.png", middle() + Point(-91, -229), 0));
    setEnter(addActor("enter.png", middle() + Point(79, -226), 0));
    getMessages().push_back("标题就是提示啦。");
    getMessages().push_back("输入密码两个字。");
    getMessages().push_back("输入密”码”，\n再点击过关！");
    addHelpLayer();
    startMusic("input_password_background.mp3");
    return true;
}

void GameSceneInputPassword::addKeys() {
    Point base = middle() + FirstKeyOffset;
    std::vector<engine::RefPtr<engine::Sprite>> keys;
    for (int n = 1; n <= KeyCount; ++n) {
        // Key numbers start at 1, so 1 is taken off before dividing. Key 7 gives row 1 and column
        // 1 and lies at (-181 + 85, -39 - 73) = (-96, -112) from the middle.
        int row = (n - 1) / KeysInARow;
        int column = (n - 1) % KeysInARow;
        Point at = base + Point(KeyColumnStep * column, -KeyRowStep * row);
        engine::Sprite* key = addActor(numberedFrame("button_", n).c_str(), at, 0);
        key->setTag(n);
        keys.emplace_back(key);
    }
    setButtons(keys);
}

// The layer is built up front and stays hidden until touchFrkehelp shows it.
void GameSceneInputPassword::addHelpLayer() {
    engine::Layer* layer = engine::Layer::create();
    engine::Sprite* speaking = engine::Sprite::fromFrame("speaking.png");
    speaking->setPosition(middle() + Point(141, 68));
    layer->addChild(speaking, 0);
    engine::Sprite* hero = engine::Sprite::fromFrame("hero_01.png");
    hero->setPosition(middle() + Point(-185, -85));
    layer->addChild(hero, 0);
    Utils::playAnimation(hero, 0.5f, 0.5f, -1, {"hero_01.png", "hero_02.png"});
    setCallOver(engine::Sprite::fromFrame("callover_0.png"));
    callOver->setPosition(middle() + Point(180, -177));
    layer->addChild(callOver, 0);
    setHelpLayer(layer);
    addChild(layer, 0);
    layer->setVisible(false);
}

bool GameSceneInputPassword::levelTouchBegan(engine::Touch& touch) {
    if (getActors()->isVisible() && !helpLayer->isVisible()) {
        touchLoginScreen(touch);
    }
    // A touch on help shows the layer above and then reaches this test in the same call, so
    // callOver must not overlap the help button. Their centres are 271 units apart across the
    // screen.
    if (!getActors()->isVisible() && helpLayer->isVisible() && checkTouch(touch, callOver)) {
        gameOver(nullptr, "你按的Game Over\n不关我事。");
    }
    return true;
}

void GameSceneInputPassword::touchLoginScreen(engine::Touch& touch) {
    if (checkTouch(touch, pass)) {
        touchPass();
    } else if (checkTouch(touch, fakehelp)) {
        touchFrkehelp();
    } else if (checkTouch(touch, enter)) {
        touchEnter();
    } else {
        for (const engine::RefPtr<engine::Sprite>& key : buttons) {
            if (checkTouch(touch, key)) {
                touchButton(key->getTag());
            }
        }
    }
}

void GameSceneInputPassword::touchButton(int keyNumber) {
    // The child count is both the number typed and the next slot: with three characters there, the
    // fourth goes to x = 44 * 3 = 132. Adding any other child to the input box would upset this
    // and the password check.
    int typed = static_cast<int>(inputBox->getChildrenCount());
    if (typed >= MaxTyped) {
        return;
    }
    VoiceUtil::playEffect("input_password_button.mp3", false);
    engine::Sprite* character = engine::Sprite::fromFrame(numberedFrame("word_", keyNumber));
    // The negative anchor shifts the sprite up and right by half its size, so a character 40 wide
    // placed at x = 0 covers 20 to 60.
    character->setAnchorPoint(Point(-0.5f, -0.5f));
    character->setPosition(CharacterStep * typed, 0);
    inputBox->addChild(character, 1, keyNumber);
}

bool GameSceneInputPassword::typedThePassword() {
    // Each typed character is tagged with the number of its key.
    const auto& typed = inputBox->getChildren();
    const std::vector<int>& word = passwordKeys();
    // The length is compared first, so the loop cannot index past the typed characters and a right
    // start with extra keys fails: against {1, 7}, the keys 1, 7, 3 do not pass.
    if (typed.size() != word.size()) {
        return false;
    }
    for (std::size_t i = 0; i < word.size(); ++i) {
        if (typed[i]->getTag() != word[i]) {
            return false;
        }
    }
    return true;
}

// A wrong word has no effect here, and no key erases a character, so a typing mistake cannot be
// corrected.
void GameSceneInputPassword::touchPass() {
    if (typedThePassword()) {
        gameWin(nullptr, "很听话，\n就让你过关吧。");
    }
}

// Does not look at what was typed. Touch goes off so that neither pass nor a second enter can cut
// in before gameOver, and the characters are removed so that the explosion plays on an empty box.
void GameSceneInputPassword::touchEnter() {
    setIsTouchAvailable(false);
    inputBox->removeAllChildren(true);
    VoiceUtil::playEffect("input_password_boom.mp3", false);
    inputBox->run(engine::Sequence::create(
        Utils::createFramesAnimate(0.3f, 0.3f, 4, {"boom_1.png", "boom_2.png"}),
        engine::CallWithNode::create([this](engine::Node* box) { gameOver(box, "密码输入错误！"); })));
}

// Nothing in this class shows the actors again, so there is no way back to the keys. The looping
// sound's id is kept so that stopFakeHelpSound can end that one effect.
void GameSceneInputPassword::touchFrkehelp() {
    getActors()->setVisible(false);
    helpLayer->setVisible(true);
    fakeSoundId = VoiceUtil::playEffect("input_password_fake.mp3", true);
}

// Stops the effects before calling the base method, so a sound which that method may start is not
// cut off.
void GameSceneInputPassword::gameOver(engine::Node* node, const char* text) {
    VoiceUtil::stopAllEffect();
    GameScene::gameOver(node, text);
}

void GameSceneInputPassword::gameWin(engine::Node* node, const char* text) {
    // A skip from the fake help screen ends the level too: its loop must not play on behind the dialog.
    stopFakeHelpSound();
    GameScene::gameWin(node, text);
}

// Zero means that no loop is on record; resetting the id makes a second call do nothing.
void GameSceneInputPassword::stopFakeHelpSound() {
    if (fakeSoundId != 0) {
        VoiceUtil::stopEffect(static_cast<int>(fakeSoundId));
        fakeSoundId = 0;
    }
}
