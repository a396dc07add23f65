/*
 * Builds the share widget when the layer enters, and handles its taps. The share button toggles
 * the fan through menuOpenShareItem, which moves the five network buttons between the stack and
 * fanPoints and takes a screenshot on opening. A network button goes through networkChosen, which
 * folds the fan out of sight and sends the network's name with the level number to the host.
 * isOpen tells which way the next toggle goes, while fanMoving blocks a toggle until the buttons
 * have come to rest. The buttons are looked up by tag, so the order of the network table, the tags
 * and fanPoints must agree.
 */
#include "ShareLayer.h"

#include "GameEvents.h"
#include "GameScene.h"
#include "JniUtil.h"
#include "VoiceUtil.h"
#include "engine/actions/Blink.h"
#include "engine/actions/Call.h"
#include "engine/actions/Delay.h"
#include "engine/actions/Ease.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/RotateBy.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Together.h"
#include "engine/app/Director.h"
#include "engine/base/Log.h"
#include "engine/platform/WritableDir.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"

#include <string>

using engine::Director;
using engine::Log;
using engine::Point;

namespace {
// These decide what is drawn on top. Which menu gets a tap first is settled by the order in
// onCreateMenu, so both have to put the share button before the stack.
constexpr int NetworkMenuZ = 1;
constexpr int ShareMenuZ = 2;
constexpr int PromptZ = 60;
constexpr Point StackPoint{70, 50};
constexpr float FanStagger = 0.1f;
constexpr float FanDuration = 0.35f;
// Two full turns, so a button ends as upright as it began, whether the fan opens or closes.
constexpr float FanTurn = 720;
const char* const ShotName = "share.png";
} // namespace

ShareLayer* ShareLayer::create() {
    return engine::makeAutoreleased<ShareLayer>();
}

bool ShareLayer::init() {
    if (!ElseScene::init()) {
        return false;
    }
    isOpen = false;
    // One resting place per network button, by index, going from the top round to the right. They
    // lie about 259 to 280 from the layer's origin, not from StackPoint.
    fanPoints = {Point(45, 255), Point(125, 235), Point(200, 195), Point(250, 125), Point(265, 45)};
    return true;
}

void ShareLayer::onEnter() {
    ElseScene::onEnter();
    onCreateMenu();
}

void ShareLayer::onExit() {
    ElseScene::onExit();
}

void ShareLayer::onCreateMenu() {
    // Menus of equal priority are asked in the order they start listening: the share button's menu must
    // listen first, or a tap on the share button would go to the network button stacked under it.
    addShareButton();
    addNetworkButtons();
    addPrompt();
}

void ShareLayer::addNetworkButtons() {
    struct Network {
        const char* normal;
        const char* pressed;
        void (ShareLayer::*call)(engine::Node*);
    };
    const Network networks[NetworkCount] = {
        {"weixin-1.png", "weixin-2.png", &ShareLayer::menuWeixinShareCall},
        {"weixin-friend-1.png", "weixin-friend-2.png", &ShareLayer::menuWeixinfriendShareCall},
        {"tencent-weibo-1.png", "tencent-weibo-2.png", &ShareLayer::menuTencentweiboShareCall},
        {"qzone-1.png", "qzone-2.png", &ShareLayer::menuQzoneShareCall},
        {"weibo-1.png", "weibo-2.png", &ShareLayer::menuWeiboShareCall},
    };
    engine::Menu* menu = engine::Menu::create();
    for (int i = 0; i < NetworkCount; ++i) {
        // Copied out of the table because the table is local to this method, while the callback
        // runs long after it has returned.
        auto call = networks[i].call;
        auto* item = engine::ImageItem::create(networks[i].normal, networks[i].pressed,
                                               [this, call](engine::Node* sender) { (this->*call)(sender); });
        item->setPosition(StackPoint);
        // networkButton finds the buttons again by these tags, 10 to 14, and the same index picks
        // the point in fanPoints.
        menu->addChild(item, 0, FirstNetworkTag + i);
    }
    menu->setPosition(0, 0);
    addChild(menu, NetworkMenuZ, NetworkMenuTag);
}

void ShareLayer::addPrompt() {
    engine::Sprite* prompt = engine::Sprite::fromFrame("sharePrompt2.png");
    prompt->setPosition(105, 100);
    addChild(prompt, PromptZ, PromptTag);
    // The call comes last in the sequence because it removes the very sprite the sequence runs on.
    prompt->run(engine::Sequence::create(engine::Delay::create(0.5f), engine::Blink::create(6, 10),
                                         engine::Call::create([this] { remvoeSharePromptAdd2(); })));
}

void ShareLayer::addShareButton() {
    auto* share = engine::ImageItem::create("all-pass-share-1.png", "all-pass-share-2.png",
                                            [this](engine::Node* sender) { menuOpenShareItem(sender); });
    share->setPosition(StackPoint);
    engine::Menu* menu = engine::Menu::create();
    menu->addChild(share);
    menu->setPosition(0, 0);
    addChild(menu, ShareMenuZ, ShareMenuTag);
}

