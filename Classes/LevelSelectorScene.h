#pragma once

namespace engine {
class Scene;
}

// The level selection.
class LevelSelectorScene {
public:
    static engine::Scene* scene();
};
