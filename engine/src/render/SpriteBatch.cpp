/*
 * Gathers sprites that share one texture and turns away the rest, so that everything in the group
 * shows the same picture or nothing. The texture is looked up once, at creation, and each child is
 * compared with it by pointer when it is added. A refused child is logged and left out; the caller
 * gets no error.
 */
#include "engine/render/SpriteBatch.h"

#include "engine/base/Log.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextureCache.h"

namespace engine {

SpriteBatch* SpriteBatch::create(const std::string& textureFile, int capacity) {
    return makeAutoreleased<SpriteBatch>(textureFile, capacity);
}

// Succeeds even when the texture is missing; such a batch refuses every sprite that has one.
bool SpriteBatch::init(const std::string& textureFile, int) {
    texture_ = TextureCache::shared().get(textureFile);
    return true;
}

void SpriteBatch::addChild(Node* child, int zOrder, int tag) {
    if (!child) {
        return;
    }
    auto* sprite = dynamic_cast<Sprite*>(child);
    if (!sprite) {
        Log::warning("Sprite batch of " + textureName() + " refused a " + child->className() +
                     ": only sprites go in");
        return;
    }
    // An empty sprite (its frame went missing, already logged) draws nothing and may stay.
    if (sprite->texture() && sprite->texture() != texture_.get()) {
        Log::warning("Sprite batch of " + textureName() + " refused sprite " + sprite->frameName() +
                     ": it shows another texture");
        return;
    }
    Node::addChild(child, zOrder, tag);
}

std::string SpriteBatch::textureName() const {
    return texture_ ? texture_->path() : std::string("a missing texture");
}

} // namespace engine
