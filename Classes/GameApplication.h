#pragma once

#include "engine/app/Application.h"

// The game's application: start-up, and what happens when the host goes to the background and back.
class GameApplication : public engine::Application {
public:
    ~GameApplication() override;
    bool onLaunch() override;
    void onBackground() override;
    void onForeground() override;
    // The start screen, or the scene of one level when a developer asked for it.
    void setStartLevel(int tag) {
        startLevel_ = tag;
        hasStartLevel_ = true;
    }

private:
    int startLevel_ = 0;
    bool hasStartLevel_ = false;
};
