#include "render/TextureUploads.h"

#include "engine/render/PictureMemory.h"
#include "engine/render/Texture.h"

#include <SDL2/SDL.h>
#include <algorithm>
#include <memory>

namespace engine {

SDL_Texture* TextureUploads::find(const Texture& texture, const SDL_Renderer* owner, bool& found) {
    found = false;
    TextureUploads* uploads = of(texture);
    if (!uploads) {
        return nullptr;
    }
    for (const Entry& entry : uploads->entries_) {
        if (entry.owner == owner) {
            found = true;
            return entry.copy;
        }
    }
    return nullptr;
}

void TextureUploads::add(Texture& texture, SDL_Renderer* owner, SDL_Texture* copy, Registry& registry) {
    TextureUploads* uploads = of(texture);
    if (!uploads) {
        auto made = std::make_unique<TextureUploads>();
        made->texture_ = &texture;
        uploads = made.get();
        texture.uploaded = std::move(made);
    }
    std::size_t bytes =
        copy ? static_cast<std::size_t>(texture.width()) * static_cast<std::size_t>(texture.height()) * 4 : 0;
    PictureMemory::add(bytes);
    uploads->entries_.push_back({owner, copy, &registry, bytes});
    registry.insert(&texture);
}

void TextureUploads::removeOwner(Texture& texture, const SDL_Renderer* owner) {
    TextureUploads* uploads = of(texture);
    if (!uploads) {
        return;
    }
    auto& entries = uploads->entries_;
    for (auto it = entries.begin(); it != entries.end();) {
        if (it->owner == owner) {
            if (it->copy) {
                SDL_DestroyTexture(it->copy);
            }
            PictureMemory::remove(it->bytes);
            it = entries.erase(it);
        } else {
            ++it;
        }
    }
    if (entries.empty()) {
        texture.uploaded.reset();
    }
}

TextureUploads::~TextureUploads() {
    for (const Entry& entry : entries_) {
        entry.registry->erase(texture_);
        if (entry.copy) {
            SDL_DestroyTexture(entry.copy);
        }
        PictureMemory::remove(entry.bytes);
    }
}

TextureUploads* TextureUploads::of(const Texture& texture) {
    // Only this renderer hangs uploads on textures.
    return static_cast<TextureUploads*>(texture.uploaded.get());
}

} // namespace engine
