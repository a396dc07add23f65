/*
 * Checks the configuration on every update for a pending score change and turns it into a gold
 * number that flies and shrinks from the bottom-right corner to a fixed spot. The pending change
 * works as a one-slot mailbox: update empties it once the label is launched. When the flight and a
 * short rest are over, the callback removes the label and has the level's panel refresh its score.
 */
#include "SurfaceLayer.h"

#include "GameConfig.h"
#include "GameEvents.h"
#include "GameScene.h"
#include "PanelLayer.h"
#include "engine/actions/CallWithNode.h"
#include "engine/actions/Delay.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Together.h"
#include "engine/app/Director.h"
#include "engine/base/Log.h"

SurfaceLayer* SurfaceLayer::create() {
    return engine::makeAutoreleased<SurfaceLayer>();
}

bool SurfaceLayer::init() {
    if (!engine::Layer::init()) {
        return false;
    }
    startUpdate();
    return true;
}

void SurfaceLayer::update(float) {
    GameConfig* config = GameConfig::shareConfig();
    int change = config->getScoreChange();
    if (change == 0) {
        return;
    }
    // %d brings its own minus sign, so just gains need a prefix: 20 becomes "+20" and -20 stays
    // "-20".
    std::string text = engine::Log::format("%s%d", change > 0 ? "+" : "", change);
    engine::Label* label = engine::Label::create(text, "fzktjt.ttf", 50);
    label->setColor({251, 200, 21});
    label->setPosition(engine::Director::get()->visibleSize().width, 0);
    label->setScale(8);
    addChild(label, 1000);
    label->run(engine::Sequence::create(
        {engine::Together::create(
             {engine::MoveTo::create(0.9f, {130, 590}), engine::ScaleTo::create(0.9f, 1)}),
         engine::Delay::create(0.4f),
         engine::CallWithNode::create([this](engine::Node* node) { addScoreActionEnd(node); })}));
    // Without this zero the next update would launch another label for the same change.
    config->setScoreChange(0);
    GameEvents::coinsAnimated(change);
}

void SurfaceLayer::addScoreActionEnd(engine::Node* label) {
    removeChild(label, true);
    // The all-levels-passed screen is a level without a panel.
    auto* level = dynamic_cast<GameScene*>(getParent());
    if (level && level->getPanelLayer()) {
        level->getPanelLayer()->refreshScore();
    }
}
