// The game's own costs: launch to the first drawn frame, building and entering a level, and one frame of a
// level with the panel and a dialog shown (update and draw, software renderer at 1340 × 640).
#include "GameScene.h"
#include "LevelControler.h"
#include "common/GameSession.h"
#include "engine/app/Director.h"
#include "engine/app/HeadlessDriver.h"
#include "engine/render/FrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "headless/RecordingHost.h"

#include <benchmark/benchmark.h>
#include <filesystem>

namespace {

engine::HeadlessDriver::Options drawingOptions(bool draw = true) {
    engine::HeadlessDriver::Options options;
    options.draw = draw;
    options.seed = 1;
    return options;
}

// The game launched headless on a level (or the start screen for -1), one frame drawn.
struct LaunchedGame {
    explicit LaunchedGame(int level, bool draw = true) : driver(drawingOptions(draw)), session(&host, level) {
        session.launch();
        driver.frames(1);
    }
    GameScene* level() const {
        return dynamic_cast<GameScene*>(engine::Director::get()->currentScene()->getChildren().front().get());
    }
    engine::HeadlessDriver driver;
    RecordingHost host;
    GameSession session;
};

void LaunchToFirstFrame(benchmark::State& state) {
    for (auto _ : state) {
        engine::HeadlessDriver driver(drawingOptions());
        RecordingHost host;
        GameSession session(&host, -1);
        session.launch();
        driver.frames(1);
        state.PauseTiming();
        engine::Director::get()->reset(false);
        engine::FrameCache::shared().clear();
        engine::TextureCache::shared().clear();
        state.ResumeTiming();
    }
}
BENCHMARK(LaunchToFirstFrame)->Unit(benchmark::kMillisecond);

void BuildAndEnterLevel(benchmark::State& state) {
    LaunchedGame game(0);
    for (auto _ : state) {
        engine::Director::get()->switchTo(LevelControler::shareControler()->getSceneByTag(1));
        game.driver.frames(1);
    }
}
BENCHMARK(BuildAndEnterLevel)->Unit(benchmark::kMillisecond);

// The first visit: the level's sheet is read and decoded from disk.
void BuildAndEnterLevelFirstVisit(benchmark::State& state) {
    LaunchedGame game(0);
    for (auto _ : state) {
        state.PauseTiming();
        engine::Director::get()->switchTo(LevelControler::shareControler()->getSceneByTag(0));
        game.driver.frames(2);
        engine::TextureCache::shared().removeUnused();
        state.ResumeTiming();
        engine::Director::get()->switchTo(LevelControler::shareControler()->getSceneByTag(1));
        game.driver.frames(1);
    }
}
BENCHMARK(BuildAndEnterLevelFirstVisit)->Unit(benchmark::kMillisecond);

// Update and draw; the same with drawing off measures the update alone.
void LevelFrameWithPanelAndDialog(benchmark::State& state) {
    LaunchedGame game(1, state.range(0) != 0);
    game.driver.wait(4);
    game.level()->gameOver(nullptr, "这么容易都输了！");
    game.driver.frames(2);
    for (auto _ : state) {
        game.driver.frames(1);
    }
}
BENCHMARK(LevelFrameWithPanelAndDialog)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

void LevelFrameInPlay(benchmark::State& state) {
    LaunchedGame game(1);
    game.driver.wait(4);
    for (auto _ : state) {
        game.driver.frames(1);
    }
}
BENCHMARK(LevelFrameInPlay)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
