/*
 * Adds .plist or .png to the sheet name LevelRegistry gives for a tag, so both files of a sheet
 * must share that name.
 */
#include "LevelSheets.h"

#include "LevelRegistry.h"
#include "engine/render/TextureCache.h"

std::string LevelSheets::plistOf(int tag) {
    const char* name = LevelRegistry::sheetOf(tag);
    return name ? std::string(name) + ".plist" : std::string();
}

void LevelSheets::prefetch(int tag) {
    if (const char* name = LevelRegistry::sheetOf(tag)) {
        engine::TextureCache::shared().prefetch(std::string(name) + ".png");
    }
}
