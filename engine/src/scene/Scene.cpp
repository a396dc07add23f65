/*
 * Makes scenes whose content size is the Director's visible size, read after its layOutNewScene
 * call.
 */
#include "engine/scene/Scene.h"

#include "engine/app/Director.h"

namespace engine {

Scene* Scene::create() {
    return makeAutoreleased<Scene>();
}

bool Scene::init() {
    Director::get()->layOutNewScene();
    setContentSize(Director::get()->visibleSize());
    return true;
}

} // namespace engine
