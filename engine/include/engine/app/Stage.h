#pragma once

#include "engine/base/Geometry.h"

namespace engine {

class ResourcePaths;
class Scene;
class WritableDir;

// The little the engine's drawing, maps and widgets ask of the director: the layout size, the frame
// count, the running scene and the folders to read and write. They see no scene changes, input queues or
// surface through it.
class Stage {
public:
    // The running scene's layout size, or the one a scene being built takes.
    static Size visibleSize();
    static long frameCount();
    static Scene* runningScene();
    static const ResourcePaths& resources();
    // Null until the platform layer hands one over.
    static WritableDir* writableDir();
};

} // namespace engine
