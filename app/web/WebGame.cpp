/*
 * Runs the game in a browser tab on SDL and Emscripten callbacks. start() builds the window,
 * renderer, services and session, and only then registers the callbacks, with this object as their
 * argument. A frame drains SDL's events into the game's queues, adds an accelerometer sample when
 * one is due, draws, and writes changed settings through. Visibility and motion events arrive by
 * their own callbacks and leave their state in members that the next frame reads.
 */
#include "web/WebGame.h"

#include "GameApplication.h"
#include "GameConfig.h"
#include "GameEvents.h"
#include "HostCalls.h"
#include "LevelControler.h"
#include "common/DeviceKeys.h"
#include "common/GameSession.h"
#include "common/KeyboardTilt.h"
#include "engine/app/Director.h"
#include "engine/audio/AudioFactory.h"
#include "engine/base/Log.h"
#include "engine/platform/Random48.h"
#include "engine/platform/SettingsStore.h"
#include "engine/platform/WallClock.h"
#include "engine/platform/WritableDir.h"
#include "engine/render/SdlRenderer.h"
#include "engine/scene/Scene.h"
#include "web/PageBridge.h"
#include "web/WebHost.h"
#include "web/WebMessageBox.h"

#include <SDL.h>
#include <cmath>
#include <emscripten.h>
#include <emscripten/html5.h>
#include <numbers>

using engine::Director;

namespace {

// Where the page mounts the browser's storage and unpacks the game's files.
constexpr const char* DataDir = "/data";
constexpr const char* ResourceDir = "/resources";
constexpr double LongestFrame = 1.0 / 15;
// Metres per second squared in one g; onMotion divides by it.
constexpr double Gravity = 9.80665;
// After this long without a motion event the device has none worth reading, and the keys tilt instead.
constexpr double MotionTimeout = 1.0;

engine::Services webServices() {
    engine::Services services;
    services.resources = engine::ResourcePaths(ResourceDir);
    services.openData(DataDir);
    // Needs the resource paths set above, since it takes their root.
    services.audio = engine::openAudio(true, services.resources.root());
    services.random = std::make_unique<engine::Random48>();
    services.clock = std::make_unique<engine::WallClock>();
    services.messageBox = std::make_unique<WebMessageBox>();
    return services;
}

EM_BOOL visibilityChanged(int, const EmscriptenVisibilityChangeEvent* event, void* game) {
    static_cast<WebGame*>(game)->onVisibility(event->hidden);
    // EM_FALSE tells Emscripten that the event was not consumed.
    return EM_FALSE;
}

EM_BOOL deviceMoved(int, const EmscriptenDeviceMotionEvent* event, void* game) {
    static_cast<WebGame*>(game)->onMotion(event->accelerationIncludingGravityX,
                                          event->accelerationIncludingGravityY,
                                          event->accelerationIncludingGravityZ);
    return EM_FALSE;
}

} // namespace

WebGame::WebGame() : pacer_(1.0 / 60, LongestFrame) {}

// Defined here because the header only forward-declares the types its unique_ptr members hold, and
// deleting them needs the full definitions.
WebGame::~WebGame() = default;

// When SDL, the window or the renderer fails, this returns false before a callback is registered,
// so no frame runs on a half-built game.
bool WebGame::start() {
    // Touches are read as fingers; the mouse events a browser makes of them would be a second finger.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_AUDIO | SDL_INIT_EVENTS) != 0) {
        engine::Log::error(std::string("cannot start SDL: ") + SDL_GetError());
        return false;
    }
    window_ = SDL_CreateWindow("Wobblix", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 1340, 640,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    // A failed window leaves the renderer null too, so the one check below covers both.
    renderer_ = window_ ? engine::SdlRenderer::createForWindow(window_) : nullptr;
    if (!renderer_) {
        engine::Log::error("cannot draw in the page, so the game cannot start");
        return false;
    }
    Director* director = Director::get();
    director->setServices(webServices());
    updateSurfaceSize();
    director->setRenderer(renderer_.get());
    host_ = std::make_unique<WebHost>(DataDir);
    std::string otherGames = PageBridge::otherGames();
    if (!otherGames.empty()) {
        HostCalls::addMoreVersion(otherGames.c_str());
    }
    // A scene with children is reported by the class name of its first child, an empty one by its
    // own.
    director->setSceneObserver([](engine::Scene* scene) {
        const auto& children = scene->getChildren();
        PageBridge::sceneShown(children.empty() ? scene->className() : children.front()->className());
    });
    // Every committed change goes through to the browser's storage at the end of its frame.
    director->settings().setWriteObserver(
        [this](const std::string&, const std::string&) { storeChanged_ = true; });
    GameEvents::setListener(
        {[](const std::string& kind, const std::string& text) { PageBridge::dialogShown(kind, text); },
         {},
         {},
         {}});
    session_ = std::make_unique<GameSession>(host_.get(), PageBridge::startLevel());
    session_->setLanguage(PageBridge::locale(), std::nullopt);
    session_->launch();
    emscripten_set_visibilitychange_callback(this, EM_FALSE, visibilityChanged);
    emscripten_set_devicemotion_callback(this, EM_FALSE, deviceMoved);
    // A rate of 0 lets the browser's animation frames set the pace. EM_FALSE makes the call return
    // instead of simulating an endless loop, so start() can still answer true.
    emscripten_set_main_loop_arg(frame, this, 0, EM_FALSE);
    return true;
}

