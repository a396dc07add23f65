/*
 * Runs the game in a desktop window from start to shutdown. After opening SDL, the window and the
 * canvas, run() gives the director its services and renderer, then starts the game or the demo
 * scene. Each pass of the loop queues input on the director, draws and presents one frame, and
 * waits out the rest of the interval. The session uses the host and the director uses the canvas's
 * renderer, so teardown runs backwards: session, director, canvas, window, SDL.
 */
#include "desktop/DesktopGame.h"

#include "GameApplication.h"
#include "HostCalls.h"
#include "SceneSheets.h"
#include "common/DeviceKeys.h"
#include "common/GameSession.h"
#include "common/KeyboardTilt.h"
#include "common/SystemLocale.h"
#include "demo/DemoScene.h"
#include "desktop/DesktopHost.h"
#include "desktop/WindowCanvas.h"
#include "engine/app/Director.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/AudioFactory.h"
#include "engine/base/Log.h"
#include "engine/platform/MessageBox.h"
#include "engine/platform/Random48.h"
#include "engine/platform/SdlMessageBox.h"
#include "engine/platform/WallClock.h"
#include "engine/render/FrameCache.h"
#include "engine/render/TextureCache.h"

#include <SDL.h>
#include <algorithm>
#include <cstdio>

using engine::Director;

namespace {

// The most time one frame may advance the game by: after a stall of two seconds it moves on by
// 1/15 s, and the rest is dropped.
constexpr double LongestFrame = 1.0 / 15;

engine::Services desktopServices(const CommandLine& options) {
    engine::Services services;
    services.resources =
        engine::ResourcePaths(options.resourceDir.empty() ? WOBBLIX_RESOURCE_DIR : options.resourceDir);
    services.openData(options.dataDir);
    // Reads the resource root, so services.resources must be set before this.
    services.audio = engine::openAudio(true, services.resources.root());
    services.random = std::make_unique<engine::Random48>();
    services.random->setSeedOverride(options.seed);
    services.clock = std::make_unique<engine::WallClock>();
    services.messageBox = std::make_unique<engine::SdlMessageBox>();
    return services;
}

double secondsSince(Uint64 start) {
    // Subtracting the integer counters before converting keeps the full precision of a short
    // interval.
    return static_cast<double>(SDL_GetPerformanceCounter() - start) /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

// Vsync does not hold everywhere (a software renderer, a virtual display): keep to the frame interval, and
// never under it, since some levels move their actors by fixed steps a frame. The sleep stops short of the
// interval (it rounds to whole milliseconds and may oversleep); the rest is waited out on the clock.
void waitForNextFrame(Uint64 frameStart, double interval) {
    double left = interval - secondsSince(frameStart);
    // With 10.5 ms left it sleeps 9 ms and spins for the rest. At 2 ms or less it only spins, so
    // the value cast to unsigned is never negative.
    if (left > 0.002) {
        SDL_Delay(static_cast<Uint32>((left - 0.001) * 1000));
    }
    while (secondsSince(frameStart) < interval) {
    }
}

SDL_Window* openWindow() {
    int width = 1340;
    int height = 640;
    SDL_DisplayMode mode;
    if (SDL_GetDesktopDisplayMode(0, &mode) == 0 && mode.w > 0 && mode.h > 0) {
        // One factor for both sides keeps the window's shape, and the cap of 1 keeps it from
        // growing. A 1366x768 display gives min(1, 0.968, 1.08) = 0.968, so a window of 1297x619.
        // If the display size cannot be read, 1340x640 stands.
        float fit = std::min({1.0f, (mode.w * 0.95f) / width, (mode.h * 0.9f) / height});
        width = static_cast<int>(width * fit);
        height = static_cast<int>(height * fit);
    }
    return SDL_CreateWindow("Wobblix", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                            SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
}

// Told once the canvas has put the frame in the window. True once the last frame asked for is out.
bool tellPresented(int frame, int last) {
    std::printf("frame %d presented\n", frame);
    // Output to a pipe is buffered, so without the flush a waiting program would learn of the
    // frame late.
    std::fflush(stdout);
    return frame >= last;
}

} // namespace

// Returns 0 after a normal end and 1 when SDL, the window or the canvas fails; each early exit
// undoes just what was opened before it.
int DesktopGame::run() {
    // Decoding on workers while SDL opens the window and the audio device, and the settings are read.
    if (!options_.demo) {
        // The folder is chosen by the same rule as in desktopServices(); the two must agree for
        // the prefetched files to be the ones the game uses.
        SceneSheets::prefetchFirst(options_.resourceDir.empty() ? WOBBLIX_RESOURCE_DIR : options_.resourceDir,
                                   options_.level);
    }
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_AUDIO | SDL_INIT_EVENTS) != 0) {
        engine::Log::error(std::string("cannot start SDL: ") + SDL_GetError());
        return 1;
    }
    SDL_Window* window = openWindow();
    if (!window) {
        engine::Log::error(std::string("cannot open the window: ") + SDL_GetError());
        SDL_Quit();
        return 1;
    }
    auto canvas = WindowCanvas::open(window, options_.gpu);
    if (!canvas) {
        // The renderer has said why; there is nothing to draw with.
        engine::Log::error("cannot draw in the window, so the game cannot start");
        SDL_DestroyWindow(window);
        SDL_Quit();
        return 1;
    }
    Director* director = Director::get();
    director->setServices(desktopServices(options_));
    // The size comes from the canvas, not the window, because on a high-DPI display the two
    // differ.
    director->setSurfaceSize(canvas->pixelWidth(), canvas->pixelHeight());
    director->setRenderer(&canvas->renderer());

