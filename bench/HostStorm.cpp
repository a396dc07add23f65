// A host storm: four threads call the game's native methods without pause (offer-wall totals, shares,
// the mute switch, the hidden flag, touches and accelerometer samples that are not numbers, real samples)
// while the renderer thread draws at up to 60 frames a second, as a phone's would. Prints the frames a
// second the storm leaves the player, the slowest frame, and how many calls were made and log lines
// written. The goal is 30 frames a second or more. WOBBLIX_STORM_SECONDS sets the length (default 10),
// WOBBLIX_STORM_THREADS the threads (default 4; 0 gives the frames of a quiet host to compare with).
#include "JniGame.h"
#include "engine/base/Log.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <jni.h>
#include <thread>
#include <vector>

extern "C" {
void Java_com_wobblix_game_GameSceneActivity_domoUpdateScore(JNIEnv*, jobject, jint);
void Java_com_wobblix_game_GameSceneActivity_shareSuccess(JNIEnv*, jobject, jint);
void Java_com_wobblix_game_GameSceneActivity_setIsHidden(JNIEnv*, jobject, jint);
void Java_com_wobblix_game_GameSceneActivity_setIsMute4Effect(JNIEnv*, jobject, jint);
}

namespace {

using Clock = std::chrono::steady_clock;

void storm(int thread, const std::atomic<bool>& stop, std::atomic<long>& calls) {
    JniGame& game = JniGame::get();
    for (int i = 0; !stop.load(std::memory_order_relaxed); ++i) {
        switch ((i + thread) % 6) {
        case 0:
            Java_com_wobblix_game_GameSceneActivity_domoUpdateScore(nullptr, nullptr, i);
            break;
        case 1:
            Java_com_wobblix_game_GameSceneActivity_shareSuccess(nullptr, nullptr, 0);
            break;
        case 2:
            Java_com_wobblix_game_GameSceneActivity_setIsMute4Effect(nullptr, nullptr, i & 1);
            break;
        case 3:
            Java_com_wobblix_game_GameSceneActivity_setIsHidden(nullptr, nullptr, i & 1);
            break;
        case 4:
            game.touch(JniGame::TouchPhase::Began, thread, NAN, 10);
            game.acceleration(INFINITY, 0, 0, i);
            break;
        default:
            game.acceleration(0.1, -0.2, -1, i);
            break;
        }
        calls.fetch_add(1, std::memory_order_relaxed);
    }
}

double fromEnvironment(const char* name, double fallback) {
    const char* text = std::getenv(name);
    double value = text ? std::atof(text) : fallback;
    return value >= 0 ? value : fallback;
}

} // namespace

int main() {
    // Counted, not printed: a phone's log takes the lines without holding the game up.
    std::atomic<long> lines{0};
    std::atomic<long> warnings{0};
    engine::Log::setSink([&](engine::LogLevel level, const std::string&) {
        lines.fetch_add(1, std::memory_order_relaxed);
        if (level >= engine::LogLevel::Warning) {
            warnings.fetch_add(1, std::memory_order_relaxed);
        }
    });
    std::filesystem::path data = std::filesystem::temp_directory_path() / "wobblix-host-storm";
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data);
    JniGame& game = JniGame::get();
    game.setDirectories({}, data.string());
    game.surfaceCreated(1340, 640);

    std::atomic<bool> stop{false};
    std::atomic<long> calls{0};
    std::vector<std::thread> threads;
    const int stormThreads = static_cast<int>(fromEnvironment("WOBBLIX_STORM_THREADS", 4));
    for (int i = 0; i < stormThreads; ++i) {
        threads.emplace_back(storm, i, std::cref(stop), std::ref(calls));
    }
    const auto vsync = std::chrono::microseconds(16667);
    const double seconds = fromEnvironment("WOBBLIX_STORM_SECONDS", 10);
    auto start = Clock::now();
    auto end = start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    auto nextFrame = start;
    long frames = 0;
    Clock::duration slowest{};
    while (Clock::now() < end) {
        std::this_thread::sleep_until(nextFrame);
        auto began = Clock::now();
        game.drawFrame(1.0f / 60);
        slowest = std::max(slowest, Clock::now() - began);
        ++frames;
        nextFrame = std::max(nextFrame + vsync, Clock::now());
    }
    double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    stop = true;
    for (std::thread& thread : threads) {
        thread.join();
    }
    std::printf("storm of %d threads for %.1f s: %.1f frames a second (goal 30), slowest frame %.1f ms\n",
                stormThreads, elapsed, frames / elapsed,
                std::chrono::duration<double, std::milli>(slowest).count());
    std::printf("%ld calls made, %ld still waiting; %ld log lines, %ld of them warnings\n", calls.load(),
                static_cast<long>(game.engineThread().handedOverCount()), lines.load(), warnings.load());
    std::filesystem::remove_all(data);
    return frames / elapsed >= 30 ? 0 : 1;
}
