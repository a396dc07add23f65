/*
 * Builds the dialog laid over a lost level: a panel with its caption, a crying figure, the
 * message, and buttons for the level list and for replay. onCreateMenu places the label that init
 * makes and fills the inherited menu, so both have to exist before it runs. The buttons do no
 * scene work themselves: they pass it to the GameScene that is the dialog's direct parent.
 */
#include "ModalLayer4GameOver.h"

#include "GameScene.h"
#include "SceneSheets.h"
#include "Utils.h"
#include "VoiceUtil.h"
#include "engine/actions/Forever.h"
#include "engine/actions/JumpBy.h"
#include "engine/render/CopiesAhead.h"
#include "engine/render/Sprite.h"
#include "engine/ui/MenuItem.h"

ModalLayer4GameOver* ModalLayer4GameOver::create(const std::optional<std::string>& message) {
    return engine::makeAutoreleased<ModalLayer4GameOver>(message);
}

bool ModalLayer4GameOver::init(const std::optional<std::string>& message) {
    if (!ModalLayer::init()) {
        return false;
    }
    // Only an absent message gets the default text; an empty string is kept as it is.
    messageLabel = makeMessageLabel(message ? message->c_str() : "Game over !!!");
    return true;
}

// Null without a parent or under one of another type; the buttons then only click.
GameScene* ModalLayer4GameOver::level() const {
    return dynamic_cast<GameScene*>(getParent());
}

namespace {

// Shared by prepareAhead and onCreateMenu, so that the frames asked for ahead are the ones drawn.
const char* const Panel = "bg.png";
const char* const Caption = "text.png";
const char* const Figure = "lose-cry-2.png";
const char* const Crying = "lose-cry-1.png";
const char* const ListButton = "win-lose-list-1.png";
const char* const ReplayButton = "restart-1.png";

} // namespace

void ModalLayer4GameOver::prepareAhead() {
    for (const char* frame : {Panel, Caption, Figure, Crying, ListButton, ReplayButton}) {
        engine::CopiesAhead::ask(frame);
    }
}

void ModalLayer4GameOver::onCreateMenu() {
    VoiceUtil::playEffect("common_ failure.mp3", false);
    engine::Point m = middle();

    engine::Sprite* panel = engine::Sprite::fromFrame(Panel);
    panel->setPosition(m);
    everyactors->addChild(panel, 1);
    // Orders the whole batch against the label added at 3 below; the sprites' own 1 and 2 count
    // only within the batch.
    everyactors->setZOrder(1);

    engine::Point caption = m + engine::Point(100, 60);
    engine::Sprite* text = engine::Sprite::fromFrame(Caption);
    text->setPosition(caption);
    everyactors->addChild(text, 2);

    engine::Sprite* figure = engine::Sprite::fromFrame(Figure);
    figure->setPosition(m + engine::Point(-170, 40));
    everyactors->addChild(figure, 2);
    figure->run(engine::Forever::create(Utils::createFramesAnimate(1, 0.08f, 1, {Crying, Figure})));
    figure->run(engine::JumpBy::create(2, {0, 0}, 50, 6));

    // Relative to the caption, so it lands at the centre plus (130, 80).
    messageLabel->setPosition(caption + engine::Point(30, 20));
    addChild(messageLabel, 3);

    auto* list = engine::ImageItem::create(ListButton, "win-lose-list-2.png", [this](engine::Node* sender) {
        gotoLevelSelectSceneCallback(sender);
    });
    list->setPosition(m + engine::Point(-45, -70));
    list->setOnPress(SceneSheets::prefetchLevelSelection);
    auto* replay = engine::ImageItem::create(ReplayButton, "restart-2.png",
                                             [this](engine::Node* sender) { restart(sender); });
    replay->setPosition(m + engine::Point(95, -70));
    menu->addChild(list);
    menu->addChild(replay);
}

void ModalLayer4GameOver::gotoLevelSelectSceneCallback(engine::Node*) {
    // Silences the failure sound; done after the click, it would cut that off too.
    VoiceUtil::stopAllEffect();
    VoiceUtil::playEffect("common_click.mp3", false);
    if (GameScene* scene = level()) {
        scene->gotoLevelSelectScene();
    }
}

void ModalLayer4GameOver::restart(engine::Node*) {
    VoiceUtil::stopAllEffect();
    VoiceUtil::playEffect("common_click.mp3", false);
    if (GameScene* scene = level()) {
        scene->restart();
    }
}
