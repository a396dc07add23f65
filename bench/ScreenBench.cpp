// One frame (update and draw, software renderer at 1340 × 640) of every screen and state of the game, one
// entry per screen named Frame/<screen>; and entering each level from the level selection (first visit and
// replay) and from the won dialog of the level before. Run pinned to one core (taskset -c 2) with
// --benchmark_repetitions=5: the table at the end gives the medians.
#include "AboutScene.h"
#include "GameConfig.h"
#include "GameScene.h"
#include "LevelControler.h"
#include "LevelSelectorScene.h"
#include "MainScene.h"
#include "common/GameSession.h"
#include "engine/app/Director.h"
#include "engine/app/HeadlessDriver.h"
#include "engine/render/FrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "headless/RecordingHost.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <thread>

namespace {

constexpr int LevelCount = 24;
constexpr int FinalScreen = 25;

engine::HeadlessDriver::Options drawingOptions() {
    engine::HeadlessDriver::Options options;
    options.draw = true;
    options.seed = 1;
    return options;
}

// The game launched headless on a level (or the start screen for -1), one frame drawn.
struct LaunchedGame {
    explicit LaunchedGame(int level) : driver(drawingOptions()), session(&host, level) {
        session.launch();
        driver.frames(1);
    }
    ~LaunchedGame() {
        engine::Director::get()->reset(false);
        engine::FrameCache::shared().clear();
        engine::TextureCache::shared().clear();
    }
    GameScene* level() const {
        return dynamic_cast<GameScene*>(engine::Director::get()->currentScene()->getChildren().front().get());
    }
    void show(engine::Scene* scene) {
        engine::Director::get()->switchTo(scene);
        driver.wait(2);
    }
    // Headless, two seconds of game time pass in milliseconds; a player looking at the screen gives the
    // worker decoding the next sheet real time, and the screen goes on being drawn meanwhile.
    void lookAtTheScreen() {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        driver.frames(2);
    }
    engine::HeadlessDriver driver;
    RecordingHost host;
    GameSession session;
};

void frames(benchmark::State& state, LaunchedGame& game) {
    for (auto _ : state) {
        game.driver.frames(1);
    }
}

void startScreen(benchmark::State& state) {
    LaunchedGame game(-1);
    game.driver.wait(2);
    frames(state, game);
}

void selection(benchmark::State& state) {
    LaunchedGame game(-1);
    game.show(LevelSelectorScene::scene());
    frames(state, game);
}

void information(benchmark::State& state) {
    LaunchedGame game(-1);
    game.show(AboutScene::scene());
    frames(state, game);
}

// Without the host's list of other games the screen fans out the share panel.
void finalScreen(benchmark::State& state, bool sharePanel) {
    LaunchedGame game(-1);
    if (!sharePanel) {
        GameConfig::shareConfig()->setMoreVersion("other|https://example.org/other");
    }
    game.show(LevelControler::shareControler()->getSceneByTag(FinalScreen));
    frames(state, game);
}

void level(benchmark::State& state, int tag) {
    LaunchedGame game(tag);
    game.driver.wait(2);
    frames(state, game);
}

void pauseMenu(benchmark::State& state) {
    LaunchedGame game(1);
    game.driver.wait(1);
    game.driver.menuKey();
    game.driver.wait(1);
    frames(state, game);
}

void wonDialog(benchmark::State& state) {
    LaunchedGame game(1);
    game.driver.wait(1);
    game.level()->gameWin(nullptr, "恭喜过关，好像很厉害的样子!");
    game.driver.wait(2);
    frames(state, game);
}

void overDialog(benchmark::State& state) {
    LaunchedGame game(1);
    game.driver.wait(1);
    game.level()->gameOver(nullptr, "这么容易都输了！");
    game.driver.wait(2);
    frames(state, game);
}

// Entering a level from the level selection: building its scene, its sheet and its first frame, with no
// picture of the level loaded before. The level is the newest open one, as on the way through the game, and
// the one played last another, so that entering stores its tag.
void enterFromSelection(benchmark::State& state, int tag) {
    LaunchedGame game(-1);
    LevelControler::shareControler()->setLastLevelTag(tag);
    for (auto _ : state) {
        state.PauseTiming();
        LevelControler::shareControler()->setCurrentLevelTag(tag == 1 ? 2 : tag - 1);
        game.show(LevelSelectorScene::scene());
        game.lookAtTheScreen();
        state.ResumeTiming();
        engine::Director::get()->switchTo(LevelControler::shareControler()->getSceneByTag(tag));
        game.driver.frames(1);
    }
}

// Playing a level again (restart from its pause menu or its game-over dialog): the level replaces itself.
void replay(benchmark::State& state, int tag) {
    LaunchedGame game(tag);
    for (auto _ : state) {
        state.PauseTiming();
        game.driver.wait(1);
        state.ResumeTiming();
        engine::Director::get()->switchTo(LevelControler::shareControler()->getSceneByTag(tag));
        game.driver.frames(1);
    }
}

// The next level reached through the won dialog of the level before.
void enterFromWonDialog(benchmark::State& state, int tag) {
    LaunchedGame game(-1);
    for (auto _ : state) {
        state.PauseTiming();
        game.show(LevelControler::shareControler()->getSceneByTag(tag - 1));
        game.level()->gameWin(nullptr, "恭喜过关，好像很厉害的样子!");
        game.driver.wait(2);
        game.lookAtTheScreen();
        state.ResumeTiming();
        engine::Director::get()->switchTo(LevelControler::shareControler()->getSceneByTag(tag));
        game.driver.frames(1);
    }
}

void registerAll() {
    auto frame = [](const std::string& name, std::function<void(benchmark::State&)> run) {
        benchmark::RegisterBenchmark(("Frame/" + name).c_str(), run)->Unit(benchmark::kMicrosecond);
    };
    frame("start", startScreen);
    frame("selection", selection);
    frame("information", information);
    frame("final", [](benchmark::State& s) { finalScreen(s, false); });
    frame("final_share", [](benchmark::State& s) { finalScreen(s, true); });
    for (int tag = 1; tag <= LevelCount; ++tag) {
        frame("level" + std::to_string(tag), [tag](benchmark::State& s) { level(s, tag); });
    }
    frame("pause", pauseMenu);
    frame("won", wonDialog);
    frame("over", overDialog);
    for (int tag = 1; tag <= LevelCount; ++tag) {
        auto name = std::to_string(tag);
        benchmark::RegisterBenchmark(("Enter/first/level" + name).c_str(),
                                     [tag](benchmark::State& s) { enterFromSelection(s, tag); })
            ->Unit(benchmark::kMillisecond)
            ->Iterations(5);
        benchmark::RegisterBenchmark(("Enter/replay/level" + name).c_str(),
                                     [tag](benchmark::State& s) { replay(s, tag); })
            ->Unit(benchmark::kMillisecond)
            ->Iterations(5);
        if (tag > 1) {
            benchmark::RegisterBenchmark(("Enter/won/level" + name).c_str(),
                                         [tag](benchmark::State& s) { enterFromWonDialog(s, tag); })
                ->Unit(benchmark::kMillisecond)
                ->Iterations(5);
        }
    }
}

// Keeps each entry's median (or its only run) and prints them as one table after the run.
class MedianTable : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            std::string name = run.run_name.function_name;
            bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (!run.error_occurred &&
                (median || (run.run_type == Run::RT_Iteration && !medians_.count(name)))) {
                times_[name] = {run.GetAdjustedRealTime(), run.time_unit};
                if (median) {
                    medians_[name] = true;
                }
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf("\n| entry | median |\n|---|---|\n");
        for (const auto& [name, time] : times_) {
            std::printf("| %s | %.3f %s |\n", name.c_str(), time.first,
                        benchmark::GetTimeUnitString(time.second));
        }
    }

private:
    std::map<std::string, std::pair<double, benchmark::TimeUnit>> times_;
    std::map<std::string, bool> medians_;
};

} // namespace

int main(int argc, char** argv) {
    registerAll();
    benchmark::Initialize(&argc, argv);
    MedianTable reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
