#pragma once

#include "common/FramePacer.h"
#include "engine/input/Touch.h"

#include <memory>

class GameSession;
class WebHost;
struct SDL_Window;
union SDL_Event;
namespace engine {
class SdlRenderer;
}

// The game in a browser tab. The browser drives the frames; everything a frame needs lives in this object on
// the heap, since main returns before the first one. A touch is the finger (one at a time, as on the phone),
// the mouse too on a computer; a hidden page is the background; the device's motion is the accelerometer,
// and the arrow keys and S stand in for it where there is none.
class WebGame {
public:
    WebGame();
    ~WebGame();
    WebGame(const WebGame&) = delete;
    WebGame& operator=(const WebGame&) = delete;

    bool start();

    void onVisibility(bool hidden);
    void onMotion(double x, double y, double z);

private:
    static void frame(void* game);
    void runFrame();
    void handle(const SDL_Event& event);
    void pointerDown(float x, float y);
    void pointerMoved(float x, float y);
    void pointerUp(float x, float y);
    void updateSurfaceSize();
    void feedAccelerometer(double dt);
    void persistWhenChanged();

    SDL_Window* window_ = nullptr;
    std::unique_ptr<engine::SdlRenderer> renderer_;
    std::unique_ptr<WebHost> host_;
    std::unique_ptr<GameSession> session_;
    FramePacer pacer_;
    bool pointerIsDown_ = false;
    long pointerFinger_ = -1;
    int touchId_ = 1;
    bool hidden_ = false;
    double accelerometerWait_ = 0;
    engine::Acceleration motion_{0, 0, -1, 0};
    double motionSeenAt_ = -100;
    bool storeChanged_ = false;
};
