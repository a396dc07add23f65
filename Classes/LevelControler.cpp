#include "LevelControler.h"

#include "LevelRegistry.h"
#include "engine/app/Director.h"
#include "engine/base/Log.h"
#include "engine/platform/SettingsStore.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

#include <algorithm>

namespace {
LevelControler* sharedControler = nullptr;
constexpr const char* KeyCurrentLevel = "key_current_level";
constexpr const char* KeyLastLevel = "key_last_level";

engine::SettingsStore& store() {
    return engine::Director::get()->settings();
}

// Level tags run from the first level to the all-levels-passed screen; a stored tag outside them is a
// damaged value, and the nearest tag in range is played instead.
constexpr int FirstTag = 1;
// Has to match the number of entries in LevelRegistry's table, whose last one is the final screen.
constexpr int LastTag = 25;

// A stored 40 gives 25 and a stored 0 gives 1. The store itself keeps the damaged value until a
// setter writes over it.
int storedTag(const char* key) {
    int tag = store().getInt(key, FirstTag);
    int kept = std::clamp(tag, FirstTag, LastTag);
    if (kept != tag) {
        engine::Log::warning(engine::Log::format("Stored %s %d is no level; using %d", key, tag, kept));
    }
    return kept;
}
} // namespace

LevelControler* LevelControler::shareControler() {
    if (!sharedControler) {
        sharedControler = new LevelControler();
        sharedControler->init();
    }
    return sharedControler;
}

// Pointers from earlier shareControler calls must not be used after this; the next call builds a
// new object from the store.
void LevelControler::purge() {
    if (sharedControler) {
        sharedControler->release();
        sharedControler = nullptr;
    }
}

bool LevelControler::init() {
    currentLevelTag = storedTag(KeyCurrentLevel);
    lastLevelTag = storedTag(KeyLastLevel);
    return true;
}

// The tag is set as a level is entered, where a durable commit would cost the entry frame its budget; it
// is made durable at the start of the next frame (or sooner, with any other change flushed). A kill in
// between loses only the tag: the list then opens on the level played before.
void LevelControler::setCurrentLevelTag(int tag) {
    currentLevelTag = tag;
    store().setInt(KeyCurrentLevel, tag);
    engine::Director::get()->queueTask([] { store().flush(); });
}

void LevelControler::setLastLevelTag(int tag) {
    lastLevelTag = tag;
    store().setInt(KeyLastLevel, tag);
    store().flush();
}

engine::Scene* LevelControler::getSceneByTag(int tag) {
    engine::Scene* scene = engine::Scene::create();
    if (engine::Layer* level = LevelRegistry::createLevel(tag)) {
        scene->addChild(level);
    }
    return scene;
}

const char* LevelControler::getSceneCoverByTag(int tag) {
    return LevelRegistry::coverOf(tag);
}
