#include "engine/render/SpriteBatch.h"

#include "engine/base/Log.h"
#include "engine/render/LanguageFiles.h"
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
    if (sprite->texture() && sprite->texture() != texture_.get() && !isEnglishTwin(*sprite->texture())) {
        Log::warning("Sprite batch of " + textureName() + " refused sprite " + sprite->frameName() +
                     ": it shows another texture");
        return;
    }
    Node::addChild(child, zOrder, tag);
}

bool SpriteBatch::isEnglishTwin(const Texture& texture) const {
    // The English frames of a sheet lie in a texture of their own, yet belong with the sheet's sprites.
    return texture_ && texture.path() == LanguageFiles::englishName(texture_->path());
}

std::string SpriteBatch::textureName() const {
    return texture_ ? texture_->path() : std::string("a missing texture");
}

} // namespace engine
