/*
 * Builds the screen shown once the levels are done. init sets the state, and initScene then adds
 * the background, the menu and one of two layouts, chosen by whether GameConfig holds any entry
 * from the host. Both layouts hang their buttons on the one menu member, so it must be set before
 * either is built. A tap either sends the host a forward message through JniUtil or plays a click
 * and switches scene.
 */
#include "GameSceneFinal.h"

#include "EdgeFit.h"
#include "FittedLabel.h"
#include "GameConfig.h"
#include "JniUtil.h"
#include "LevelSelectorScene.h"
#include "MainScene.h"
#include "ShareLayer.h"
#include "SurfaceLayer.h"
#include "Texts.h"
#include "VoiceUtil.h"
#include "engine/app/Director.h"
#include "engine/platform/Random48.h"
#include "engine/platform/WallClock.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/ui/MenuItem.h"

#include <cmath>

using engine::Director;
using engine::Point;

namespace {
constexpr int HeadlineZ = 1;
constexpr int NameZ = 2;
constexpr int ShareZ = 100;
constexpr int SurfaceZ = 1000;
constexpr engine::Color3 TextColour{108, 75, 73};
// The other game's name keeps to the column under the headline, clear of the trophy.
constexpr float NameWidth = 400;
constexpr float NameSize = 34;
constexpr float SmallestNameSize = 22;
constexpr float HeadlineSize = 38;
constexpr float SmallestHeadlineSize = 26;
constexpr float HeadlineShift = 15;
} // namespace

GameSceneFinal* GameSceneFinal::create() {
    return engine::makeAutoreleased<GameSceneFinal>();
}

bool GameSceneFinal::init() {
    // Calls the engine layer's init directly, passing over GameScene's, so the inherited fields
    // below are set by hand.
    if (!engine::Layer::init()) {
        return false;
    }
    isTouchAvailable = true;
    isGameOver = false;
    setMessages({});
    // Reseeds the Director's shared random generator, so the effect reaches whatever draws from it
    // afterwards, not just this screen.
    Director::get()->random().seed(static_cast<long>(Director::get()->clock().now()));
    return true;
}

void GameSceneFinal::setShareLayer(ShareLayer* layer) {
    shareLayer = layer;
}

bool GameSceneFinal::initScene() {
    engine::Size win = winSize();
    Point m = middle();
    engine::Sprite* background = engine::Sprite::fromFrame("all-past-bg.png");
    background->setPosition(m);
    addChild(background);

    setMenu(engine::Menu::create());
    if (!GameConfig::shareConfig()->getMoreVersion().empty()) {
        buildMoreVersion(m, win);
    } else {
        buildComingSoon(m);
    }
    // With the menu at the origin, item positions worked out from the screen's centre or edges
    // hold unchanged.
    menu->setPosition(0, 0);
    addChild(menu, 0);
    // The host pays for a share made here while the player is still here: the coins fly on this screen.
    addChild(SurfaceLayer::create(), SurfaceZ);
    return true;
}

void GameSceneFinal::buildMoreVersion(Point m, engine::Size win) {
    addHeadline("最新Wobblix情报，新版Wobblix游戏出炉请点击下载！！！");
    // front() needs at least one entry, which initScene has checked before choosing this layout.
    const MoreVersionEntry& first = GameConfig::shareConfig()->getMoreVersion().front();
    engine::Label* name =
        FittedLabel::create(first.name, "fzktjt.ttf", NameSize, SmallestNameSize, NameWidth);
    name->setColor(TextColour);
    name->setPosition(m + Point(-140, -110));
    addChild(name, NameZ);

    auto* download = engine::ImageItem::create("all-past-move-version.png", "all-past-move-version.png",
                                               [this](engine::Node*) { gotoMoreVersionCallback(); });
    download->setPosition(m + Point(-140, -70));
    menu->addChild(download);
    // These two buttons keep to the right edge: on a screen 800 wide they stand at x 620 and 740.
    menu->addChild(homeButton({win.width - 180, 60}));
    menu->addChild(listButton({win.width - 60, 60}));
}

void GameSceneFinal::buildComingSoon(Point m) {
    addHeadline("更多精彩关卡，请期待升级.......先不要卸载哦！");
    menu->addChild(homeButton(m + Point(-192, -108)));
    menu->addChild(listButton(m + Point(-82, -108)));
    // A panel already given through setShareLayer is kept, and is not added as a child here.
    if (!shareLayer) {
        setShareLayer(ShareLayer::create());
        addChild(shareLayer, ShareZ);
    }
}

void GameSceneFinal::addHeadline(const char* text) {
    engine::Size win = winSize();
    // Kept across the narrowest screens too, smaller if need be.
    float room = win.width - 2 * (EdgeFit::Margin + std::abs(HeadlineShift));
    engine::Label* headline =
        FittedLabel::create(Texts::shown(text), "fzktjt.ttf", HeadlineSize, SmallestHeadlineSize, room);
    headline->setColor(TextColour);
    // The right end of a full-width line lands on the margin: for a width of 480 the room is 450
    // less two margins, so a line centred at 255 ends at 480 less one margin. The left end keeps
    // 30 points more.
    headline->setPosition(win.width / 2 + HeadlineShift, win.height - 70);
    addChild(headline, HeadlineZ);
}

engine::MenuItem* GameSceneFinal::homeButton(Point at) {
    auto* home = engine::ImageItem::create("all-pass-home-1.png", "all-pass-home-2.png",
                                           [this](engine::Node*) { gotoHomeCallback(); });
    home->setPosition(at);
    return home;
}

engine::MenuItem* GameSceneFinal::listButton(Point at) {
    auto* list = engine::ImageItem::create("all-pass-list-1.png", "all-pass-list-2.png",
                                           [this](engine::Node*) { gotoLevelSelectCallback(); });
    list->setPosition(at);
    return list;
}

void GameSceneFinal::gotoMoreVersionCallback() {
    // Read again at the tap, since HostCalls::addMoreVersion can set a new list while this screen
    // is up; the url comes from the entry that is first now.
    const auto& entries = GameConfig::shareConfig()->getMoreVersion();
    if (entries.empty()) {
        return;
    }
    // The host's url goes inside a JSON string: escaped, so no url can break the message.
    JniUtil::send("about", "forward", JniUtil::urlAttribute(entries.front().url));
}

void GameSceneFinal::gotoHomeCallback() {
    VoiceUtil::playEffect("common_click.mp3", false);
    Director::get()->switchTo(MainScene::scene());
}

void GameSceneFinal::gotoLevelSelectCallback() {
    VoiceUtil::playEffect("common_click.mp3", false);
    Director::get()->switchTo(LevelSelectorScene::scene());
}
