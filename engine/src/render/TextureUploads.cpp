/*
 * Keeps the SDL textures made from a picture, one entry per renderer and part, in an object that
 * hangs on the picture's TextureMemory. add creates that object with the first entry, and removing
 * the last entry destroys it. Each entry also remembers its bytes for PictureMemory and the
 * registry that lists the picture. When the object dies with entries left, it takes the picture
 * out of their registries and destroys the copies.
 */
#include "render/TextureUploads.h"

#include "engine/render/PictureMemory.h"
#include "engine/render/Texture.h"
#include "render/TextureMemory.h"

#include <SDL2/SDL.h>
#include <algorithm>
#include <memory>

namespace engine {

// An entry may hold a null copy, so null alone does not tell whether one exists: found is true for
// such an entry and false when there is none.
SDL_Texture* TextureUploads::find(const Texture& texture, const SDL_Renderer* owner, int part, bool& found) {
    found = false;
    TextureUploads* uploads = of(texture);
    if (!uploads) {
        return nullptr;
    }
    for (const Entry& entry : uploads->entries_) {
        if (entry.owner == owner && entry.part == part) {
            found = true;
            return entry.copy;
        }
    }
    return nullptr;
}

SDL_Texture* TextureUploads::findElsewhere(const Texture& texture, const SDL_Renderer* owner, int part) {
    TextureUploads* uploads = of(texture);
    if (!uploads) {
        return nullptr;
    }
    for (const Entry& entry : uploads->entries_) {
        if (entry.owner != owner && entry.part == part && entry.copy) {
            return entry.copy;
        }
    }
    return nullptr;
}

void TextureUploads::add(Texture& texture, SDL_Renderer* owner, int part, SDL_Texture* copy,
                         std::size_t bytes, Registry& registry) {
    TextureUploads* uploads = of(texture);
    if (!uploads) {
        auto made = std::make_unique<TextureUploads>();
        // Set before the object is hung on the texture, as the destructor passes it to the
        // registries.
        made->texture_ = &texture;
        uploads = made.get();
        texture.memory().uploaded = std::move(made);
    }
    bytes = copy ? bytes : 0;
    PictureMemory::add(bytes);
    // The registry is kept by address and must outlive the entry. An entry without a copy counts
    // zero bytes.
    uploads->entries_.push_back({owner, part, copy, &registry, bytes});
    registry.insert(&texture);
}

void TextureUploads::removePart(Texture& texture, const SDL_Renderer* owner, int part) {
    remove(texture, owner, false, part);
}

// To be called while the SDL renderer still exists: destroying a renderer frees its textures too,
// and the copies here would then point at nothing.
void TextureUploads::removeOwner(Texture& texture, const SDL_Renderer* owner) {
    remove(texture, owner, true, 0);
}

void TextureUploads::remove(Texture& texture, const SDL_Renderer* owner, bool allParts, int part) {
    TextureUploads* uploads = of(texture);
    if (!uploads) {
        return;
    }
    auto& entries = uploads->entries_;
    for (auto it = entries.begin(); it != entries.end();) {
        if (it->owner == owner && (allParts || it->part == part)) {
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
        // This destroys the object that uploads and entries refer to, so neither may be used
        // afterwards.
        texture.memory().uploaded.reset();
    }
}

// The list is a copy, so the caller may remove parts while going through it. Parts recorded
// without a copy are in it too.
std::vector<int> TextureUploads::partsOf(const Texture& texture, const SDL_Renderer* owner) {
    std::vector<int> parts;
    if (TextureUploads* uploads = of(texture)) {
        for (const Entry& entry : uploads->entries_) {
            if (entry.owner == owner) {
                parts.push_back(entry.part);
            }
        }
    }
    return parts;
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
    return static_cast<TextureUploads*>(texture.memory().uploaded.get());
}

} // namespace engine
