/*
 * Translates fresh presses of three keys into the director's queued back and menu keys; other keys
 * do nothing here.
 */
#include "common/DeviceKeys.h"

#include "engine/app/Director.h"

void DeviceKeys::queuePress(const SDL_KeyboardEvent& key) {
    if (key.repeat) {
        return;
    }
    engine::Director* director = engine::Director::get();
    if (key.keysym.sym == SDLK_ESCAPE || key.keysym.sym == SDLK_BACKSPACE) {
        director->queueBackKey();
    } else if (key.keysym.sym == SDLK_F1) {
        director->queueMenuKey();
    }
}
