#include "JniGame.h"

#include "DMScoreManager.h"
#include "GameApplication.h"
#include "JavaHostChannel.h"
#include "common/GameSession.h"
#include "engine/app/Director.h"
#include "engine/audio/SilentAudio.h"
#include "engine/base/Log.h"
#include "engine/platform/Random48.h"
#include "engine/platform/RecordedMessageBox.h"
#include "engine/platform/SettingsStore.h"
#include "engine/platform/SettingsTransaction.h"
#include "engine/platform/WallClock.h"
#include "engine/platform/WritableDir.h"
#include "engine/render/SdlRenderer.h"

#include <algorithm>
#include <cmath>

using engine::Director;
using engine::Log;

namespace {

// A host that stalls (a debugger, a slow first frame) must not make the game jump ahead.
constexpr float LongestFrame = 1.0f / 15;

std::unique_ptr<engine::MessageBox> loggedMessageBox() {
    auto box = std::make_unique<engine::RecordedMessageBox>();
    box->setObserver([](const engine::RecordedMessageBox::Message& message) {
        Log::info("message box: " + message.title + ": " + message.text);
    });
    return box;
}

// Marks the engine thread as busy inside the game for a scope.
class InsideGame {
public:
    explicit InsideGame(bool& flag) : flag_(flag), was_(flag) { flag_ = true; }
    ~InsideGame() { flag_ = was_; }
    InsideGame(const InsideGame&) = delete;
    InsideGame& operator=(const InsideGame&) = delete;

private:
    bool& flag_;
    bool was_;
};

} // namespace

JniGame& JniGame::get() {
    static JniGame* game = new JniGame();
    return *game;
}

JniGame::JniGame() = default;
JniGame::~JniGame() = default;

jint JniGame::libraryLoaded(JavaVM* vm) {
    vm_.store(vm);
    DMScoreManager::shareDMScoreManager();
    return JNI_VERSION_1_4;
}

void JniGame::setDirectories(std::string resourceDir, std::string writableDir) {
    if (launched_.load()) {
        Log::warning("setDirectories ignored: the game has already started with its directories");
        return;
    }
    std::lock_guard<std::mutex> lock(directoriesMutex_);
    resourceDir_ = std::move(resourceDir);
    writableDir_ = std::move(writableDir);
}

void JniGame::setLocale(std::string localeTag) {
    if (launched_.load()) {
        Log::warning("setLocale ignored: the game has already started in its language");
        return;
    }
    std::lock_guard<std::mutex> lock(directoriesMutex_);
    locale_ = std::move(localeTag);
}

engine::Services JniGame::makeServices() const {
    std::lock_guard<std::mutex> lock(directoriesMutex_);
    engine::Services services;
    services.resources = engine::ResourcePaths(resourceDir_.empty() ? WOBBLIX_RESOURCE_DIR : resourceDir_);
    services.writableDir = std::make_unique<engine::WritableDir>();
    if (!writableDir_.empty()) {
        services.writableDir->setPath(writableDir_);
    }
    services.settings = std::make_unique<engine::SettingsStore>();
    services.settings->open(services.writableDir->path());
    services.audio = std::make_unique<engine::SilentAudio>(services.resources.root());
    services.random = std::make_unique<engine::Random48>();
    services.clock = std::make_unique<engine::WallClock>();
    services.messageBox = loggedMessageBox();
    return services;
}

void JniGame::surfaceCreated(int widthPixels, int heightPixels) {
    // A host that loses its GL context may come back on a new renderer thread: that one drives us now,
    // once the old thread's frame in progress is done.
    {
        std::lock_guard<std::mutex> frame(frameMutex_);
        engineThread_.claim();
    }
    if (Director::get()->hasSurface()) {
        Log::info(
            Log::format("surface re-created (%dx%d): the game goes on as it was", widthPixels, heightPixels));
        return;
    }
    if (widthPixels <= 0 || heightPixels <= 0) {
        Log::warning(Log::format("surface of %dx%d pixels ignored: the game starts on the first real one",
                                 widthPixels, heightPixels));
        return;
    }
    launch(widthPixels, heightPixels);
}

