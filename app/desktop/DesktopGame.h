#pragma once

#include "common/CommandLine.h"

// The game in a resizable window: the mouse is the finger, Escape or Backspace the back key, F1 the menu
// key, the arrow keys tilt the phone and S shakes it; minimising or leaving the window sends the game to
// the background.
class DesktopGame {
public:
    explicit DesktopGame(CommandLine options) : options_(std::move(options)) {}
    int run();

private:
    CommandLine options_;
};
