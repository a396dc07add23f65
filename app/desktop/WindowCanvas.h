#pragma once

#include "engine/render/SdlRenderer.h"

#include <memory>

struct SDL_Window;
struct SDL_Surface;

// What the game draws in the window. By default the engine's own software renderer, the one the headless
// runner draws with, into a picture of the window's size that each frame is copied into the window's
// surface: no GL driver is loaded (on a machine without a GPU, loading the software GL took longer than all
// the rest of the launch) and the window shows exactly what a headless screenshot does. With `gpu`, SDL's
// accelerated renderer draws in the window itself.
class WindowCanvas {
public:
    // Null (with the reason logged) when the window can be drawn in neither way.
    static std::unique_ptr<WindowCanvas> open(SDL_Window* window, bool gpu);
    engine::SdlRenderer& renderer() { return *renderer_; }
    int pixelWidth() const;
    int pixelHeight() const;
    // After a frame is drawn: puts it in the window.
    void present();
    // The window changed size: true when the renderer is a new one, to be handed to the director.
    bool resized();

private:
    WindowCanvas(SDL_Window* window, bool gpu) : window_(window), gpu_(gpu) {}
    bool openSoftware();

    SDL_Window* window_;
    bool gpu_;
    SDL_Surface* surface_ = nullptr;
    std::unique_ptr<engine::SdlRenderer> renderer_;
};
