/*
 * Draws the balance, the buttons and the message bubble over a level, and charges for hints and
 * skips. The widgets are built on entering, when the parent level can be asked for its places. All
 * messages share one bubble under messageNode: showBubble puts it up, the last action of its label
 * calls removeMessage, and that brings up the next text in the waiting queue. Whether a bubble is
 * up is read from the tagged frame in the tree, and its kind from the field shown.
 */
#include "PanelLayer.h"

#include "GameConfig.h"
#include "GameEvents.h"
#include "GameScene.h"
#include "JniUtil.h"
#include "Texts.h"
#include "VoiceUtil.h"
#include "engine/actions/Call.h"
#include "engine/actions/Delay.h"
#include "engine/actions/FadeIn.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/Sequence.h"
#include "engine/app/Director.h"
#include "engine/base/Log.h"
#include "engine/platform/SettingsTransaction.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"

namespace {
// Marks the bubble's frame, by which isShowingMessage finds it; a frame added without this tag
// would let a second bubble open over the first.
constexpr int MessageFrameTag = 1;
constexpr const char* NoMoreHints = "木有提示了,SB,\n提示到这份儿了,\n还不知道怎么过关？";
constexpr const char* SkipText = "鄙视花金币\n过关的人……";
// Said instead of charging when the balance cannot pay for a hint or a skip.
constexpr const char* TooFewCoins = "金币不够啦!\n过关可以赚金币哦。";
const engine::Color3 TextColour{127, 104, 103};
// Between the coin's right edge and the first digit of the balance.
constexpr float CoinGap = 6;
} // namespace

PanelLayer* PanelLayer::create() {
    return engine::makeAutoreleased<PanelLayer>();
}

bool PanelLayer::init() {
    if (!ElseScene::init()) {
        return false;
    }
    score = nullptr;
    // Made here and not on entering, because isShowingMessage and showBubble use the node without
    // a null check.
    messageNode = engine::Node::create();
    return true;
}

void PanelLayer::onEnter() {
    ElseScene::onEnter();
    initLayer();
}

void PanelLayer::initLayer() {
    engine::Size win = engine::Director::get()->visibleSize();
    score = engine::Label::create(engine::Log::format("%d", GameConfig::shareConfig()->getScore()),
                                  "fzktjt.ttf", 50);
    score->setColor(TextColour);
    score->setPosition(135, 590);
    addChild(score, 2);
    coin = engine::Sprite::fromFrame("coin.png");
    addChild(coin, 2);
    // Needs the label's text and position and the coin's picture, so it comes after all of them
    // are set.
    placeCoin();

    auto* hint = engine::ImageItem::create("tip-20-money-1.png", "tip-20-money-2.png",
                                           [this](engine::Node* sender) { messageCallback(sender); });
    hint->setPosition(315, 590);
    auto* skip = engine::ImageItem::create("pass-100-money-1.png", "pass-100-money-2.png",
                                           [this](engine::Node* sender) { skipCallback(sender); });
    skip->setPosition(520, 590);
    auto* pauseItem = engine::ImageItem::create("pause-1.png", "pause-2.png",
                                                [this](engine::Node* sender) { menuCallback(sender); });
    pauseItem->setPosition(win.width - 70, win.height - 50);
    auto* walkthrough = engine::ImageItem::createFromFiles("rainy_miji.png", "rainy_miji_down.png",
                                                           [this](engine::Node*) { walkthroughCallback(); });
    GameScene* scene = level();
    // The level may choose where this button goes; the fixed place serves a panel whose parent is
    // no GameScene.
    walkthrough->setPosition(scene ? scene->walkthroughPlace() : engine::Point(65, 65));

    engine::Menu* menu = engine::Menu::create();
    menu->setPosition(0, 0);
    for (engine::MenuItem* item :
         {static_cast<engine::MenuItem*>(hint), static_cast<engine::MenuItem*>(skip),
          static_cast<engine::MenuItem*>(pauseItem), static_cast<engine::MenuItem*>(walkthrough)}) {
        menu->addChild(item);
    }
    addChild(menu, 0);

    // The node dates from init, so it is placed and added only while it has no parent.
    if (!messageNode->getParent()) {
        messageNode->setPosition(win.width - 200, win.height - 200);
        messageNode->setContentSize({200, 100});
        addChild(messageNode, 0);
    }
}

bool PanelLayer::isShowingMessage() const {
    return messageNode->childWithTag(MessageFrameTag) != nullptr;
}

void PanelLayer::showMessage(const char* text) {
    if (isShowingMessage() || !text) {
        return;
    }
    showBubble(text, Bubble::Level);
}

void PanelLayer::showMessageWhenFree(const char* text) {
    if (text) {
        waitForFreeBubble(text, Bubble::Level);
    }
}

// What is up decides: another refusal makes this one needless, a level's message gives way at
// once, and a hint is left to finish with the refusal queued behind it.
void PanelLayer::refuseForTooFewCoins() {
    if (isShowingMessage() && shown == Bubble::Refusal) {
        return;
    }
    if (isShowingMessage() && shown == Bubble::Level) {
        // Clears the bubble directly, not through removeMessage, which would bring up the next
        // waiting text ahead of the refusal.
        messageNode->removeAllChildren(true);
    }
    waitForFreeBubble(TooFewCoins, Bubble::Refusal);
}

void PanelLayer::waitForFreeBubble(const std::string& text, Bubble kind) {
    if (!isShowingMessage()) {
        showBubble(text, kind);
        return;
    }
    // A text already queued is not queued again, so several taps by a poor player during one hint
    // lead to one refusal.
    for (const Waiting& queued : waiting) {
        if (queued.text == text) {
            return;
        }
    }
    waiting.push_back({text, kind});
}

