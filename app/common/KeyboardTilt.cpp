#include "common/KeyboardTilt.h"

#include <SDL.h>

engine::Acceleration KeyboardTilt::sample(double time) {
    const Uint8* keys = SDL_GetKeyboardState(nullptr);
    engine::Acceleration sample{0, 0, -1, time};
    if (keys[SDL_SCANCODE_S]) {
        // Sharp swings to and fro along the phone's x axis alone, as a real shake reads.
        double swing = (static_cast<long>(time * 30) % 2 == 0) ? 1.5 : -1.5;
        return {swing, 0, 0, time};
    }
    sample.x = (keys[SDL_SCANCODE_RIGHT] ? 0.5 : 0) - (keys[SDL_SCANCODE_LEFT] ? 0.5 : 0);
    sample.y = (keys[SDL_SCANCODE_UP] ? 0.5 : 0) - (keys[SDL_SCANCODE_DOWN] ? 0.5 : 0);
    return sample;
}