engine::MenuItem* ShareLayer::networkButton(int index) const {
    engine::Node* menu = childWithTag(NetworkMenuTag);
    // Null before onCreateMenu has built the menu, or when no menu item has the tag; callers check
    // for it.
    return menu ? dynamic_cast<engine::MenuItem*>(menu->childWithTag(FirstNetworkTag + index)) : nullptr;
}

bool ShareLayer::fanMoving() const {
    for (int i = 0; i < NetworkCount; ++i) {
        engine::MenuItem* button = networkButton(i);
        // Counts a button still waiting out its stagger as moving too, since the delay is part of
        // its running sequence.
        if (button && button->runningActionCount() > 0) {
            return true;
        }
    }
    return false;
}

void ShareLayer::menuOpenShareItem(engine::Node* sender) {
    // isOpen flips as soon as a move starts, so a second toggle during it would set the same
    // buttons off in the opposite direction while the first sequence still runs.
    if (fanMoving()) {
        return;
    }
    VoiceUtil::playEffect("common_click.mp3", false);
    for (int i = 0; i < NetworkCount; ++i) {
        engine::MenuItem* button = networkButton(i);
        if (!button) {
            continue;
        }
        // A null sender comes from networkChosen and hides the buttons while they travel back. The
        // next tap on the share button makes them visible again.
        button->setVisible(sender != nullptr);
        // The two eases are different types, so one branch is cast to the common base to let the
        // conditional expression compile.
        engine::FiniteAction* move =
            isOpen ? static_cast<engine::FiniteAction*>(
                         engine::EaseBackIn::create(engine::MoveTo::create(FanDuration, StackPoint)))
                   : engine::EaseBackOut::create(engine::MoveTo::create(FanDuration, fanPoints[i]));
        // Button i sets off i * 0.1 s after the first. The last one starts at 0.4 s and lands at
        // 0.75 s, which is how long fanMoving holds off the next toggle.
        button->run(engine::Sequence::create(
            engine::Delay::create(i * FanStagger),
            engine::Together::create(move, engine::RotateBy::create(FanDuration, FanTurn))));
    }
    if (!isOpen) {
        // Taken now, before the buttons have moved.
        screenShots();
    }
    // Flipped only after the loop and the screenshot check, which both read the old state.
    isOpen = !isOpen;
}

void ShareLayer::networkChosen(const char* func) {
    VoiceUtil::playEffect("common_click.mp3", false);
    // Folds the fan with the buttons hidden. If the fan is still moving this returns without
    // effect, and the share below is sent all the same.
    menuOpenShareItem(nullptr);
    androidShare(func);
}

void ShareLayer::menuWeixinShareCall(engine::Node*) {
    networkChosen("weixin");
}
void ShareLayer::menuWeixinfriendShareCall(engine::Node*) {
    networkChosen("weixin_circle");
}
void ShareLayer::menuTencentweiboShareCall(engine::Node*) {
    networkChosen("tencent_weibo");
}
void ShareLayer::menuQzoneShareCall(engine::Node*) {
    networkChosen("qzone");
}
void ShareLayer::menuWeiboShareCall(engine::Node*) {
    networkChosen("sina_weibo");
}

int ShareLayer::levelTag() const {
    // Outside a level (the all-levels-passed screen keeps its tag at 0) the number is 0.
    for (engine::Node* node = getParent(); node; node = node->getParent()) {
        // The layer may sit at any depth below the level, so the search climbs from parent to
        // parent and stops at the nearest GameScene.
        if (auto* level = dynamic_cast<GameScene*>(node)) {
            return level->getLevelTag();
        }
    }
    return 0;
}

void ShareLayer::androidShare(const char* func) {
    int level = levelTag();
    Log::debug(Log::format("分享第%d关....", level));
    JniUtil::send("share", func, JniUtil::shareAttribute(level));
}

void ShareLayer::screenShots() {
    Log::debug("截图：");
    engine::Size win = Director::get()->visibleSize();
    engine::RenderTexture* target =
        engine::RenderTexture::create(static_cast<int>(win.width), static_cast<int>(win.height));
    // Giving up here leaves an earlier share.png as it was, and GameEvents gets no report.
    if (!target) {
        Log::error("share.png not taken: no off-screen picture of the window size");
        return;
    }
    target->drawRunningScene();
    Log::debug("截图！");
    Log::debug("保存：");
    // Written beside the old picture and renamed over it, so the host never reads half a file.
    target->saveToFileInBackground(ShotName, [](bool saved) {
        // The callback captures nothing from the layer, so it does not depend on the layer still
        // existing when the save finishes.
        GameEvents::fileWritten(ShotName, saved);
        Log::debug(Log::format("saveToFile share.png %d", saved ? 1 : 0));
        Log::debug("保存！");
    });
    // Logged once the save has been handed over. It shows where the picture goes, not that it has
    // been written.
    Log::debug(Log::format("截图后存储地址: %s", Director::get()->writableDir().file(ShotName).c_str()));
}

void ShareLayer::remvoeSharePromptAdd2() {
    removeChildByTag(PromptTag, true);
}
