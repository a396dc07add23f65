#pragma once

#include "engine/base/Ref.h"

namespace engine {
class Scene;
}

// The order of the game: the level being played, the highest open level, and which class and cover
// stand behind each level tag. Progress is written through to the settings store; the current level's
// tag reaches the disk a frame later.
class LevelControler : public engine::Ref {
public:
    static LevelControler* shareControler();
    static void purge();

    virtual int getCurrentLevelTag() { return currentLevelTag; }
    virtual void setCurrentLevelTag(int tag);
    virtual int getLastLevelTag() { return lastLevelTag; }
    virtual void setLastLevelTag(int tag);
    virtual bool init();

    // A new scene holding a new level for the tag; the template level for tags outside 1 to 25.
    engine::Scene* getSceneByTag(int tag);
    static const char* getSceneCoverByTag(int tag);

private:
    int currentLevelTag = 0;
    int lastLevelTag = 0;
};
