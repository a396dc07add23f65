/*
 * Builds the pause menu over a level and answers its buttons. Home, list and back play a click and
 * then call the GameScene that is the menu's parent; without such a parent only the click remains.
 * The sound switch needs no level: it changes the setting in GameConfig directly.
 */
#include "ModalLayer4Menu.h"

#include "GameConfig.h"
#include "GameScene.h"
#include "SceneSheets.h"
#include "VoiceUtil.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/ui/MenuItem.h"

ModalLayer4Menu* ModalLayer4Menu::create() {
    return engine::makeAutoreleased<ModalLayer4Menu>();
}

GameScene* ModalLayer4Menu::level() const {
    return dynamic_cast<GameScene*>(getParent());
}

void ModalLayer4Menu::onCreateMenu() {
    engine::Point m = middle();
    engine::Sprite* panel = engine::Sprite::fromFrame("bg.png");
    panel->setPosition(m);
    everyactors->addChild(panel, 1);
    everyactors->setZOrder(1);

    auto* home = engine::ImageItem::create("home-1.png", "home-2.png",
                                           [this](engine::Node* sender) { gotoHomeSceneCallback(sender); });
    home->setPosition(m + engine::Point(-200, 0));
    auto* list =
        engine::ImageItem::create("pause-list-1.png", "pause-list-2.png",
                                  [this](engine::Node* sender) { gotoLevelSelectSceneCallback(sender); });
    list->setPosition(m);
    // Decoding the list's pictures begins on the press, so part of it may be done by the time the
    // list opens.
    list->setOnPress(SceneSheets::prefetchLevelSelection);
    auto* back = engine::ImageItem::create("back-1.png", "back-2.png",
                                           [this](engine::Node* sender) { cancelCallback(sender); });
    back->setPosition(70, 50);

    engine::Sprite* speaker = engine::Sprite::fromFrame("pause-music.png");
    speaker->setPosition(m + engine::Point(200, 0));
    everyactors->addChild(speaker, 2);

    // The sounding state draws nothing: a single space laid out in a 180 by 180 box gives the
    // switch an area to touch, and the speaker picture at the same place shows through. The muted
    // state lays its own picture there.
    engine::Label* blank =
        engine::Label::create(" ", "Arial", 40, {180, 180}, engine::HAlign::Center, engine::VAlign::Center);
    // Neither state has a callback, as the toggle around them has the one that acts.
    auto* soundOn = engine::TextItem::create(blank, nullptr);
    auto* soundOff = engine::ImageItem::create("pause-close-music.png", "pause-close-music.png", nullptr);
    auto* sound = engine::ToggleItem::create([this](engine::Node* sender) { closeTheSoundCallback(sender); },
                                             {soundOn, soundOff});
    // The index follows the order of the list above: 0 is soundOn, 1 is soundOff. Swapping the two
    // there means swapping them here.
    sound->setSelectedIndex(GameConfig::shareConfig()->getIsMute4Effect() ? 1 : 0);
    sound->setPosition(m + engine::Point(200, 0));

    // The list's type is spelled out because the items are of different classes, from which no
    // common element type could be deduced.
    for (engine::MenuItem* item : std::initializer_list<engine::MenuItem*>{home, list, back, sound}) {
        menu->addChild(item);
    }
}

void ModalLayer4Menu::gotoHomeSceneCallback(engine::Node*) {
    VoiceUtil::playEffect("common_click.mp3", false);
    if (GameScene* scene = level()) {
        scene->gotoHomeScene();
    }
}

void ModalLayer4Menu::gotoLevelSelectSceneCallback(engine::Node*) {
    VoiceUtil::playEffect("common_click.mp3", false);
    if (GameScene* scene = level()) {
        scene->gotoLevelSelectScene();
    }
}

void ModalLayer4Menu::cancelCallback(engine::Node*) {
    VoiceUtil::playEffect("common_click.mp3", false);
    if (GameScene* scene = level()) {
        scene->hideMenu();
    }
}

// Goes by the stored setting, not by the toggle's index, and turns it over on each call.
void ModalLayer4Menu::closeTheSoundCallback(engine::Node*) {
    GameConfig* config = GameConfig::shareConfig();
    if (config->getIsMute4Effect()) {
        config->setSoundMuted(false);
    } else {
        config->setSoundMuted(true);
        VoiceUtil::silenceAll();
    }
    // Asked for last, so that the click falls under the new setting and comes after silenceAll.
    VoiceUtil::playEffect("common_click.mp3", false);
}
