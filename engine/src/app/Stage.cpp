/*
 * Forwards each query to the Director obtained at that moment and keeps no state, so answers
 * follow its current scene and services.
 */
#include "engine/app/Stage.h"

#include "engine/app/Director.h"

namespace engine {

Size Stage::visibleSize() {
    return Director::get()->visibleSize();
}

long Stage::frameCount() {
    return Director::get()->frameCount();
}

Scene* Stage::runningScene() {
    return Director::get()->currentScene();
}

const ResourcePaths& Stage::resources() {
    return Director::get()->services().resources;
}

// Borrowed pointer; Services keeps ownership.
WritableDir* Stage::writableDir() {
    return Director::get()->services().writableDir.get();
}

} // namespace engine
