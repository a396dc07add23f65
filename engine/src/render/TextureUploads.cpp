#include "render/TextureUploads.h"

#include "engine/render/Texture.h"

#include <SDL2/SDL.h>
#include <algorithm>

namespace engine {

SDL_Texture* TextureUploads::find(const Texture& texture, const SDL_Renderer* owner, bool& found) {
    found = false;
    auto* uploads = static_cast<TextureUploads*>(texture.uploaded);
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
    auto* uploads = static_cast<TextureUploads*>(texture.uploaded);
    if (!uploads) {
        uploads = new TextureUploads();
        uploads->texture_ = &texture;
        texture.uploaded = uploads;
        texture.freeUploaded = freeAll;
    }
    uploads->entries_.push_back({owner, copy, &registry});
    registry.insert(&texture);
}

void TextureUploads::removeOwner(Texture& texture, const SDL_Renderer* owner) {
    auto* uploads = static_cast<TextureUploads*>(texture.uploaded);
    if (!uploads) {
        return;
    }
    auto& entries = uploads->entries_;
    for (auto it = entries.begin(); it != entries.end();) {
        if (it->owner == owner) {
            if (it->copy) {
                SDL_DestroyTexture(it->copy);
            }
            it = entries.erase(it);
        } else {
            ++it;
        }
    }
    if (entries.empty()) {
        delete uploads;
        texture.uploaded = nullptr;
        texture.freeUploaded = nullptr;
    }
}

void TextureUploads::freeAll(void* opaque) {
    auto* uploads = static_cast<TextureUploads*>(opaque);
    for (const Entry& entry : uploads->entries_) {
        entry.registry->erase(uploads->texture_);
        if (entry.copy) {
            SDL_DestroyTexture(entry.copy);
        }
    }
    uploads->texture_->uploaded = nullptr;
    delete uploads;
}

} // namespace engine
