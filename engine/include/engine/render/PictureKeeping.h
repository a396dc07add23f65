#pragma once

#include "engine/scene/SceneChangeHook.h"

namespace engine {

class Renderer;

// The picture-memory policy across scene changes, as one hook for the frame loop: the texture cache keeps
// the pictures the left scene let go for the entering one and frees the rest a frame later; then the
// renderer frees its copies of them, and makes the copy of the picture decoded ahead between frames, and
// the copies a screen asked for ahead (CopiesAhead), one a frame.
class PictureKeeping : public SceneChangeHook {
public:
    // The renderer whose copies follow the cache; none by default.
    void drawWith(Renderer* renderer) { renderer_ = renderer; }

    void frameStarting() override;
    void sceneLeaving() override;
    void sceneEntered(const Node* scene) override;
    void frameDrawn() override;

private:
    Renderer* renderer_ = nullptr;
    bool sceneEnteredThisFrame_ = false;
};

} // namespace engine
