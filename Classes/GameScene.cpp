/*
 * Runs a level from entry to exit: init puts the panel and surface layers in place, onEnter loads
 * the level's sheet, builds its batch and calls initScene, and touches then pass through a gate to
 * the level's hooks. The gate reads the shared pause flag, which freeze and thaw set along with
 * the director and the sound. gameWin and gameOver stop the updates and put up an end dialog, and
 * gameWin also records progress. onExit gives back the sheet and lifts a pause, so that it does
 * not follow the player into the next scene.
 */
#include "GameScene.h"

#include "GameConfig.h"
#include "GameEvents.h"
#include "JniUtil.h"
#include "LevelControler.h"
#include "LevelSelectorScene.h"
#include "LevelSheets.h"
#include "MainScene.h"
#include "ModalLayer4GameOver.h"
#include "ModalLayer4GameWin.h"
#include "ModalLayer4Menu.h"
#include "PanelLayer.h"
#include "SurfaceLayer.h"
#include "Texts.h"
#include "Utils.h"
#include "VoiceUtil.h"
#include "engine/app/Director.h"
#include "engine/base/Log.h"
#include "engine/input/Touch.h"
#include "engine/platform/Random48.h"
#include "engine/platform/SettingsTransaction.h"
#include "engine/platform/WallClock.h"
#include "engine/render/FrameCache.h"
#include "engine/render/Label.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"

using engine::Director;
using engine::Log;

namespace {
// Dialogs cover the panel and the actors, while the surface layer stays above even the dialogs.
constexpr int ActorsZ = 0;
constexpr int PanelZ = 100;
constexpr int DialogZ = 900;
constexpr int SurfaceZ = 1000;
} // namespace

bool GameScene::init() {
    if (!engine::Layer::init()) {
        return false;
    }
    panelLayer = PanelLayer::create();
    addChild(panelLayer, PanelZ);
    addChild(SurfaceLayer::create(), SurfaceZ);
    menuLayer = nullptr;
    isTouchAvailable = true;
    // Cleared by the base set-up, so a level's sheet name has to be set after init, as
    // initWithTextureName does.
    texturePlistName.clear();
    isGameOver = false;
    actors = nullptr;
    menuIsShow = false;
    setMessages({});
    Director::get()->random().seed(static_cast<long>(Director::get()->clock().now()));
    setKeysEnabled(true);
    JniUtil::send("ad", "checkAdWallScore");
    return true;
}

bool GameScene::initWithTextureName(const char* name) {
    // The class name in the call keeps it from reaching a level's own init, which could otherwise
    // call back into this method without end.
    if (!GameScene::init()) {
        return false;
    }
    if (name) {
        // Any length: the names are built as strings, not in a fixed buffer.
        setTexturePlistName(std::string(name) + ".plist");
        // The name carries no extension: "pic" gives pic.plist and pic.png.
        setTexturePngName(std::string(name) + ".png");
    }
    return true;
}

void GameScene::onEnter() {
    engine::Layer::onEnter();
    ModalLayer4GameWin::prepareAhead();
    ModalLayer4GameOver::prepareAhead();
    if (!texturePlistName.empty()) {
        engine::FrameCache::shared().addSheet(texturePlistName);
        Log::info(Log::format("装载：%s", texturePlistName.c_str()));
    }
    if (!texturePngName.empty()) {
        setActors(engine::SpriteBatch::create(texturePngName, 29));
        addChild(actors, ActorsZ);
        Log::info(Log::format("批量绘制：%s", texturePngName.c_str()));
    }
    initScene();
    // A level only watched is not the one the player is at, even when it is the same.
    if (!replay) {
        // gameWin compares this tag with the last opened level to decide whether the win pays.
        LevelControler::shareControler()->setCurrentLevelTag(getLevelTag());
    }
    // Touches are taken last, so no hook runs before initScene has set the level up.
    registerLevelTouches();
}

void GameScene::onExit() {
    unregisterTouches();
    engine::Layer::onExit();
    if (!texturePlistName.empty()) {
        engine::FrameCache::shared().removeSheet(texturePlistName);
        Log::info(Log::format("销毁：%s", texturePlistName.c_str()));
        if (actors) {
            removeChild(actors, true);
            actors = nullptr;
        }
    }
    stopUpdate();
    // Runs after the batch has left the scene, so its texture can count as unused.
    engine::TextureCache::shared().removeUnused();
    thaw();
    // The two stops follow thaw because thaw resumes the music and the effects; the other way
    // round, sound could carry on after the scene is left.
    VoiceUtil::stopBackgroundMusic(true);
    VoiceUtil::stopAllEffect();
}

void GameScene::registerLevelTouches() {
    registerTouches(0, false);
}

bool GameScene::touchAllowed() const {
    return !GameConfig::shareConfig()->getIsPause() && isTouchAvailable;
}

bool GameScene::onTouchBegan(engine::Touch& touch) {
    return touchAllowed() && levelTouchBegan(touch);
}

void GameScene::onTouchMoved(engine::Touch& touch) {
    if (touchAllowed()) {
        levelTouchMoved(touch);
    }
}

void GameScene::onTouchEnded(engine::Touch& touch) {
    if (touchAllowed()) {
        levelTouchEnded(touch);
    } else if (isTouchAvailable) {
        // Reaching here means the game is paused, as isTouchAvailable is still true. With touch
        // switched off by the level, no hook is told.
        levelTouchCutByPause(touch);
    }
}

void GameScene::onTouchCancelled(engine::Touch& touch) {
    if (touchAllowed()) {
        levelTouchCancelled(touch);
    } else if (isTouchAvailable) {
        levelTouchCutByPause(touch);
    }
}

