#pragma once

#include "engine/base/Language.h"

#include <memory>
#include <optional>
#include <string>

class GameApplication;
class HostChannel;

// One launch of the game on services already given to the director: the application object, the host
// channel, and the singletons. Ending a session forgets the game's state as the end of the process would.
class GameSession {
public:
    // startLevel < 0 starts on the start screen.
    GameSession(HostChannel* host, int startLevel);
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    // Before launch: the host's locale (empty: none, read as Chinese) and a language asked for outright.
    void setLanguage(const std::string& systemLocale, std::optional<engine::Language::Code> forced);
    bool launch();
    GameApplication& application() { return *application_; }

private:
    std::unique_ptr<GameApplication> application_;
};
