/*
 * Builds the dialog laid over a won level and hands the player's choice back to that level. The
 * message label is made in init and joins the dialog only in onCreateMenu, which also places the
 * panel, the caption, the moving figure and the buttons. Whichever button is tapped, leaveWonLevel
 * tidies up first, and then the GameScene found as the dialog's parent is told where to go.
 */
#include "ModalLayer4GameWin.h"

#include "GameConfig.h"
#include "GameScene.h"
#include "SceneSheets.h"
#include "Utils.h"
#include "VoiceUtil.h"
#include "engine/actions/Ease.h"
#include "engine/actions/Forever.h"
#include "engine/actions/MoveTo.h"
#include "engine/app/Director.h"
#include "engine/render/CopiesAhead.h"
#include "engine/render/Sprite.h"
#include "engine/ui/MenuItem.h"

namespace {

// These names serve both prepareAhead and onCreateMenu, so the pictures copied ahead are the ones
// the dialog draws.
const char* const Panel = "bg.png";
const char* const Caption = "text.png";
const char* const Figure = "win-1.png";
// Begins at win-2 because the sprite already shows win-1, and ends on win-1 so that each round
// closes on the starting pose.
const std::vector<std::string> Cheering = {"win-2.png", "win-3.png", "win-4.png", "win-5.png",
                                           "win-6.png", "win-7.png", "win-1.png"};
const char* const ListButton = "win-lose-list-1.png";
const char* const ReplayButton = "restart-1.png";
const char* const NextButton = "next-1.png";

} // namespace

ModalLayer4GameWin* ModalLayer4GameWin::create(const std::optional<std::string>& message) {
    return engine::makeAutoreleased<ModalLayer4GameWin>(message);
}

bool ModalLayer4GameWin::init(const std::optional<std::string>& message) {
    if (!ModalLayer::init()) {
        return false;
    }
    // Only a missing message brings the placeholder; an empty one is kept as it is.
    messageLabel = makeMessageLabel(message ? message->c_str() : "Game win !!!");
    return true;
}

// The frames the dialog shows before a finger touches it, all at once as the level is won.
void ModalLayer4GameWin::prepareAhead() {
    for (const char* frame : {Panel, Caption, Figure, ListButton, ReplayButton, NextButton}) {
        engine::CopiesAhead::ask(frame);
    }
    for (const std::string& frame : Cheering) {
        engine::CopiesAhead::ask(frame);
    }
}

// Null when the dialog has no parent or the parent is no GameScene, so callers test it.
GameScene* ModalLayer4GameWin::level() const {
    return dynamic_cast<GameScene*>(getParent());
}

void ModalLayer4GameWin::onCreateMenu() {
    // Pausing comes before the win sound starts; the other way round it would catch that sound
    // too.
    VoiceUtil::pauseAllEffect();
    VoiceUtil::playEffect("common_win.mp3", false);
    engine::Point m = middle();
    float height = engine::Director::get()->visibleSize().height;

    engine::Sprite* panel = engine::Sprite::fromFrame(Panel);
    panel->setPosition(m);
    everyactors->addChild(panel, 1);
    everyactors->setZOrder(1);

    engine::Point caption = m + engine::Point(100, 70);
    engine::Sprite* text = engine::Sprite::fromFrame(Caption);
    text->setPosition(caption);
    everyactors->addChild(text, 2);

    engine::Sprite* figure = engine::Sprite::fromFrame(Figure);
    figure->setPosition(-100, height / 2);
    everyactors->addChild(figure, 2);
    // Two actions run side by side: the slide ends after its one pass, overshooting a little
    // before it settles, while the cheering goes on for as long as the figure runs.
    figure->run(engine::EaseBackOut::create(engine::MoveTo::create(1, m + engine::Point(-170, 0))));
    figure->run(engine::Forever::create(Utils::createFramesAnimate(Cheering, 1, 0.08f, 1)));

    messageLabel->setPosition(caption + engine::Point(30, 20));
    addChild(messageLabel, 3);

    auto* list = engine::ImageItem::create(ListButton, "win-lose-list-2.png", [this](engine::Node* sender) {
        gotoLevelSelectSceneCallback(sender);
    });
    list->setPosition(m + engine::Point(-10, -70));
    // The level list's pictures start decoding when the button is pressed, ahead of the callback
    // that opens the list.
    list->setOnPress(SceneSheets::prefetchLevelSelection);
    auto* replay =
        engine::ImageItem::create(ReplayButton, "restart-2.png", [this](engine::Node*) { restart(); });
    replay->setPosition(m + engine::Point(120, -70));
    auto* next = engine::ImageItem::create(NextButton, "next-2.png", [this](engine::Node*) { toNext(); });
    next->setPosition(m + engine::Point(245, -70));
    menu->addChild(list);
    menu->addChild(replay);
    menu->addChild(next);
}

namespace {
// Effects are stopped before the click is played, or the click would be cut off with them. The
// flag cleared here is the one PanelLayer::skipCallback sets.
void leaveWonLevel() {
    GameConfig::shareConfig()->setIsPass(false);
    VoiceUtil::stopAllEffect();
    VoiceUtil::playEffect("common_click.mp3", false);
}
} // namespace

void ModalLayer4GameWin::gotoLevelSelectSceneCallback(engine::Node*) {
    leaveWonLevel();
    if (GameScene* scene = level()) {
        scene->gotoLevelSelectScene();
    }
}

void ModalLayer4GameWin::restart() {
    leaveWonLevel();
    if (GameScene* scene = level()) {
        scene->restart();
    }
}

void ModalLayer4GameWin::toNext() {
    leaveWonLevel();
    if (GameScene* scene = level()) {
        scene->gotoNextLevelScene();
    }
}
