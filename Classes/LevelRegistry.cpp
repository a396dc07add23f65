/*
 * Maps level tags to what the game needs to show and start a level: a factory, a cover and a
 * sheet. The three lookups all go through entryOf, which turns a tag counted from 1 into a table
 * entry, or null outside the table. Each lookup then has its own answer for null: the template
 * level, no sheet or a fixed cover. The table is constant, so asking for a cover or sheet builds
 * no level.
 */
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

// One row of the table. A row's place is its tag: inserting or moving one renumbers the levels
// after it, and the tags saved by LevelControler would then point to different levels.
struct LevelEntry {
    Factory create;
    const char* cover;
    // The sheet the level names in its own set-up, known here before its scene is built.
    const char* sheet;
};

// Gives each level a function of exactly the Factory type. The create functions return their own
// class, as GameSceneFinal::create does, and a pointer to such a function does not convert to
// Factory, while the returned object pointer converts to Layer here.
template <class Level> engine::Layer* make() {
    return Level::create();
}

// Every level, its cover and its sheet; tags outside the table play the template level.
const LevelEntry levels[] = {
    {make<GameSceneShutdownPC>, "shutdown-pc-cover.png", "shutdown"},                                // 1
    {make<GameSceneClickOnThe100Times>, "clickon-the-100times-cover.png", "click_on_the_100_times"}, // 2
    {make<GameSceneThroughTheBridge>, "through-the-bridge-cover.png", "through_the_bridge"},         // 3
    {make<GameSceneClickMe>, "click-me-cover.png", "clickme"},                                       // 4
    {make<GameScenePlayThePlane>, "play-the-plane-cover.png", "play_the_plan"},                      // 5
    {make<GameSceneCutRope>, "cut-rope-cover.png", "cut_rope"},                                      // 6
    {make<GameSceneDrive>, "drive-cover.png", "drive"},                                              // 7
    {make<GameSceneCliff>, "cliff-cover.png", "newCliff"},                                           // 8
    {make<GameSceneCatchMouse>, "catch-mouse-cover.png", "catch_mouse"},                             // 9
    {make<GameSceneFightForPrincess>, "fight-for-princess-cover.png", "fightInToLove"},              // 10
    {make<GameSceneCarRacing>, "carracing-cover.png", "Rcting_Textrue"},                             // 11
    {make<GameSceneSpriteAfraidSunshine>, "sprite-afraid-sun-shine-cover.png",
     "sprite_afraid_sunshine"},                                                     // 12
    {make<GameSceneRunAfter>, "run-after-cover.png", "run_after"},                  // 13
    {make<GameSceneBoating>, "boating-cover.png", "Boating_Texture"},               // 14
    {make<GameSceneBadWeather>, "bad-weather-cover.png", "bad_weather"},            // 15
    {make<GameSceneInputPassword>, "input-password-cover.png", "input_password"},   // 16
    {make<GameSceneBreakBubble>, "break-bubble-cover.png", "break_bubble"},         // 17
    {make<GameSceneLabyrinth>, "labyrinth-cover.png", "labyrinth"},                 // 18
    {make<GameSceneSendHePacking>, "send-he-packing-cover.png", "send_he_packing"}, // 19
    {make<GameSceneNowTime>, "now-time-cover.png", "now_time"},                     // 20
    {make<GameScenePKWithKnife>, "pk-with-knife-cover.png", "Knife_Texture"},       // 21
    {make<GameSceneCarPassByRoadDifficult>, "car-passby-road-difficult-cover.png",
     "car_pass_by_Road_difficult"},                                                // 22
    {make<GameSceneFingerGuess>, "finger-guess-cover.png", "FingerGuess_Texture"}, // 23
    {make<GameSceneJump>, "jump-cover.png", "Jump_Texture"},                       // 24
    {make<GameSceneFinal>, "all-past-bg.png", nullptr},                            // 25
};

// Follows the table by itself, but LastTag in LevelControler is a separate constant and must be
// changed along with the rows.
constexpr int LevelCount = static_cast<int>(sizeof levels / sizeof levels[0]);

// Tag 1 gives levels[0] and tag 25 gives levels[24]; 0, 26 and negative tags give null. The range
// is tested before the index is formed, so no access falls outside the array.
const LevelEntry* entryOf(int tag) {
    return tag >= 1 && tag <= LevelCount ? &levels[tag - 1] : nullptr;
}

} // namespace

// Runs the factory on each call and stores nothing, so the caller gets whatever create returns for
// that level.
engine::Layer* LevelRegistry::createLevel(int tag) {
    const LevelEntry* entry = entryOf(tag);
    return entry ? entry->create() : GameSceneTemplate::create();
}

// Null has two meanings here: the tag is outside the table, or the entry names no sheet, as with
// 25. Callers have to test for it before using the name.
const char* LevelRegistry::sheetOf(int tag) {
    const LevelEntry* entry = entryOf(tag);
    return entry ? entry->sheet : nullptr;
}

// Never null, since each row names a cover and other tags get the fixed name, so LevelItemNode can
// pass the result straight to Sprite::fromFrame.
const char* LevelRegistry::coverOf(int tag) {
    const LevelEntry* entry = entryOf(tag);
    return entry ? entry->cover : "shutdownPC-cover.png";
}
