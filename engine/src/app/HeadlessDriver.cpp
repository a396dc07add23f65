/*
 * Runs the game without a window, one fixed-length frame per step, for tests and measurements. The
 * constructor fills the shared Director with silent audio, recorded message boxes and a data
 * folder, and the destructor shuts it down, so drivers must not overlap. Each gesture queues its
 * event and then steps, so the event is normally handled by the time the call returns. time_
 * counts the stepped seconds and drives the pinned clock.
 */
#include "engine/app/HeadlessDriver.h"

#include "engine/app/Director.h"
#include "engine/audio/SilentAudio.h"
#include "engine/base/Log.h"
#include "engine/platform/Random48.h"
#include "engine/platform/RecordedMessageBox.h"
#include "engine/platform/SettingsStore.h"
#include "engine/platform/TemporaryDir.h"
#include "engine/platform/WallClock.h"
#include "engine/platform/WritableDir.h"
#include "engine/render/FrameCache.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/TextureCache.h"

#include <chrono>
#include <cmath>

namespace engine {

HeadlessDriver::HeadlessDriver() : HeadlessDriver(Options{}) {}

HeadlessDriver::HeadlessDriver(Options options) : options_(std::move(options)) {
    Director* director = Director::get();
    director->reset();
    std::string resources =
        options_.resourceDir.empty() ? WOBBLIX_DEFAULT_RESOURCE_DIR : options_.resourceDir;

    Services services;
    services.resources = ResourcePaths(resources);
    services.audio = std::make_unique<SilentAudio>(resources);
    openData(services);
    services.random = std::make_unique<Random48>();
    services.random->setSeedOverride(options_.seed);
    services.clock = std::make_unique<WallClock>();
    if (options_.clock) {
        // The clock's callback reads this driver, so the clock must go first; the destructor's
        // shutdown sees to that.
        services.clock->pin(*options_.clock, [this] { return time_; });
    }
    services.messageBox = std::make_unique<RecordedMessageBox>();
    director->setServices(std::move(services));
    director->setSurfaceSize(options_.surfaceWidth, options_.surfaceHeight);
    // Without a renderer the frames still run in full, only drawScene returns early.
    if (options_.draw) {
        director->setRenderer(&renderer());
    }
    // A static setting: it holds for the whole process, not just for this driver.
    RenderTexture::setSavesInPlace(!options_.savesOffFrame);
}

// A fresh temporary folder unless the caller named one; removed again with the driver.
void HeadlessDriver::openData(Services& services) {
    dataDir_ = options_.dataDir;
    if (dataDir_.empty()) {
        std::string why;
        scratchDir_ = TemporaryDir::make("wobblix-", why);
        if (scratchDir_) {
            dataDir_ = scratchDir_->path();
        } else {
            Log::error("no temporary data folder (" + why + "); settings stay in memory");
        }
    }
    if (dataDir_.empty()) {
        // Never the per-user store: a test must not read or change a player's progress.
        services.settings = std::make_unique<SettingsStore>();
        services.writableDir = std::make_unique<WritableDir>();
    } else {
        services.openData(dataDir_);
    }
}

// The order matters: shutdown runs the exit handlers and drops textures and services, then the
// renderer can go, and the folder goes once the settings kept in it are no longer in use.
HeadlessDriver::~HeadlessDriver() {
    Director::get()->shutdown(true);
    renderer_.reset();
    scratchDir_.reset();
}

void HeadlessDriver::step() {
    if (!options_.frameTimed) {
        Director::get()->drawFrame(FrameTime);
        // Advanced after the frame, so code in the frame reads the time at which it began.
        time_ += FrameTime;
        return;
    }
    auto start = std::chrono::steady_clock::now();
    Director::get()->drawFrame(FrameTime);
    std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    time_ += FrameTime;
    options_.frameTimed(took.count());
}

void HeadlessDriver::frames(int count) {
    for (int i = 0; i < count; ++i) {
        step();
    }
}

void HeadlessDriver::wait(double seconds) {
    // Written this way round so that not-a-number is turned away too.
    if (!(seconds > 0)) {
        return;
    }
    // Rounds to the nearest frame: with a FrameTime of 1/60, 0.5 s is 30 frames and 0.005 s is
    // none.
    frames(static_cast<int>(std::lround(seconds / FrameTime)));
}

void HeadlessDriver::press(Point p) {
    Director::get()->queueTouchBegan(touchId_, p);
    step();
}

void HeadlessDriver::move(Point p) {
    Director::get()->queueTouchMoved(touchId_, p);
    step();
}

void HeadlessDriver::release(Point p) {
    Director::get()->queueTouchEnded(touchId_, p);
    step();
    // A press and its moves share one id; the next press counts as a new touch.
    ++touchId_;
}

void HeadlessDriver::cancel(Point p) {
    Director::get()->queueTouchCancelled(touchId_, p);
    step();
    ++touchId_;
}

void HeadlessDriver::tap(Point p) {
    press(p);
    release(p);
}

// Moves in equal steps, at least one, and the last lands exactly on the end point. With a
// FrameTime of 1/60, 0.1 s gives 6 moves, so 8 frames with the press and the release.
void HeadlessDriver::swipe(Point from, Point to, double seconds) {
    press(from);
    int steps = std::max(1, static_cast<int>(std::lround(seconds / FrameTime)));
    for (int i = 1; i <= steps; ++i) {
        float t = static_cast<float>(i) / static_cast<float>(steps);
        move(from + (to - from) * t);
    }
    release(to);
}

void HeadlessDriver::backKey() {
    Director::get()->queueBackKey();
    step();
}

void HeadlessDriver::menuKey() {
    Director::get()->queueMenuKey();
    step();
}

void HeadlessDriver::accelerate(double x, double y, double z) {
    Director::get()->queueAcceleration({x, y, z, time_});
    step();
}

SilentAudio* HeadlessDriver::silentAudio() const {
    // Gives nullptr when the Director's audio is of another kind.
    return dynamic_cast<SilentAudio*>(&Director::get()->audio());
}

RecordedMessageBox& HeadlessDriver::messageBox() const {
    // Unchecked cast: it relies on the box the constructor installed still being in place.
    return static_cast<RecordedMessageBox&>(Director::get()->messageBox());
}

SettingsStore& HeadlessDriver::settings() const {
    return Director::get()->settings();
}

SdlRenderer& HeadlessDriver::renderer() {
    // Made on first use, so a driver that neither draws nor takes a screenshot never creates one.
    if (!renderer_) {
        renderer_ = SdlRenderer::createOffscreen(options_.surfaceWidth, options_.surfaceHeight);
    }
    return *renderer_;
}

void HeadlessDriver::resize(int widthPixels, int heightPixels) {
    if (widthPixels <= 0 || heightPixels <= 0) {
        Log::warning(Log::format("surface size %dx%d ignored", widthPixels, heightPixels));
        return;
    }
    // Stored first, because renderer() takes the new size from the options.
    options_.surfaceWidth = widthPixels;
    options_.surfaceHeight = heightPixels;
    if (renderer_) {
        // Asked before the reset, while the pointers can still be compared; a renderer used only
        // for screenshots is not attached to the Director and is rebuilt at the next one.
        bool drawing = Director::get()->renderer() == renderer_.get();
        renderer_.reset();
        if (drawing) {
            Director::get()->setRenderer(&renderer());
        }
    }
    Director::get()->setSurfaceSize(widthPixels, heightPixels);
}

// Draws the present state without advancing time, input or actions, then puts back the previous
// renderer, which may be null.
bool HeadlessDriver::screenshot(const std::string& path) {
    SdlRenderer& target = renderer();
    Renderer* previous = Director::get()->renderer();
    Director::get()->setRenderer(&target);
    Director::get()->drawScene();
    Director::get()->setRenderer(previous);
    return target.savePng(path);
}

} // namespace engine
