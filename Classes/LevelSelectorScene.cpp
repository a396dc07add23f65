#include "LevelSelectorScene.h"

#include "LevelControler.h"

// Until the level selection is built, the list opens the current level.
engine::Scene* LevelSelectorScene::scene() {
    LevelControler* levels = LevelControler::shareControler();
    return levels->getSceneByTag(levels->getCurrentLevelTag());
}
