// A headless tour of every screen, drawn on the software renderer at 1340 × 640 as the game draws them:
// the start screen, the information screen, the level selection, each level in play, under its pause
// menu and its won dialog, left for the next level, then the all-levels-passed screen with its share
// panel. Prints the most picture memory held at once (the engine's own count: its pixels and opacity
// masks and the renderer's copies), the process's resident memory, now and at its peak, and the page faults
// taken to get there: memory given back is memory faulted in again, some 5 ms per sheet-sized picture.
#include "AboutScene.h"
#include "GameScene.h"
#include "LevelControler.h"
#include "LevelSelectorScene.h"
#include "common/GameSession.h"
#include "engine/app/Director.h"
#include "engine/app/HeadlessDriver.h"
#include "engine/app/ProcessSetUp.h"
#include "engine/render/PictureMemory.h"
#include "engine/scene/Scene.h"
#include "headless/RecordingHost.h"

#include <cstdio>
#include <fstream>
#include <string>
#include <sys/resource.h>

namespace {

constexpr int LevelCount = 24;
constexpr int FinalScreen = 25;
constexpr double MiB = 1024.0 * 1024.0;

GameScene* runningLevel() {
    return dynamic_cast<GameScene*>(engine::Director::get()->currentScene()->getChildren().front().get());
}

// A line of /proc/self/status in MiB ("VmRSS", "VmHWM"); 0 where there is none.
double statusMiB(const std::string& key) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind(key + ":", 0) == 0) {
            return std::stod(line.substr(key.size() + 1)) / 1024.0;
        }
    }
    return 0;
}

long pageFaults() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt + usage.ru_majflt;
}

void report(const char* where) {
    std::printf("%-12s pictures now %6.1f MiB, most %6.1f MiB; resident now %6.1f MiB, most %6.1f MiB; "
                "page faults %7ld\n",
                where, engine::PictureMemory::bytes() / MiB, engine::PictureMemory::peak() / MiB,
                statusMiB("VmRSS"), statusMiB("VmHWM"), pageFaults());
}

} // namespace

int main() {
    engine::ProcessSetUp::atProgramStart();
    engine::HeadlessDriver::Options options;
    options.draw = true;
    options.seed = 1;
    engine::HeadlessDriver driver(options);
    RecordingHost host;
    GameSession session(&host, -1);
    session.launch();
    driver.wait(1);
    report("start");
    auto show = [&](engine::Scene* scene, const char* name) {
        engine::Director::get()->switchTo(scene);
        driver.wait(1);
        report(name);
    };
    show(AboutScene::scene(), "information");
    show(LevelSelectorScene::scene(), "selection");
    engine::Director::get()->switchTo(LevelControler::shareControler()->getSceneByTag(1));
    for (int tag = 1; tag <= LevelCount; ++tag) {
        driver.wait(1);
        driver.menuKey();
        driver.wait(0.5);
        driver.backKey();
        driver.wait(0.5);
        if (GameScene* level = runningLevel()) {
            level->gameWin(nullptr, "恭喜过关，好像很厉害的样子!");
        }
        driver.wait(1.5);
        char name[16];
        std::snprintf(name, sizeof name, "level %d", tag);
        report(name);
        engine::Director::get()->switchTo(LevelControler::shareControler()->getSceneByTag(tag + 1));
    }
    driver.wait(2);
    report("final");
    show(LevelSelectorScene::scene(), "selection");
    std::printf("peak pictures: %.1f MiB, peak resident: %.1f MiB, page faults: %ld\n",
                engine::PictureMemory::peak() / MiB, statusMiB("VmHWM"), pageFaults());
    return 0;
}
