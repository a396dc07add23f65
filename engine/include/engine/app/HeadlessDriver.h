#pragma once

#include "engine/base/Geometry.h"

#include <ctime>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace engine {

class Application;
class RecordedMessageBox;
class SdlRenderer;
class SilentAudio;
struct Services;
class SettingsStore;
class TemporaryDir;

// Runs the engine without a window: quiet services, frames of exactly 1/60 s on a virtual clock,
// input injected in design points. Tests and the headless runner drive the game through it.
class HeadlessDriver {
public:
    static constexpr float FrameTime = 1.0f / 60.0f;

    struct Options {
        std::string dataDir;     // writable directory, made when missing; a fresh temporary one when empty
        std::string resourceDir; // built resources; the build's folder when empty
        int surfaceWidth = 1340;
        int surfaceHeight = 640;
        std::optional<long> seed;
        std::optional<std::tm> clock;
        bool draw = false; // draw every frame on an off-screen software renderer
        // Told the real time each frame took, in seconds, once it is over.
        std::function<void(double)> frameTimed;
        // Screenshots the game saves are written on a worker, as in a window; otherwise within the frame
        // that asks, so that a run's events come in the same order every time.
        bool savesOffFrame = false;
    };

    HeadlessDriver();
    explicit HeadlessDriver(Options options);
    ~HeadlessDriver();
    HeadlessDriver(const HeadlessDriver&) = delete;
    HeadlessDriver& operator=(const HeadlessDriver&) = delete;

    void frames(int count);
    // Whole frames covering the time (rounded to the nearest frame).
    void wait(double seconds);
    void tap(Point p);
    void press(Point p);
    void move(Point p);
    void release(Point p);
    void cancel(Point p);
    void swipe(Point from, Point to, double seconds);
    void backKey();
    void menuKey();
    void accelerate(double x, double y, double z);

    double time() const { return time_; }
    const std::string& dataDir() const { return dataDir_; }
    SilentAudio* silentAudio() const;
    RecordedMessageBox& messageBox() const;
    SettingsStore& settings() const;
    // The off-screen renderer, made on first use.
    SdlRenderer& renderer();
    bool screenshot(const std::string& path);
    // The surface takes a new size in pixels, as a window does when the player resizes it.
    void resize(int widthPixels, int heightPixels);

private:
    void step();
    void openData(Services& services);

    Options options_;
    std::string dataDir_;
    std::unique_ptr<TemporaryDir> scratchDir_;
    double time_ = 0;
    std::unique_ptr<SdlRenderer> renderer_;
    int touchId_ = 1;
};

} // namespace engine
