#pragma once

#include "GameScene.h"
#include "engine/base/RefPtr.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Layer.h"

#include <vector>

// Level 16: a login screen. The title asks for the password: type the word "password" itself (in Chinese its
// two characters, in English its eight letters) and press the pass button beside the title. Enter always
// fails, and help is a trap.
class GameSceneInputPassword : public GameScene {
public:
    // The keys that spell the word, in order: 密 码 among look-alike characters, or P A S S W O R D among
    // look-alike letters and digits (5 for S, 0 and Q for O).
    static const std::vector<int>& passwordKeys();
    static constexpr int KeyCount = 10;
    // The input box holds at most this many typed characters.
    static constexpr int MaxTyped = 11;

    static GameSceneInputPassword* create();
    bool init() override;
    bool initScene() override;
    void gameOver(engine::Node* node, const char* text) override;
    void gameWin(engine::Node* node, const char* text) override;

    virtual engine::Sprite* getPass() { return pass; }
    virtual void setPass(engine::Sprite* sprite) { pass = sprite; }
    virtual engine::Sprite* getInputBox() { return inputBox; }
    virtual void setInputBox(engine::Sprite* sprite) { inputBox = sprite; }
    virtual const std::vector<engine::RefPtr<engine::Sprite>>& getButtons() { return buttons; }
    virtual void setButtons(const std::vector<engine::RefPtr<engine::Sprite>>& keys) { buttons = keys; }
    virtual engine::Sprite* getFakehelp() { return fakehelp; }
    virtual void setFakehelp(engine::Sprite* sprite) { fakehelp = sprite; }
    virtual engine::Sprite* getEnter() { return enter; }
    virtual void setEnter(engine::Sprite* sprite) { enter = sprite; }
    virtual engine::Layer* getHelpLayer() { return helpLayer; }
    virtual void setHelpLayer(engine::Layer* layer) { helpLayer = layer; }
    virtual engine::Sprite* getCallOver() { return callOver; }
    virtual void setCallOver(engine::Sprite* sprite) { callOver = sprite; }

    virtual void touchPass();
    virtual void touchFrkehelp();
    virtual void touchEnter();
    virtual void touchButton(int keyNumber);

protected:
    bool levelTouchBegan(engine::Touch& touch) override;

private:
    void addKeys();
    void addHelpLayer();
    void touchLoginScreen(engine::Touch& touch);
    bool typedThePassword();
    void stopFakeHelpSound();

    engine::RefPtr<engine::Sprite> pass;
    engine::RefPtr<engine::Sprite> inputBox;
    std::vector<engine::RefPtr<engine::Sprite>> buttons;
    engine::RefPtr<engine::Sprite> fakehelp;
    engine::RefPtr<engine::Sprite> enter;
    engine::RefPtr<engine::Layer> helpLayer;
    engine::RefPtr<engine::Sprite> callOver;
    unsigned int fakeSoundId = 0;
};
