#pragma once

namespace engine {
class Scene;
}

// A small scene made of engine parts only — a colour layer, a sprite animation, a Chinese label and a
// menu — to see the engine working in the window and in headless screenshots.
class DemoScene {
public:
    // Needs the shared interface sheet in the frame cache.
    static engine::Scene* create();
    static constexpr const char* Sheet = "UIResoure2.plist";
};
