/*
 * Gets the game's frames into the window and keeps that working when the window changes size. In
 * software mode the renderer draws off-screen and present() copies the pixels to the window's
 * surface; otherwise the renderer works on the window directly. SDL owns that surface and replaces
 * it on a resize, so resized() must run before the next present().
 */
#include "desktop/WindowCanvas.h"

#include "engine/base/Log.h"

#include <SDL.h>

std::unique_ptr<WindowCanvas> WindowCanvas::open(SDL_Window* window, bool gpu) {
    std::unique_ptr<WindowCanvas> canvas(new WindowCanvas(window, gpu));
    if (gpu) {
        canvas->renderer_ = engine::SdlRenderer::createForWindow(window);
    } else if (!canvas->openSoftware()) {
        engine::Log::warning(std::string("cannot draw into the window's surface (") + SDL_GetError() +
                             "); drawing with SDL's renderer");
        // From here on present() and resized() must treat this canvas as if gpu had been asked
        // for.
        canvas->gpu_ = true;
        canvas->renderer_ = engine::SdlRenderer::createForWindow(window);
    }
    // A canvas without a renderer is not handed out, which lets the other methods use renderer_
    // unchecked.
    return canvas->renderer_ ? std::move(canvas) : nullptr;
}

// SDL would otherwise make the window's surface through a GL texture, loading the GL driver after all.
bool WindowCanvas::openSoftware() {
    // The hint has to be set before the surface is requested, as that is when SDL reads it.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    surface_ = SDL_GetWindowSurface(window_);
    if (!surface_) {
        return false;
    }
    renderer_ = engine::SdlRenderer::createOffscreen(surface_->w, surface_->h);
    return renderer_ != nullptr;
}

int WindowCanvas::pixelWidth() const {
    int width = 0;
    int height = 0;
    SDL_GetRendererOutputSize(renderer_->sdlRenderer(), &width, &height);
    return width;
}

int WindowCanvas::pixelHeight() const {
    int width = 0;
    int height = 0;
    SDL_GetRendererOutputSize(renderer_->sdlRenderer(), &width, &height);
    return height;
}

void WindowCanvas::present() {
    if (gpu_ || !surface_) {
        return; // the renderer presented it
    }
    // Asking for the surface's own format and pitch lets SDL convert the pixels and respect row
    // padding. If reading fails, the window keeps its last picture.
    if (SDL_RenderReadPixels(renderer_->sdlRenderer(), nullptr, surface_->format->format, surface_->pixels,
                             surface_->pitch) == 0) {
        SDL_UpdateWindowSurface(window_);
    }
}

bool WindowCanvas::resized() {
    if (gpu_) {
        return false; // the renderer follows the window
    }
    // Kept until the new renderer exists, so that a failure can restore it; on success it is
    // destroyed on return.
    std::unique_ptr<engine::SdlRenderer> previous = std::move(renderer_);
    if (openSoftware()) {
        return true;
    }
    engine::Log::warning(std::string("the window's new surface cannot be drawn in (") + SDL_GetError() +
                         "); keeping the old one");
    renderer_ = std::move(previous);
    // The old surface is no longer valid after a resize; null makes present() return before
    // writing to it.
    surface_ = nullptr;
    return false;
}
