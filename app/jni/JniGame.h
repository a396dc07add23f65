#pragma once

#include "EngineThread.h"
#include "engine/base/ThrottledWarning.h"

#include <atomic>
#include <functional>
#include <jni.h>
#include <memory>
#include <mutex>
#include <string>

class GameSession;
class JavaHostChannel;

namespace engine {
class SdlRenderer;
struct Services;
} // namespace engine

// The game inside a JVM host: the VM it was loaded into, the surface, the session and the engine thread.
// One per process and never destroyed: the host never unloads the library.
class JniGame {
public:
    enum class TouchPhase { Began, Moved, Ended, Cancelled };
    static constexpr const char* HostClassPath = "com/wobblix/game/GameSceneActivity";

    static JniGame& get();

    // The load hook's work; answers the native-interface version the library needs.
    jint libraryLoaded(JavaVM* vm);
    JavaVM* vm() const { return vm_.load(); }
    // Where the resources are and where the game may write. Only before the first surface; an empty
    // string keeps the default (the build's resources, the per-user data directory).
    void setDirectories(std::string resourceDir, std::string writableDir);
    // The device's language as the host's locale gives it ("en-US", "zh-CN"). Only before the first
    // surface: the game speaks one language from its start.
    void setLocale(std::string localeTag);

    // The first real surface starts the game; later ones change nothing but the engine thread.
    void surfaceCreated(int widthPixels, int heightPixels);
    // dt <= 0 (or not a number) draws a frame of the animation interval.
    void drawFrame(float dt);
    void touch(TouchPhase phase, int id, float xPixels, float yPixelsFromTop);
    void backKey();
    void menuKey();
    // In units of g, as the game expects them.
    void acceleration(double x, double y, double z, double timestamp);
    void activityPaused();
    void activityResumed();

    // Runs the task on the engine thread: at once when called there after start-up and outside the game's
    // own work, otherwise at the start of the next frame.
    // A task that supersedes itself replaces one of the same name still waiting.
    void onEngineThread(const char* name, std::function<void()> task, bool supersedes = false);
    bool isLaunched() const { return launched_.load(); }
    // The transport of the game's messages; null before start-up.
    JavaHostChannel* hostChannel() const { return channel_.get(); }
    const EngineThread& engineThread() const { return engineThread_; }

private:
    JniGame();
    ~JniGame();
    engine::Services makeServices() const;
    void launch(int widthPixels, int heightPixels);
    void changeBackground(bool toBackground);
    float frameTime(float dt) const;
    void runHandedOver();

    std::atomic<JavaVM*> vm_{nullptr};
    mutable std::mutex directoriesMutex_;
    std::string resourceDir_;
    std::string writableDir_;
    std::string locale_;
    EngineThread engineThread_;
    // Held for a frame: a new renderer thread waits for the old one's frame in progress.
    std::mutex frameMutex_;
    std::atomic<bool> launched_{false};
    std::atomic<bool> warnedDrawWithoutSurface_{false};
    std::atomic<bool> warnedDrawOffThread_{false};
    // A host may send these without pause: one line a second at most.
    engine::ThrottledWarning badTouches_{"touches at a position that is not a number"};
    engine::ThrottledWarning badSamples_{"accelerometer samples that are not numbers"};
    // Engine thread only.
    std::unique_ptr<engine::SdlRenderer> renderer_;
    std::unique_ptr<JavaHostChannel> channel_;
    std::unique_ptr<GameSession> session_;
    bool inBackground_ = false;
    bool insideGame_ = false;
};
