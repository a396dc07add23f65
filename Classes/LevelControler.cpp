#include "LevelControler.h"

#include "LevelRegistry.h"
#include "engine/app/Director.h"
#include "engine/platform/SettingsStore.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

namespace {
LevelControler* sharedControler = nullptr;
constexpr const char* KeyCurrentLevel = "key_current_level";
constexpr const char* KeyLastLevel = "key_last_level";

engine::SettingsStore& store() {
    return engine::Director::get()->settings();
}
} // namespace

LevelControler* LevelControler::shareControler() {
    if (!sharedControler) {
        sharedControler = new LevelControler();
        sharedControler->init();
    }
    return sharedControler;
}

void LevelControler::purge() {
    if (sharedControler) {
        sharedControler->release();
        sharedControler = nullptr;
    }
}

bool LevelControler::init() {
    currentLevelTag = store().getInt(KeyCurrentLevel, 1);
    lastLevelTag = store().getInt(KeyLastLevel, 1);
    return true;
}

void LevelControler::setCurrentLevelTag(int tag) {
    currentLevelTag = tag;
    store().setInt(KeyCurrentLevel, tag);
    store().flush();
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