engine::Sprite* GameScene::addActor(const char* frame, engine::Point position, int z) {
    engine::Sprite* sprite = engine::Sprite::fromFrame(frame);
    sprite->setPosition(position);
    if (actors) {
        actors->addChild(sprite, z);
    } else {
        addChild(sprite, z);
    }
    return sprite;
}

void GameScene::startMusic(const char* file, float volume) {
    VoiceUtil::playBackgroundMusic(file, true);
    VoiceUtil::setBackgroundMusicVolume(volume);
}

void GameScene::onBackKey() {
    // The back key toggles the menu, and does nothing once the level has ended and no menu is up.
    if (getMenuIsShow()) {
        hideMenu();
    } else if (!getIsGameOver()) {
        showMenu();
    }
}

void GameScene::onMenuKey() {
    if (!getMenuIsShow() && !getIsGameOver()) {
        showMenu();
    }
}

bool GameScene::checkTouch(engine::Touch& touch, engine::Node* node, float, float) {
    if (!node) {
        return false;
    }
    return Utils::boxHolds(Utils::boxOf(node), toLocal(touch.getLocation()));
}

void GameScene::gameWin(engine::Node*, const char* text) {
    if (pGameWin) {
        return;
    }
    VoiceUtil::stopBackgroundMusic(true);
    stopUpdate();
    pGameWin = ModalLayer4GameWin::create(text ? std::optional(Texts::shown(text)) : std::nullopt);
    addChild(pGameWin, DialogZ);
    GameEvents::dialogShown("win", pGameWin->getMessageLabel()->getString());
    decided = true;
    LevelControler* levels = LevelControler::shareControler();
    // Only a win on the furthest level pays. With both tags at 7, the last becomes 8 and 10 coins
    // are added; winning 7 again finds 7 against 8 and pays nothing.
    if (!replay && levels->getCurrentLevelTag() == levels->getLastLevelTag()) {
        // The next level and its reward are saved together.
        engine::SettingsTransaction change(Director::get()->settings());
        levels->setLastLevelTag(levels->getCurrentLevelTag() + 1);
        GameConfig::shareConfig()->addScore(10);
    }
    setIsGameOver(true);
    LevelSheets::prefetch(levels->getCurrentLevelTag() + 1);
}

void GameScene::gameOver(engine::Node*, const char* text) {
    // A level already won cannot be lost by a late call.
    if (pGameWin) {
        return;
    }
    ModalLayer4GameOver* dialog =
        ModalLayer4GameOver::create(text ? std::optional(Texts::shown(text)) : std::nullopt);
    addChild(dialog, DialogZ);
    GameEvents::dialogShown("over", dialog->getMessageLabel()->getString());
    decided = true;
    VoiceUtil::stopBackgroundMusic(true);
    stopUpdate();
    setIsGameOver(true);
}

void GameScene::showMenu() {
    if (!menuLayer) {
        ModalLayer4Menu* menu = ModalLayer4Menu::create();
        menu->setPosition(0, 0);
        setMenuLayer(menu);
    }
    if (!menuLayer->getParent()) {
        addChild(menuLayer, DialogZ);
    }
    freeze();
    setMenuIsShow(true);
    GameEvents::dialogShown("pause", "");
}

void GameScene::hideMenu() {
    if (menuLayer) {
        removeChild(menuLayer, true);
        // Cleared so that the next showMenu builds a new menu instead of using the removed one.
        setMenuLayer(nullptr);
    }
    thaw();
    setMenuIsShow(false);
}

void GameScene::gotoNextLevelScene() {
    // Counts from this scene's own tag, not the controler's current one, which a replay leaves
    // unchanged on entry.
    int next = getLevelTag() + 1;
    LevelControler::shareControler()->setCurrentLevelTag(next);
    Director::get()->switchTo(LevelControler::shareControler()->getSceneByTag(next));
    Log::info("GameScene::gotoNextLevelScene 下一关");
}

void GameScene::restart() {
    // Nothing is reset in place: a new scene for the same tag replaces this one, whose onExit
    // lifts the pause if the menu was open.
    Director::get()->switchTo(LevelControler::shareControler()->getSceneByTag(getLevelTag()));
}

void GameScene::gotoHomeScene() {
    Director::get()->switchTo(MainScene::scene());
    Log::info("GameScene::gotoHomeScene 首页");
}

void GameScene::gotoLevelSelectScene() {
    VoiceUtil::playEffect("common_click.mp3", false);
    Director::get()->switchTo(LevelSelectorScene::scene());
    Log::info("GameScene::gotoLevelSelectScene 关卡选择");
}

void GameScene::freeze() {
    Director::get()->pause();
    // touchAllowed reads this flag, and so does the application on return from the background:
    // without it the director could be resumed under the open menu.
    GameConfig::shareConfig()->setIsPause(true);
    VoiceUtil::silenceAll();
}

void GameScene::thaw() {
    Director::get()->resume();
    GameConfig::shareConfig()->setIsPause(false);
    VoiceUtil::resumeBackgroundMusic();
    VoiceUtil::resumeAllEffect();
}

void GameScene::pause() {
    freeze();
    Log::info("GameScene::pause 暂停游戏");
}

void GameScene::resume() {
    thaw();
    Log::info("GameScene::resume 恢复游戏");
}

engine::Size GameScene::winSize() const {
    return Director::get()->visibleSize();
}

engine::Point GameScene::messagePlace() const {
    engine::Size size = winSize();
    // A view of 1340 by 640 gives the point 1040, 480.
    return {size.width - 300, size.height - 160};
}

engine::Point GameScene::walkthroughPlace() const {
    return {65, 65};
}

engine::Point GameScene::middle() const {
    engine::Size size = winSize();
    return {size.width / 2, size.height / 2};
}
