/*
 * Finds the level among the current scene's direct children, checks that it is the one asked for,
 * and joins its hints into one message box text.
 */
#include "common/Walkthrough.h"

#include "GameScene.h"
#include "Texts.h"
#include "engine/app/Director.h"
#include "engine/base/Log.h"
#include "engine/platform/MessageBox.h"
#include "engine/scene/Scene.h"

namespace {
constexpr const char* WalkthroughTitle = "攻略";

GameScene* runningLevel() {
    engine::Scene* scene = engine::Director::get()->currentScene();
    if (!scene) {
        return nullptr;
    }
    for (engine::Node* child : scene->getChildren()) {
        if (auto* level = dynamic_cast<GameScene*>(child)) {
            return level;
        }
    }
    return nullptr;
}
} // namespace

void Walkthrough::show(const std::string& levelTag) {
    GameScene* level = runningLevel();
    // Tags are compared as text: "7" matches level 7, "07" does not, and a malformed tag needs no
    // number parsing.
    if (!level || std::to_string(level->getLevelTag()) != levelTag) {
        engine::Log::warning("no running level " + levelTag + " to show the walkthrough of");
        return;
    }
    std::string text;
    for (const std::string& hint : level->getWalkthrough()) {
        // The blank line goes in only once there is text before it, so the box does not open with
        // one.
        text += (text.empty() ? "" : "\n\n") + Texts::shown(hint);
    }
    engine::Director::get()->messageBox().show(Texts::shown(WalkthroughTitle), text);
}
