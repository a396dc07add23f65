#include "engine/render/PictureKeeping.h"

#include "engine/render/CopiesAhead.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "render/FrameTurns.h"

namespace engine {

// What the scene left a frame ago goes now, not as the next scene's first frame is drawn.
void PictureKeeping::frameStarting() {
    FrameTurns::frameStarting();
    TextureCache::shared().dropLeft();
    if (renderer_) {
        renderer_->frameStarting();
    }
}

void PictureKeeping::sceneLeaving() {
    CopiesAhead::forget();
    TextureCache::shared().holdForSceneChange();
    if (renderer_) {
        renderer_->sceneLeaving();
    }
}

// The cache first: the renderer leaves the copies of the textures the cache lets go to them.
void PictureKeeping::sceneEntered(const Node* scene) {
    sceneEnteredThisFrame_ = true;
    TextureCache::shared().endSceneChange();
    if (renderer_) {
        renderer_->sceneEntered(scene);
    }
}

// A worker decoding ahead takes its next short turn. A scene's first frame has enough to do without the
// copies its screen asked for ahead.
void PictureKeeping::frameDrawn() {
    FrameTurns::frameDrawn();
    if (renderer_) {
        renderer_->frameDrawn();
        if (!sceneEnteredThisFrame_) {
            CopiesAhead::makeNext(*renderer_);
        }
    }
    sceneEnteredThisFrame_ = false;
}

} // namespace engine
