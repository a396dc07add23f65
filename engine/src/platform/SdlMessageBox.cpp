/*
 * Shows a parentless SDL information box, and logs the title and text when SDL fails so the
 * message is not lost.
 */
#include "engine/platform/SdlMessageBox.h"

#include "engine/base/Log.h"

#include <SDL.h>

namespace engine {

void SdlMessageBox::show(const std::string& title, const std::string& text) {
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, title.c_str(), text.c_str(), nullptr) != 0) {
        Log::warning("Message box could not be shown (" + std::string(SDL_GetError()) + "): " + title + ": " +
                     text);
    }
}

} // namespace engine
