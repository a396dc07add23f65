#include "LevelRegistry.h"

#include "GameSceneFinal.h"
#include "levels/GameSceneBadWeather.h"
#include "levels/GameSceneBoating.h"
#include "levels/GameSceneBreakBubble.h"
#include "levels/GameSceneCarPassByRoadDifficult.h"
#include "levels/GameSceneCarRacing.h"
#include "levels/GameSceneCatchMouse.h"
#include "levels/GameSceneClickMe.h"
#include "levels/GameSceneClickOnThe100Times.h"
#include "levels/GameSceneCliff.h"
#include "levels/GameSceneCutRope.h"
#include "levels/GameSceneDrive.h"
#include "levels/GameSceneFightForPrincess.h"
#include "levels/GameSceneFingerGuess.h"
#include "levels/GameSceneInputPassword.h"
#include "levels/GameSceneJump.h"
#include "levels/GameSceneLabyrinth.h"
#include "levels/GameSceneNowTime.h"
#include "levels/GameScenePKWithKnife.h"
#include "levels/GameScenePlayThePlane.h"
#include "levels/GameSceneRunAfter.h"
#include "levels/GameSceneSendHePacking.h"
#include "levels/GameSceneShutdownPC.h"
#include "levels/GameSceneSpriteAfraidSunshine.h"
#include "levels/GameSceneTemplate.h"
#include "levels/GameSceneThroughTheBridge.h"

namespace {

using Factory = engine::Layer* (*)();

struct LevelEntry {
    Factory create;
    const char* cover;
};

template <class Level> engine::Layer* make() {
    return Level::create();
}

// Levels whose class is not written yet play the template level.
const LevelEntry levels[] = {
    {make<GameSceneShutdownPC>, "shutdown-pc-cover.png"},                  // 1
    {make<GameSceneClickOnThe100Times>, "clickon-the-100times-cover.png"}, // 2
    {make<GameSceneThroughTheBridge>, "through-the-bridge-cover.png"},     // 3
    {make<GameSceneClickMe>, "click-me-cover.png"},                        // 4
    {make<GameScenePlayThePlane>, "play-the-plane-cover.png"},             // 5
    {make<GameSceneCutRope>, "cut-rope-cover.png"},                        // 6
    {make<GameSceneDrive>, "drive-cover.png"},                             // 7
    {make<GameSceneCliff>, "cliff-cover.png"},                             // 8
    {make<GameSceneCatchMouse>, "catch-mouse-cover.png"},                  // 9
    {make<GameSceneFightForPrincess>, "fight-for-princess-cover.png"},     // 10
    {make<GameSceneCarRacing>, "carracing-cover.png"},                     // 11
    {make<GameSceneSpriteAfraidSunshine>, "sprite-afraid-sun-shine-cover.png"}, // 12
    {make<GameSceneRunAfter>, "run-after-cover.png"},                           // 13
    {make<GameSceneBoating>, "boating-cover.png"},                         // 14
    {make<GameSceneBadWeather>, "bad-weather-cover.png"},                       // 15
    {make<GameSceneInputPassword>, "input-password-cover.png"},            // 16
    {make<GameSceneBreakBubble>, "break-bubble-cover.png"},                // 17
    {make<GameSceneLabyrinth>, "labyrinth-cover.png"},                     // 18
    {make<GameSceneSendHePacking>, "send-he-packing-cover.png"},                    // 19
    {make<GameSceneNowTime>, "now-time-cover.png"},                        // 20
    {make<GameScenePKWithKnife>, "pk-with-knife-cover.png"},                        // 21
    {make<GameSceneCarPassByRoadDifficult>, "car-passby-road-difficult-cover.png"}, // 22
    {make<GameSceneFingerGuess>, "finger-guess-cover.png"},                // 23
    {make<GameSceneJump>, "jump-cover.png"},                               // 24
    {make<GameSceneFinal>, "all-past-bg.png"},                             // 25
};

constexpr int LevelCount = static_cast<int>(sizeof levels / sizeof levels[0]);

const LevelEntry* entryOf(int tag) {
    return tag >= 1 && tag <= LevelCount ? &levels[tag - 1] : nullptr;
}

} // namespace

engine::Layer* LevelRegistry::createLevel(int tag) {
    const LevelEntry* entry = entryOf(tag);
    return entry ? entry->create() : GameSceneTemplate::create();
}

const char* LevelRegistry::coverOf(int tag) {
    const LevelEntry* entry = entryOf(tag);
    return entry ? entry->cover : "shutdownPC-cover.png";
}