void WebGame::frame(void* game) {
    static_cast<WebGame*>(game)->runFrame();
}

// Events are drained and the pacer is ticked even when nothing is drawn, so input does not pile up
// in SDL's queue while the page is hidden. emscripten_get_now counts milliseconds, hence the
// division.
void WebGame::runFrame() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        handle(event);
    }
    double dt = pacer_.tick(emscripten_get_now() / 1000.0);
    if (dt <= 0 || hidden_) {
        return;
    }
    feedAccelerometer(dt);
    Director::get()->drawFrame(static_cast<float>(dt));
    persistWhenChanged();
}

void WebGame::handle(const SDL_Event& event) {
    Director* director = Director::get();
    switch (event.type) {
    case SDL_FINGERDOWN:
        // One pointer at a time: while one is down, another finger's press is ignored, and its
        // moves and lift fail the ID comparison below.
        if (!pointerIsDown_) {
            pointerFinger_ = static_cast<long>(event.tfinger.fingerId);
            pointerDown(event.tfinger.x, event.tfinger.y);
        }
        break;
    case SDL_FINGERMOTION:
        if (pointerIsDown_ && static_cast<long>(event.tfinger.fingerId) == pointerFinger_) {
            pointerMoved(event.tfinger.x, event.tfinger.y);
        }
        break;
    case SDL_FINGERUP:
        if (pointerIsDown_ && static_cast<long>(event.tfinger.fingerId) == pointerFinger_) {
            pointerUp(event.tfinger.x, event.tfinger.y);
        }
        break;
    case SDL_MOUSEBUTTONDOWN:
        if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT &&
            !pointerIsDown_) {
            // -1 marks the mouse as the pointer's holder; its moves and release count only while
            // that mark stands.
            pointerFinger_ = -1;
            int w = 1, h = 1;
            SDL_GetWindowSize(window_, &w, &h);
            // Mouse positions are in window units, while fingers already come as fractions.
            // Dividing brings both to one scale: x = 335 in a window 1340 wide gives 0.25.
            pointerDown(static_cast<float>(event.button.x) / w, static_cast<float>(event.button.y) / h);
        }
        break;
    case SDL_MOUSEMOTION:
        if (event.motion.which != SDL_TOUCH_MOUSEID && pointerIsDown_ && pointerFinger_ == -1) {
            int w = 1, h = 1;
            SDL_GetWindowSize(window_, &w, &h);
            pointerMoved(static_cast<float>(event.motion.x) / w, static_cast<float>(event.motion.y) / h);
        }
        break;
    case SDL_MOUSEBUTTONUP:
        if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT &&
            pointerIsDown_ && pointerFinger_ == -1) {
            int w = 1, h = 1;
            SDL_GetWindowSize(window_, &w, &h);
            pointerUp(static_cast<float>(event.button.x) / w, static_cast<float>(event.button.y) / h);
        }
        break;
    case SDL_KEYDOWN:
        DeviceKeys::queuePress(event.key);
        break;
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
            event.window.event == SDL_WINDOWEVENT_RESIZED) {
            updateSurfaceSize();
        }
        break;
    default:
        break;
    }
}

// Positions arrive as fractions of the canvas, which the surface fills.
void WebGame::pointerDown(float x, float y) {
    Director* director = Director::get();
    pointerIsDown_ = true;
    // The fraction is scaled to surface pixels first and then to design coordinates: 0.25 on a
    // surface 2680 pixels wide is pixel 670.
    director->queueTouchBegan(
        touchId_, director->pixelsToDesign(x * director->surfaceWidth(), y * director->surfaceHeight()));
}

