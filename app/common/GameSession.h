#pragma once

#include <memory>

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

    bool launch();
    GameApplication& application() { return *application_; }

private:
    std::unique_ptr<GameApplication> application_;
};
