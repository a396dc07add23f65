#include "LevelSheets.h"

#include "engine/render/TextureCache.h"

namespace {

// In level order, tag 1 first; each level names the same sheet in its own set-up.
const char* const sheets[] = {
    "shutdown",
    "click_on_the_100_times",
    "through_the_bridge",
    "clickme",
    "play_the_plan",
    "cut_rope",
    "drive",
    "newCliff",
    "catch_mouse",
    "fightInToLove",
    "Rcting_Textrue",
    "sprite_afraid_sunshine",
    "run_after",
    "Boating_Texture",
    "bad_weather",
    "input_password",
    "break_bubble",
    "labyrinth",
    "send_he_packing",
    "now_time",
    "Knife_Texture",
    "car_pass_by_Road_difficult",
    "FingerGuess_Texture",
    "Jump_Texture",
};

constexpr int SheetCount = static_cast<int>(sizeof sheets / sizeof sheets[0]);

const char* sheetOf(int tag) {
    return tag >= 1 && tag <= SheetCount ? sheets[tag - 1] : nullptr;
}

} // namespace

std::string LevelSheets::plistOf(int tag) {
    const char* name = sheetOf(tag);
    return name ? std::string(name) + ".plist" : std::string();
}

void LevelSheets::prefetch(int tag) {
    if (const char* name = sheetOf(tag)) {
        engine::TextureCache::shared().prefetch(std::string(name) + ".png");
    }
}