void WebGame::pointerMoved(float x, float y) {
    Director* director = Director::get();
    director->queueTouchMoved(
        touchId_, director->pixelsToDesign(x * director->surfaceWidth(), y * director->surfaceHeight()));
}

void WebGame::pointerUp(float x, float y) {
    Director* director = Director::get();
    pointerIsDown_ = false;
    // The touch ends under its current ID, and the increment comes after: the first touch is 1
    // from press to lift, the next one 2.
    director->queueTouchEnded(
        touchId_++, director->pixelsToDesign(x * director->surfaceWidth(), y * director->surfaceHeight()));
}

// Reads the renderer's output in pixels, which on a high-DPI screen can exceed the window's size,
// so renderer_ must exist first. A zero width or height is ignored and the last good size stays.
void WebGame::updateSurfaceSize() {
    int width = 0;
    int height = 0;
    SDL_GetRendererOutputSize(renderer_->sdlRenderer(), &width, &height);
    if (width > 0 && height > 0) {
        Director::get()->setSurfaceSize(width, height);
    }
}

void WebGame::onVisibility(bool hidden) {
    // A repeated state is dropped, so the application hears of background and foreground strictly
    // in turn.
    if (hidden == hidden_ || !session_) {
        return;
    }
    hidden_ = hidden;
    if (hidden) {
        // The application goes to the background before the write to storage, so anything it saves
        // on the way is included. No drawn frame follows while hidden to do this later.
        session_->application().onBackground();
        PageBridge::persist();
    } else {
        session_->application().onForeground();
    }
}

// Browsers give m/s² in the device's upright frame, with gravity read as up; the game wants g in the frame of
// the screen as it is turned, with gravity down, as the phone's engine gives it.
void WebGame::onMotion(double x, double y, double z) {
    // A rejected reading leaves motionSeenAt_ alone, so a device that sends nothing else falls
    // back to the keys after the timeout.
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z)) {
        return;
    }
    double angle = PageBridge::screenAngle() * std::numbers::pi / 180;
    double gx = -x / Gravity;
    double gy = -y / Gravity;
    // Turns the vector by the screen's angle. At 90 degrees a reading of (9.80665, 0, 0) gives gx
    // = -1 and gy = 0, so x comes out as about 0 and y as 1.
    motion_.x = gx * std::cos(angle) + gy * std::sin(angle);
    motion_.y = -gx * std::sin(angle) + gy * std::cos(angle);
    motion_.z = -z / Gravity;
    // Stamped with the Director's clock, the same one feedAccelerometer compares against.
    motionSeenAt_ = Director::get()->totalTime();
}

void WebGame::feedAccelerometer(double dt) {
    Director* director = Director::get();
    // Counts down to the next sample and restarts from the full interval, without carrying the
    // overshoot. With an interval of 0.1 and frames of 0.04, the wait runs 0.06, 0.02, -0.02, so
    // every third frame sends one.
    accelerometerWait_ -= dt;
    if (accelerometerWait_ > 0) {
        return;
    }
    accelerometerWait_ = director->keys().accelerometerInterval();
    double now = director->totalTime();
    // A reading seen at 12.0 is reused until just before 13.0; from then on the keys answer. The
    // initial -100 makes the keys answer from the start until a first reading arrives.
    if (now - motionSeenAt_ < MotionTimeout) {
        engine::Acceleration sample = motion_;
        // The reused reading gets the present time, so samples repeated between two motion events
        // still advance.
        sample.timestamp = now;
        director->queueAcceleration(sample);
    } else {
        director->queueAcceleration(KeyboardTilt::sample(now));
    }
}

void WebGame::persistWhenChanged() {
    // One write covers all the changes since the last drawn frame. Frames that return early leave
    // the flag raised for the next one drawn.
    if (storeChanged_) {
        storeChanged_ = false;
        PageBridge::persist();
    }
}

// What the player's progress is, as the level selection and the coin label show it.
extern "C" EMSCRIPTEN_KEEPALIVE int wobblix_coins() {
    return GameConfig::shareConfig()->getScore();
}

// Exported under its plain C name for JavaScript to call, and kept by the linker even if no C++
// code uses it.
extern "C" EMSCRIPTEN_KEEPALIVE int wobblix_last_level() {
    return LevelControler::shareControler()->getLastLevelTag();
}
