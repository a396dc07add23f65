#pragma once

#include <SDL.h>

// The computer's keys that stand for the phone's own: Escape or Backspace is the back key, F1 the menu key.
class DeviceKeys {
public:
    // Queues the phone key a key press stands for; a held key's repeats are not presses.
    static void queuePress(const SDL_KeyboardEvent& key);
};
