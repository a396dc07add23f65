#pragma once

#include "engine/render/Sprite.h"
#include "engine/render/SpriteBatch.h"
#include "engine/scene/Layer.h"

#include <string>
#include <vector>

namespace engine {
class Touch;
}
class ModalLayer4Menu;
class ModalLayer4GameWin;
class PanelLayer;

// Base of every level: its sheet and actors batch, hint texts, panel, coin animation, pause menu and
// the two ways a level ends.
class GameScene : public engine::Layer {
public:
    bool init() override;
    void onEnter() override;
    void onExit() override;
    // The touch handlers ask touchAllowed() and only then hand the touch to the level's hooks below.
    bool onTouchBegan(engine::Touch& touch) final;
    void onTouchMoved(engine::Touch& touch) final;
    void onTouchEnded(engine::Touch& touch) final;
    void onTouchCancelled(engine::Touch& touch) final;
    void onBackKey() override;
    void onMenuKey() override;

    virtual engine::SpriteBatch* getActors() { return actors; }
    virtual void setActors(engine::SpriteBatch* batch) { actors = batch; }
    virtual ModalLayer4Menu* getMenuLayer() { return menuLayer; }
    virtual void setMenuLayer(ModalLayer4Menu* layer) { menuLayer = layer; }
    virtual PanelLayer* getPanelLayer() { return panelLayer; }
    virtual void setPanelLayer(PanelLayer* layer) { panelLayer = layer; }
    virtual ModalLayer4GameWin* getPGameWin() { return pGameWin; }
    virtual void setPGameWin(ModalLayer4GameWin* dialog) { pGameWin = dialog; }
    virtual bool getIsTouchAvailable() { return isTouchAvailable; }
    virtual void setIsTouchAvailable(bool value) { isTouchAvailable = value; }
    virtual int getLevelTag() { return levelTag; }
    virtual void setLevelTag(int tag) { levelTag = tag; }
    virtual const std::string& getTexturePlistName() { return texturePlistName; }
    virtual void setTexturePlistName(const std::string& name) { texturePlistName = name; }
    virtual const std::string& getTexturePngName() { return texturePngName; }
    virtual void setTexturePngName(const std::string& name) { texturePngName = name; }
    virtual std::vector<std::string>& getMessages() { return messages; }
    virtual void setMessages(const std::vector<std::string>& list) { messages = list; }
    virtual bool getIsGameOver() { return isGameOver; }
    virtual void setIsGameOver(bool value) { isGameOver = value; }
    // A level built to show its solution: winning it pays and opens nothing.
    bool isReplay() const { return replay; }
    // Won or lost: its end dialog is up.
    bool isDecided() const { return decided; }
    void setReplay(bool value) { replay = value; }
    virtual bool getMenuIsShow() { return menuIsShow; }
    virtual void setMenuIsShow(bool value) { menuIsShow = value; }
    // Base set-up, then the sheet names NAME.plist and NAME.png; null means no sheet of its own.
    virtual bool initWithTextureName(const char* name);
    virtual bool initScene() = 0;
    virtual void gameOver(engine::Node* node, const char* text);
    virtual void gameWin(engine::Node* node, const char* text);
    // Whether the touch lies in the node's box (unscaled content size centred on its position).
    virtual bool checkTouch(engine::Touch& touch, engine::Node* node, float unusedA = 0, float unusedB = 0);

    // Not paused, and the level has not switched touch off.
    bool touchAllowed() const;
    // The centre of the panel's message bubble: the top right corner, under the pause button. A level
    // whose hints point at something there puts the bubble elsewhere.
    virtual engine::Point messagePlace() const;
    // Where the panel's walkthrough book stands: the bottom left corner. A level whose actors the player
    // must touch there puts the book elsewhere.
    virtual engine::Point walkthroughPlace() const;

    void showMenu();
    void hideMenu();
    void gotoNextLevelScene();
    void restart();
    void gotoHomeScene();
    void gotoLevelSelectScene();
    void pause();
    void resume();

protected:
    // What a level does with an allowed touch; began says whether the level takes the touch.
    virtual bool levelTouchBegan(engine::Touch&) { return true; }
    virtual void levelTouchMoved(engine::Touch&) {}
    virtual void levelTouchEnded(engine::Touch&) {}
    virtual void levelTouchCancelled(engine::Touch&) {}
    // A touch the level took ended or was taken away under the pause menu. A level that follows a drag
    // settles it here, or the drag waits half done for a release that has already happened.
    virtual void levelTouchCutByPause(engine::Touch&) {}
    // Every level takes single touches at priority 0 without swallowing them; one that needs other
    // terms says so here.
    virtual void registerLevelTouches();

    // A sprite of the frame at the position in the level's batch. Never null: a frame missing from the
    // sheet gives an empty sprite (the frame cache has logged it), so the level still runs.
    engine::Sprite* addActor(const char* frame, engine::Point position, int z = 0);
    // The level's looping music, at the quiet volume the levels play it.
    void startMusic(const char* file, float volume = 0.3f);

    // Pauses or resumes the director, the pause flag and the sound together.
    void freeze();
    void thaw();
    // The window centre, from which the levels place their actors.
    engine::Point middle() const;
    engine::Size winSize() const;

    engine::SpriteBatch* actors = nullptr;
    ModalLayer4Menu* menuLayer = nullptr;
    PanelLayer* panelLayer = nullptr;
    ModalLayer4GameWin* pGameWin = nullptr;
    bool isTouchAvailable = true;
    int levelTag = 0;
    std::string texturePlistName;
    std::string texturePngName;
    std::vector<std::string> messages;
    bool isGameOver = false;
    bool menuIsShow = false;
    bool replay = false;
    bool decided = false;
};
