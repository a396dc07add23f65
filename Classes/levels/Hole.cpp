/*
 * Builds a sprite from a named cached frame and an initial flag; init fails if the base sprite
 * fails or the frame is absent, leaving the flag unset.
 */
#include "levels/Hole.h"

#include "engine/render/FrameCache.h"

Hole* Hole::create(const std::string& frameName, bool closed) {
    return engine::makeAutoreleased<Hole>(frameName, closed);
}

bool Hole::init(const std::string& frameName, bool closed) {
    if (!engine::Sprite::init()) {
        return false;
    }
    // The frame cache logs the missing name.
    engine::SpriteFrame* frame = engine::FrameCache::shared().frame(frameName);
    if (!frame) {
        return false;
    }
    setFrame(frame);
    isClosed = closed;
    return true;
}
