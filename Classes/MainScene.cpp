#include "MainScene.h"

#include "AboutScene.h"
#include "EdgeFit.h"
#include "GameConfig.h"
#include "IdleMotion.h"
#include "JniUtil.h"
#include "LevelSelectorScene.h"
#include "SceneSheets.h"
#include "SurfaceLayer.h"
#include "VoiceUtil.h"
#include "engine/app/Director.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"

#include <initializer_list>
#include <memory>

using engine::Director;
using engine::Point;

namespace {
constexpr int SurfaceZ = 1000;
constexpr int TitleZ = 1;
constexpr int MenuZ = 2;
constexpr int MenuTag = 1;
// The mascot's feet within its frame (260 x 310, feet 124 across and 10 up) and on the screen, from the
// middle.
constexpr engine::Point MascotFeet{124.0f / 260, 10.0f / 310};
constexpr engine::Point MascotOffset{250 - 670, 114 - 320};
// Its head leans this much further out as it sways on its feet.
constexpr float MascotMargin = EdgeFit::Margin + 16;
} // namespace

engine::Scene* MainScene::scene() {
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(MainScene::create());
    return scene;
}

MainScene* MainScene::create() {
    return engine::makeAutoreleased<MainScene>();
}

bool MainScene::init() {
    if (!ElseScene::init()) {
        return false;
    }
    setKeysEnabled(true);
    JniUtil::send("ad", "checkAdWallScore");
    return true;
}

void MainScene::onEnter() {
    ElseScene::onEnter();
    onCreateMenu();
    // Where its buttons lead, decoded while it shows.
    // The scheduler calls a copy of the callback: the guesses are shared by every copy.
    auto guesses = std::make_shared<SceneSheets::StartScreenGuesses>();
    schedule("next screens ahead", [this, guesses](float) {
        if (!guesses->next()) {
            unschedule("next screens ahead");
        }
    });
    // Coming back from the level list or the information screen must not restart the track.
    if (!Director::get()->audio().isMusicPlaying()) {
        VoiceUtil::playBackgroundMusic("entireBG.mp3", true);
    }
}

void MainScene::onExit() {
    ElseScene::onExit();
}

void MainScene::onBackKey() {
    Director::get()->end();
}

void MainScene::onMenuKey() {
    engine::Log::debug(" ....menu....");
}

void MainScene::onCreateMenu() {
    engine::Size win = Director::get()->visibleSize();
    addChild(SurfaceLayer::create(), SurfaceZ);

    engine::Sprite* background = engine::Sprite::fromFrame("start-bg.png");
    background->setPosition(win.width / 2, win.height / 2);
    everyactors->addChild(background, 0);
    addMascot();

    engine::Sprite* title = engine::Sprite::fromImage("main_title.png");
    title->setPosition(win.width / 2 + 200, win.height / 2 + 110);
    EdgeFit::keepAcross(title);
    addChild(title, TitleZ);

    addMenu();
}

void MainScene::addMascot() {
    engine::Size win = Director::get()->visibleSize();
    engine::Sprite* mascot = engine::Sprite::fromFrame("start-mascot.png");
    // Anchored at its feet, where the background draws its shadow, so that it rocks on the spot.
    mascot->setAnchorPoint(MascotFeet);
    mascot->setPosition(win.width / 2 + MascotOffset.x, win.height / 2 + MascotOffset.y);
    EdgeFit::keepAcross(mascot, MascotMargin);
    everyactors->addChild(mascot, 0);
    IdleMotion::sway(mascot);
}

void MainScene::addMenu() {
    engine::Size win = Director::get()->visibleSize();
    auto* play = engine::ImageItem::create("play-1.png", "play-2.png",
                                           [this](engine::Node* sender) { menuChapterCallback(sender); });
    play->setPosition(win.width / 2, win.height / 2 - 30);
    IdleMotion::pulse(play);
    play->setOnPress(SceneSheets::prefetchLevelSelection);
    auto* information =
        engine::ImageItem::create("information-1.png", "information-2.png",
                                  [this](engine::Node* sender) { menuInformationCallback(sender); });
    information->setPosition(win.width - 165, 50);
    information->setOnPress(SceneSheets::prefetchAbout);
    auto* feedback = engine::ImageItem::create(
        "feedback-1.png", "feedback-2.png", [this](engine::Node* sender) { menuFeedbackCallback(sender); });
    feedback->setPosition(win.width - 270, 50);

    // The switch draws nothing while sound is on: the music icon beneath shows through its blank item.
    engine::Sprite* musicIcon = engine::Sprite::fromFrame("music.png");
    musicIcon->setPosition(win.width - 60, 50);
    everyactors->addChild(musicIcon, 0);
    engine::Label* blank =
        engine::Label::create(" ", "Arial", 40, {100, 100}, engine::HAlign::Center, engine::VAlign::Center);
    auto* soundOn = engine::TextItem::create(blank, nullptr);
    auto* soundOff = engine::ImageItem::create("close-music.png", "close-music.png", nullptr);
    auto* sound = engine::ToggleItem::create(
        [this](engine::Node* sender) { menuControlMusicCallback(sender); }, {soundOn, soundOff});
    sound->setSelectedIndex(GameConfig::shareConfig()->getIsMute4Effect() ? 1 : 0);
    sound->setPosition(win.width - 60, 50);

    engine::Menu* menu = engine::Menu::create();
    for (engine::MenuItem* item :
         std::initializer_list<engine::MenuItem*>{play, information, feedback, sound}) {
        menu->addChild(item);
    }
    menu->setPosition(0, 0);
    addChild(menu, MenuZ, MenuTag);
}

void MainScene::menuChapterCallback(engine::Node*) {
    VoiceUtil::playEffect("common_click.mp3", false);
    Director::get()->switchTo(LevelSelectorScene::scene());
}

void MainScene::menuInformationCallback(engine::Node*) {
    VoiceUtil::playEffect("common_click.mp3", false);
    Director::get()->switchTo(AboutScene::scene());
}

void MainScene::menuFeedbackCallback(engine::Node*) {
    VoiceUtil::playEffect("common_click.mp3", false);
    JniUtil::send("about", "feedback");
}

void MainScene::menuControlMusicCallback(engine::Node*) {
    GameConfig* config = GameConfig::shareConfig();
    if (config->getIsMute4Effect()) {
        config->setSoundMuted(false);
        // A pause dialog may have left the engine paused; turning sound on always undoes it.
        Director::get()->resume();
        // The config keeps a pause flag of its own, cleared together with the director's pause.
        config->setIsPause(false);
        VoiceUtil::resumeBackgroundMusic();
        VoiceUtil::resumeAllEffect();
    } else {
        config->setSoundMuted(true);
        VoiceUtil::silenceAll();
    }
    // Decided after the switch, so the click is heard only when sound has just come on.
    VoiceUtil::playEffect("common_click.mp3", false);
}
