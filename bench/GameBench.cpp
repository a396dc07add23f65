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

engine::HeadlessDriver::Options drawingOptions() {
    engine::HeadlessDriver::Options options;
    options.draw = true;
    options.seed = 1;
    return options;
}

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
    engine::HeadlessDriver driver(drawingOptions());
    RecordingHost host;
    GameSession session(&host, 0);
    session.launch();
    driver.frames(1);
    for (auto _ : state) {
        engine::Director::get()->replaceScene(LevelControler::shareControler()->getSceneByTag(1));
        driver.frames(1);
    }
}
BENCHMARK(BuildAndEnterLevel)->Unit(benchmark::kMillisecond);

// The first visit: the level's sheet is read and decoded from disk.
void BuildAndEnterLevelFirstVisit(benchmark::State& state) {
    engine::HeadlessDriver driver(drawingOptions());
    RecordingHost host;
    GameSession session(&host, 0);
    session.launch();
    driver.frames(1);
    for (auto _ : state) {
        state.PauseTiming();
        engine::Director::get()->replaceScene(LevelControler::shareControler()->getSceneByTag(0));
        driver.frames(2);
        engine::TextureCache::shared().removeUnused();
        state.ResumeTiming();
        engine::Director::get()->replaceScene(LevelControler::shareControler()->getSceneByTag(1));
        driver.frames(1);
    }
}
BENCHMARK(BuildAndEnterLevelFirstVisit)->Unit(benchmark::kMillisecond);

void LevelFrameWithPanelAndDialog(benchmark::State& state) {
    engine::HeadlessDriver driver(drawingOptions());
    RecordingHost host;
    GameSession session(&host, 1);
    session.launch();
    driver.wait(4);
    auto* level = dynamic_cast<GameScene*>(engine::Director::get()->getRunningScene()->getChildren().front());
    level->gameOver(nullptr, "这么容易都输了！");
    driver.frames(2);
    for (auto _ : state) {
        driver.frames(1);
    }
}
BENCHMARK(LevelFrameWithPanelAndDialog)->Unit(benchmark::kMillisecond);

void LevelFrameInPlay(benchmark::State& state) {
    engine::HeadlessDriver driver(drawingOptions());
    RecordingHost host;
    GameSession session(&host, 1);
    session.launch();
    driver.wait(4);
    for (auto _ : state) {
        driver.frames(1);
    }
}
BENCHMARK(LevelFrameInPlay)->Unit(benchmark::kMillisecond);

void LevelFrameUpdateOnly(benchmark::State& state) {
    engine::HeadlessDriver::Options options;
    options.seed = 1;
    engine::HeadlessDriver driver(options);
    RecordingHost host;
    GameSession session(&host, 1);
    session.launch();
    driver.wait(4);
    auto* level = dynamic_cast<GameScene*>(engine::Director::get()->getRunningScene()->getChildren().front());
    level->gameOver(nullptr, "这么容易都输了！");
    driver.frames(2);
    for (auto _ : state) {
        driver.frames(1);
    }
}
BENCHMARK(LevelFrameUpdateOnly)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
