#pragma once

namespace engine {
class Scene;
}

// The start screen.
class MainScene {
public:
    static engine::Scene* scene();
};
