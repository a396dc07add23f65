#include "engine/render/PictureKeeping.h"

#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "render/FrameTurns.h"

namespace engine {

// What the scene left a frame ago goes now, not as the next scene's first frame is drawn.
void PictureKeeping::frameStarting() {
    TextureCache::shared().dropLeft();
    if (renderer_) {
        renderer_->frameStarting();
    }
}

void PictureKeeping::sceneLeaving() {
    TextureCache::shared().holdForSceneChange();
    if (renderer_) {
        renderer_->sceneLeaving();
    }
}

// The cache first: the renderer leaves the copies of the textures the cache lets go to them.
void PictureKeeping::sceneEntered(const Node* scene) {
    TextureCache::shared().endSceneChange();
    if (renderer_) {
        renderer_->sceneEntered(scene);
    }
}

// A worker decoding ahead takes its next short turn.
void PictureKeeping::frameDrawn() {
    FrameTurns::frameDrawn();
    if (renderer_) {
        renderer_->frameDrawn();
    }
}

} // namespace engine