void PanelLayer::showBubble(const std::string& chinese, Bubble kind) {
    // Texts are converted only here; callers and the queue hold them unconverted, and the
    // comparison of queued texts relies on that.
    std::string text = Texts::shown(chinese);
    engine::Point place = messagePlace();
    engine::Sprite* frame = engine::Sprite::fromFrame("tip-2.png");
    frame->setScaleX(1.3f);
    frame->setScaleY(1.9f);
    frame->setPosition(place);
    messageNode->addChild(frame, 0, MessageFrameTag);
    // Frame and label start invisible, so that neither flashes up before its fade begins.
    frame->setOpacity(0);

    engine::Label* label = engine::Label::create(text, "fzktjt.ttf", 32);
    label->setColor(TextColour);
    label->setPosition(place);
    messageNode->addChild(label);
    label->setOpacity(0);

    // Both run the same 1 + 3 + 1 = 5 seconds, but only the label's sequence ends in
    // removeMessage, which takes the two away together. Change one timing and the other must
    // follow.
    frame->run(engine::Sequence::create(
        {engine::FadeIn::create(1), engine::Delay::create(3), engine::FadeOut::create(1)}));
    label->run(engine::Sequence::create({engine::FadeIn::create(1), engine::Delay::create(3),
                                         engine::FadeOut::create(1),
                                         engine::Call::create([this] { removeMessage(); })}));
    shown = kind;
    GameEvents::panelMessageShown(text);
}

engine::Point PanelLayer::messagePlace() const {
    GameScene* scene = level();
    // The level gives the place in its own coordinates, so it goes through world coordinates into
    // those of messageNode. The fallback is already relative to that node.
    return scene ? messageNode->toLocal(scene->toWorld(scene->messagePlace())) : engine::Point(-100, 40);
}

void PanelLayer::removeMessage() {
    // The old bubble must be gone first: while its frame is still there, showNextWaiting returns
    // without showing anything.
    messageNode->removeAllChildren(true);
    showNextWaiting();
}

// Once the level has ended its dialog covers the panel: what still waits would be said to nobody.
void PanelLayer::showNextWaiting() {
    GameScene* scene = level();
    if (scene && scene->getIsGameOver()) {
        waiting.clear();
    }
    if (waiting.empty() || isShowingMessage()) {
        return;
    }
    // A copy, not a reference, as pop_front destroys the element before showBubble uses its text.
    Waiting next = waiting.front();
    waiting.pop_front();
    showBubble(next.text, next.kind);
}

void PanelLayer::refreshScore() {
    // The balance can change before the panel is entered, when there is no label yet; initLayer
    // then reads the current value.
    if (score) {
        score->setString(engine::Log::format("%d", GameConfig::shareConfig()->getScore()));
        placeCoin();
    }
}

void PanelLayer::placeCoin() {
    // The balance stays centred where it is; the coin follows its left edge as the number grows.
    float left = score->getPosition().x - score->getContentSize().width * score->getAnchorPoint().x;
    // A label 100 wide, anchored at 0.5 and placed at x 135, has its left edge at 85; a coin 40
    // wide then goes to 85 - 6 - 20 = 59.
    coin->setPosition(left - CoinGap - coin->getContentSize().width / 2, score->getPosition().y);
}

GameScene* PanelLayer::level() const {
    return dynamic_cast<GameScene*>(getParent());
}

void PanelLayer::messageCallback(engine::Node*) {
    VoiceUtil::playEffect("common_click.mp3", false);
    GameScene* scene = level();
    if (!scene) {
        return;
    }
    // A reference to the level's own list, so the erase below really uses the hint up.
    std::vector<std::string>& hints = scene->getMessages();
    GameConfig* config = GameConfig::shareConfig();
    // Too poor for a hint: the player is told why, and nothing is charged or used up.
    if (!hints.empty() && config->getScore() <= 19) {
        refuseForTooFewCoins();
        return;
    }
    // Comes before the charge, so a tap while a bubble is up costs nothing.
    if (isShowingMessage()) {
        return;
    }
    // With no hints left this line is shown free of charge, whatever the balance.
    std::string text = NoMoreHints;
    if (!hints.empty()) {
        text = hints.front();
        // The price matches the check above: 19 coins are refused, 20 are enough and leave 0.
        config->addScore(-20);
    }
    showBubble(text, Bubble::Hint);
    if (!hints.empty()) {
        hints.erase(hints.begin());
    }
}

void PanelLayer::skipCallback(engine::Node*) {
    VoiceUtil::playEffect("common_click.mp3", false);
    GameScene* scene = level();
    GameConfig* config = GameConfig::shareConfig();
    if (!scene) {
        return;
    }
    // Too poor to skip: the player is told why, and the level goes on.
    if (config->getScore() < 100) {
        refuseForTooFewCoins();
        return;
    }
    // Charged and passed together, or a kill between them costs a hundred for nothing.
    engine::SettingsTransaction change(engine::Director::get()->settings());
    // A balance of exactly 100 passes the check and drops to 0. The transaction lasts until the
    // function returns, so it covers the charge, the win and the flag.
    config->addScore(-100);
    scene->gameWin(nullptr, SkipText);
    config->setIsPass(true);
}

void PanelLayer::menuCallback(engine::Node*) {
    VoiceUtil::playEffect("common_click.mp3", false);
    if (GameScene* scene = level()) {
        scene->showMenu();
    }
}

void PanelLayer::walkthroughCallback() {
    VoiceUtil::playEffect("common_click.mp3", false);
    if (GameScene* scene = level()) {
        JniUtil::send("gameRaiders", std::to_string(scene->getLevelTag()));
    }
}
