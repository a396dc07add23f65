#include "AboutScene.h"

#include "LanguageSetting.h"
#include "MainScene.h"
#include "VoiceUtil.h"
#include "engine/actions/Delay.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/Sequence.h"
#include "engine/app/Director.h"
#include "engine/input/Touch.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"

using engine::Director;

namespace {
constexpr int MenuZ = 2;
constexpr float TopMargin = 100;
constexpr float ScrollDelay = 0.8f;
constexpr float ScrollDuration = 15;
// The switch names the language it turns to in that language's own words, so that a player who reads only
// that one can find it; it sits in the top corner, clear of the
// picture and the mascot.
constexpr const char* ChineseName = "中文";
constexpr const char* EnglishName = "English";
constexpr float SwitchFontSize = 40;
const engine::Size SwitchBox{160, 80};
constexpr float SwitchInset = 95;
constexpr float SwitchDrop = 50;
const engine::Color3 SwitchColour{108, 75, 73};
} // namespace

engine::Scene* AboutScene::scene() {
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(AboutScene::create());
    return scene;
}

AboutScene* AboutScene::create() {
    return engine::makeAutoreleased<AboutScene>();
}

bool AboutScene::init() {
    if (!engine::Layer::init()) {
        return false;
    }
    setKeysEnabled(true);
    hasMoved = false;
    return true;
}

void AboutScene::onEnter() {
    engine::Layer::onEnter();
    registerTouches(0, false);
    onCreate();
}

void AboutScene::onExit() {
    engine::Layer::onExit();
    unregisterTouches();
}

void AboutScene::onCreate() {
    engine::Size win = Director::get()->visibleSize();
    setAboutSceneactors(engine::SpriteBatch::create("aboutscene.png", 29));
    addChild(aboutSceneactors, 0);

    engine::Sprite* background = engine::Sprite::fromFrame("information-bg.png");
    background->setPosition(win.width / 2, win.height / 2);
    aboutSceneactors->addChild(background, 0);

    // Anchored on its top edge, so its y is where the top edge stands.
    infoSprite = engine::Sprite::fromFrame("information.png");
    infoSprite->setAnchorPoint({0.5f, 1});
    infoSprite->setPosition(win.width / 2, win.height - TopMargin);
    aboutSceneactors->addChild(infoSprite, 1);
    float height = infoSprite->getContentSize().height;
    // Ends with the picture's bottom edge on the bottom of the screen.
    infoSprite->run(engine::Sequence::create(
        engine::Delay::create(ScrollDelay),
        engine::MoveBy::create(ScrollDuration, {0, height + TopMargin - win.height})));

    auto* back = engine::ImageItem::create("back-1.png", "back-2.png",
                                           [this](engine::Node* sender) { backItemCall(sender); });
    back->setPosition(70, 50);
    engine::Menu* menu = engine::Menu::create();
    menu->addChild(back);
    menu->addChild(languageSwitch(win));
    menu->setPosition(0, 0);
    addChild(menu, MenuZ);
}

engine::MenuItem* AboutScene::languageSwitch(engine::Size win) {
    engine::Label* name =
        engine::Label::create(engine::Language::isEnglish() ? ChineseName : EnglishName, "fzktjt.ttf",
                              SwitchFontSize, SwitchBox, engine::HAlign::Center, engine::VAlign::Center);
    name->setColor(SwitchColour);
    auto* item = engine::TextItem::create(name, [this](engine::Node* sender) { switchLanguage(sender); });
    item->setPosition(win.width - SwitchInset, win.height - SwitchDrop);
    return item;
}

// The screen is built again at once, so the choice shows where it was made.
void AboutScene::switchLanguage(engine::Node*) {
    VoiceUtil::playEffect("common_click.mp3", false);
    LanguageSetting::choose(LanguageSetting::other());
    Director::get()->switchTo(AboutScene::scene());
}

// Takes no notice of the sender, which lets onBackKey pass null.
void AboutScene::backItemCall(engine::Node*) {
    VoiceUtil::playEffect("common_click.mp3", false);
    Director::get()->switchTo(MainScene::scene());
}

void AboutScene::onBackKey() {
    backItemCall(nullptr);
}

bool AboutScene::onTouchBegan(engine::Touch&) {
    return true;
}

void AboutScene::onTouchMoved(engine::Touch& touch) {
    if (infoSprite->runningActionCount() > 0) {
        // The player takes over for good: the automatic scroll never resumes.
        infoSprite->stopAllActions();
    }
    dragInfo(touch.getPreviousLocation().y - touch.getLocation().y);
    hasMoved = true;
}

// y grows upwards, so a positive step lowers the picture and needs its top edge above the screen's
// top; other steps raise it while its bottom edge is below the screen. On a screen 640 high, a top
// at 650 and a step of 30 give 620, and further downward drags then do nothing.
void AboutScene::dragInfo(float fingerDown) {
    float top = infoSprite->getPositionY();
    float screenTop = Director::get()->visibleSize().height;
    float height = infoSprite->getContentSize().height;
    // Limits are tested before the step and the step is not cut short.
    if (fingerDown > 0) {
        if (top > screenTop) {
            infoSprite->setPosition(infoSprite->getPositionX(), top - fingerDown);
        }
    } else if (top < height) {
        infoSprite->setPosition(infoSprite->getPositionX(), top - fingerDown);
    }
}

void AboutScene::onTouchEnded(engine::Touch&) {
    if (hasMoved) {
        VoiceUtil::playEffect("touchmove.mp3", false);
    }
}
