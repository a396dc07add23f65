/*
 * Passes each call from the host on to the part of the game that handles it, after logging the
 * call's name.
 */
#include "HostCalls.h"

#include "DMScoreManager.h"
#include "GameConfig.h"
#include "SolutionReplay.h"
#include "engine/base/Log.h"

void HostCalls::domoUpdateScore(int points) {
    engine::Log::info("domoUpdateScore");
    DMScoreManager::shareDMScoreManager()->updata(points);
}

void HostCalls::shareSuccess(int) {
    engine::Log::info("shareSuccess");
    // Adds a fixed 2, whatever number the host sends along.
    GameConfig::shareConfig()->addScore(2);
}

void HostCalls::addMoreVersion(const char* text) {
    engine::Log::info("addMoreVersion");
    GameConfig::shareConfig()->setMoreVersion(text);
}

void HostCalls::setIsHidden(int value) {
    engine::Log::info("setIsHidden");
    // Any value but 0, negative ones included, counts as true.
    GameConfig::shareConfig()->setIsHidden(value != 0);
}

void HostCalls::setIsMute4Effect(int value) {
    engine::Log::info("setIsMute4Effect");
    GameConfig::shareConfig()->setIsMute4Effect(value != 0);
}

void HostCalls::playWalkthrough(int levelTag) {
    engine::Log::info("playWalkthrough");
    SolutionReplay::start(levelTag);
}
