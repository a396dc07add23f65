/*
 * Ties the game's global state to one object's lifetime: construction connects the host channel,
 * destruction disconnects it and purges the singletons.
 */
#include "common/GameSession.h"

#include "GameApplication.h"
#include "GameConfig.h"
#include "JniUtil.h"
#include "LevelControler.h"

GameSession::GameSession(HostChannel* host, int startLevel)
    : application_(std::make_unique<GameApplication>()) {
    JniUtil::setChannel(host);
    if (startLevel >= 0) {
        application_->setStartLevel(startLevel);
    }
}

GameSession::~GameSession() {
    // The application still exists here, since members are destroyed after this body has run.
    JniUtil::setChannel(nullptr);
    GameConfig::purge();
    LevelControler::purge();
}

void GameSession::setLanguage(const std::string& systemLocale, std::optional<engine::Language::Code> forced) {
    application_->setLanguageWish(systemLocale, forced);
}

bool GameSession::launch() {
    return application_->run();
}