void JniGame::launch(int widthPixels, int heightPixels) {
    Director* director = Director::get();
    director->setServices(makeServices());
    director->setSurfaceSize(widthPixels, heightPixels);
    renderer_ = engine::SdlRenderer::createOffscreen(widthPixels, heightPixels);
    director->setRenderer(renderer_.get());
    channel_ = std::make_unique<JavaHostChannel>(vm_.load(), HostClassPath);
    session_ = std::make_unique<GameSession>(channel_.get(), -1);
    {
        std::lock_guard<std::mutex> lock(directoriesMutex_);
        session_->setLanguage(locale_, std::nullopt);
    }
    launched_.store(true);
    InsideGame busy(insideGame_);
    session_->launch();
}

float JniGame::frameTime(float dt) const {
    if (!(dt > 0) || !std::isfinite(dt)) {
        return static_cast<float>(Director::get()->frameInterval());
    }
    return std::min(dt, LongestFrame);
}

void JniGame::drawFrame(float dt) {
    if (!engineThread_.isCurrent()) {
        bool known = engineThread_.isKnown();
        std::atomic<bool>& warned = known ? warnedDrawOffThread_ : warnedDrawWithoutSurface_;
        if (!warned.exchange(true)) {
            Log::warning(known ? "drawFrame ignored: called off the thread that created the surface"
                               : "drawFrame ignored: no surface yet");
        }
        return;
    }
    if (!launched_.load()) {
        return;
    }
    std::lock_guard<std::mutex> frame(frameMutex_);
    if (!engineThread_.isCurrent()) {
        return; // a new renderer thread took over while this one waited
    }
    InsideGame busy(insideGame_);
    runHandedOver();
    Director::get()->drawFrame(frameTime(dt));
}

// A host storm's offer-wall, share and mute calls would each pay a durable commit on this thread.
void JniGame::runHandedOver() {
    engine::SettingsTransaction frame(Director::get()->settings());
    engineThread_.runHandedOver();
}

void JniGame::onEngineThread(const char* name, std::function<void()> task, bool supersedes) {
    // A host that answers a message at once calls back while the game is still sending it: that call
    // waits for the next frame, so the game never sees a call in the middle of its own work.
    if (launched_.load() && engineThread_.isCurrent() && !insideGame_) {
        InsideGame busy(insideGame_);
        runHandedOver(); // calls handed over earlier keep their place
        if (engineThread_.handedOverCount() == 0) {
            task();
            return;
        }
    }
    engineThread_.handOver(name, std::move(task), supersedes);
}

void JniGame::touch(TouchPhase phase, int id, float xPixels, float yPixelsFromTop) {
    if (!std::isfinite(xPixels) || !std::isfinite(yPixelsFromTop)) {
        badTouches_.happened();
        return;
    }
    onEngineThread("touch", [phase, id, xPixels, yPixelsFromTop] {
        Director* director = Director::get();
        engine::Point location = director->pixelsToDesign(xPixels, yPixelsFromTop);
        switch (phase) {
        case TouchPhase::Began:
            director->queueTouchBegan(id, location);
            break;
        case TouchPhase::Moved:
            director->queueTouchMoved(id, location);
            break;
        case TouchPhase::Ended:
            director->queueTouchEnded(id, location);
            break;
        case TouchPhase::Cancelled:
            director->queueTouchCancelled(id, location);
            break;
        }
    });
}

void JniGame::backKey() {
    onEngineThread("backKey", [] { Director::get()->queueBackKey(); });
}

void JniGame::menuKey() {
    onEngineThread("menuKey", [] { Director::get()->queueMenuKey(); });
}

void JniGame::acceleration(double x, double y, double z, double timestamp) {
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z) || !std::isfinite(timestamp)) {
        badSamples_.happened();
        return;
    }
    // Only the newest sample matters: a pile of old ones would replay a stale tilt on resume.
    onEngineThread(
        "acceleration",
        [sample = engine::Acceleration{x, y, z, timestamp}] { Director::get()->queueAcceleration(sample); },
        true);
}

void JniGame::activityPaused() {
    onEngineThread("activityPaused", [this] { changeBackground(true); });
}

void JniGame::activityResumed() {
    onEngineThread("activityResumed", [this] { changeBackground(false); });
}

void JniGame::changeBackground(bool toBackground) {
    // Hosts resume once before the first surface and may repeat themselves; each change counts once.
    if (inBackground_ == toBackground) {
        Log::info(toBackground ? "activity paused again: already in the background"
                               : "activity resumed: already in the foreground");
        return;
    }
    inBackground_ = toBackground;
    if (toBackground) {
        session_->application().onBackground();
    } else {
        session_->application().onForeground();
    }
}