    // Declared outside the session's block so that it outlives the session, which holds it as the
    // host channel.
    DesktopHost host(options_.offerWall, options_.shareSucceeds);
    if (options_.moreVersions) {
        HostCalls::addMoreVersion(options_.moreVersions->c_str());
    }
    {
        // The block around the session makes its destructor purge the game's singletons before the
        // director shuts down.
        GameSession session(&host, options_.level);
        session.setLanguage(SystemLocale::fromEnvironment(), options_.language);
        if (options_.demo) {
            // The demo does not launch the application, but the session is still needed: the
            // window events below call its application.
            director->startWith(DemoScene::create());
        } else {
            session.launch();
        }
        // Taken after the launch, so that loading time does not count towards the first frame's
        // step.
        Uint64 last = SDL_GetPerformanceCounter();
        double accelerometerWait = 0;
        bool mouseDown = false;
        bool inBackground = false;
        int touchId = 1;
        int presented = 0;
        // Mouse positions come in window units and the director wants surface pixels: with a
        // 1340-wide window on a 2680-wide surface, x = 100 becomes 200 before the conversion to
        // design coordinates.
        auto toDesign = [&](int x, int y) {
            int windowWidth = 1;
            int windowHeight = 1;
            SDL_GetWindowSize(window, &windowWidth, &windowHeight);
            float sx = static_cast<float>(director->surfaceWidth()) / static_cast<float>(windowWidth);
            float sy = static_cast<float>(director->surfaceHeight()) / static_cast<float>(windowHeight);
            return director->pixelsToDesign(static_cast<float>(x) * sx, static_cast<float>(y) * sy);
        };
        while (!director->hasEnded()) {
            SDL_Event event;
            while (SDL_PollEvent(&event)) {
                switch (event.type) {
                case SDL_QUIT:
                    // The loop tests hasEnded() only at its top, so the current pass still runs to
                    // its end.
                    director->end();
                    break;
                case SDL_MOUSEBUTTONDOWN:
                    if (event.button.button == SDL_BUTTON_LEFT && !mouseDown) {
                        mouseDown = true;
                        director->queueTouchBegan(touchId, toDesign(event.button.x, event.button.y));
                    }
                    break;
                case SDL_MOUSEMOTION:
                    if (mouseDown) {
                        director->queueTouchMoved(touchId, toDesign(event.motion.x, event.motion.y));
                    }
                    break;
                case SDL_MOUSEBUTTONUP:
                    // A release counts only after a press that was queued, so each ended touch has
                    // a beginning.
                    if (event.button.button == SDL_BUTTON_LEFT && mouseDown) {
                        mouseDown = false;
                        // The ended touch keeps its id and the next press gets a new one.
                        director->queueTouchEnded(touchId++, toDesign(event.button.x, event.button.y));
                    }
                    break;
                case SDL_KEYDOWN:
                    DeviceKeys::queuePress(event.key);
                    break;
                case SDL_WINDOWEVENT:
                    if (event.window.event == SDL_WINDOWEVENT_MINIMIZED ||
                        event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                        // Minimising can bring both events; the flag makes them a single
                        // onBackground() call, and likewise for the return.
                        if (!inBackground) {
                            inBackground = true;
                            session.application().onBackground();
                        }
                    } else if (event.window.event == SDL_WINDOWEVENT_RESTORED ||
                               event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                        if (inBackground) {
                            inBackground = false;
                            session.application().onForeground();
                        }
                    } else if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                        // By now resized() has destroyed the renderer it replaced, so the director
                        // must get the new one before the next frame is drawn.
                        if (canvas->resized()) {
                            director->setRenderer(&canvas->renderer());
                        }
                        director->setSurfaceSize(canvas->pixelWidth(), canvas->pixelHeight());
                    }
                    break;
                default:
                    break;
                }
            }
            Uint64 current = SDL_GetPerformanceCounter();
            double dt =
                static_cast<double>(current - last) / static_cast<double>(SDL_GetPerformanceFrequency());
            last = current;
            dt = std::min(dt, LongestFrame);
            accelerometerWait -= dt;
            // The wait starts at 0, so the first pass takes a sample. It is then reset, not added
            // to, so a slow frame brings one sample and no backlog.
            if (accelerometerWait <= 0) {
                accelerometerWait = director->keys().accelerometerInterval();
                director->queueAcceleration(KeyboardTilt::sample(director->totalTime()));
            }
            director->drawFrame(static_cast<float>(dt));
            canvas->present();
            // The count is increased before it is compared, so with frames = 1 the run ends after
            // the first frame.
            if (options_.frames > 0 && tellPresented(++presented, options_.frames)) {
                director->end();
            }
            // Measured from the start of the pass, so time spent drawing is part of the interval.
            // While the director runs no frames, the loop keeps polling events at 60 passes a
            // second.
            waitForNextFrame(current, director->framesRunning() ? director->frameInterval() : 1.0 / 60);
        }
    }
    // The director goes before the canvas whose renderer it was given, and the renderer before its
    // window.
    director->shutdown(false);
    canvas.reset();
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
