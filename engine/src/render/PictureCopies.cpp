#include "render/PictureCopies.h"

#include "engine/base/Log.h"
#include "engine/render/PictureMemory.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteBatch.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Node.h"
#include "render/TextureMemory.h"

#include <SDL2/SDL.h>
#include <cstddef>
#include <cstring>
#include <set>
#include <utility>

namespace engine {

namespace {

struct Shown {
    std::unordered_set<const Texture*> textures;
    // Of pictures in parts: the parts their sprites' frames lie in.
    std::set<std::pair<const Texture*, int>> parts;
};

void collectShown(const Node& node, Shown& shown) {
    if (const auto* sprite = dynamic_cast<const Sprite*>(&node); sprite && sprite->texture()) {
        const Texture* texture = sprite->texture();
        shown.textures.insert(texture);
        if (!texture->parts().empty()) {
            shown.parts.emplace(texture, texture->partHolding(sprite->getFrame()->texelArea()));
        }
    } else if (const auto* batch = dynamic_cast<const SpriteBatch*>(&node); batch && batch->texture()) {
        shown.textures.insert(batch->texture());
    }
    for (const auto& child : node.getChildren()) {
        collectShown(*child, shown);
    }
}

} // namespace

PictureCopies::PictureCopies(SDL_Renderer* renderer, std::uint32_t format, bool streaming)
    : renderer_(renderer), format_(format), streaming_(streaming) {}

void PictureCopies::releaseAll() {
    for (Texture* texture : uploads_) {
        TextureUploads::removeOwner(*texture, renderer_);
    }
    uploads_.clear();
    leftCopies_.clear();
}

void PictureCopies::sceneEntered(const Node& scene) {
    Shown shown;
    collectShown(scene, shown);
    leftCopies_.clear();
    for (Texture* texture : uploads_) {
        bool wanted = texture->isShownEverywhere() || TextureCache::shared().isAhead(texture) ||
                      shown.textures.count(texture);
        if (!texture->isFromFile() || TextureCache::shared().isLeft(texture)) {
            continue; // a texture the cache lets go a frame later takes its copies with it then
        }
        if (!wanted) {
            leftCopies_.push_back({texture, texture->serial(), AllParts});
            continue;
        }
        for (int part : TextureUploads::partsOf(*texture, renderer_)) {
            if (texture->isPartApart(part) && !shown.parts.count({texture, part})) {
                leftCopies_.push_back({texture, texture->serial(), part});
            }
        }
    }
}

void PictureCopies::dropLeft() {
    for (const LeftCopy& left : leftCopies_) {
        Texture* texture = left.texture;
        if (!uploads_.count(texture) || texture->serial() != left.serial) {
            continue;
        }
        if (left.part == AllParts) {
            TextureUploads::removeOwner(*texture, renderer_);
        } else {
            TextureUploads::removePart(*texture, renderer_, left.part);
        }
        if (TextureUploads::partsOf(*texture, renderer_).empty()) {
            uploads_.erase(texture);
        }
    }
    leftCopies_.clear();
}

void PictureCopies::prepare(Texture& texture) {
    if (!texture.parts().empty()) {
        return; // a picture in parts is shown everywhere, its copies made as the screens draw them
    }
    bool tried = false;
    TextureUploads::find(texture, renderer_, 0, tried);
    std::size_t copyBytes =
        static_cast<std::size_t>(texture.width()) * static_cast<std::size_t>(texture.height()) * 4;
    if (tried || !texture.isDecodeFinished() ||
        PictureMemory::bytes() + copyBytes > PictureMemory::AheadBudget) {
        return;
    }
    copyOf(texture, 0);
}

bool PictureCopies::prepareCopy(Texture& texture, PixelRect texels) {
    int part = texture.partHolding(texels);
    if (!texture.parts().empty() && part == static_cast<int>(texture.parts().size())) {
        return false;
    }
    bool tried = false;
    TextureUploads::find(texture, renderer_, part, tried);
    PixelRect area = texture.partArea(part);
    std::size_t copyBytes = static_cast<std::size_t>(area.w) * static_cast<std::size_t>(area.h) * 4;
    if (tried || area.empty() || !texture.isDecodeFinished() ||
        PictureMemory::bytes() + copyBytes > PictureMemory::AheadBudget) {
        return false;
    }
    return copyOf(texture, part) != nullptr;
}

// A picture in parts drawn from outside them is copied whole, which costs its full size in memory.
int PictureCopies::partFor(const Texture& texture, PixelRect texels) {
    int part = texture.partHolding(texels);
    bool wholeOfParts = !texture.parts().empty() && part == static_cast<int>(texture.parts().size());
    if (wholeOfParts && wholeCopiesReported_.insert(texture.serial()).second) {
        Log::warning(Log::format("Texels %d,%d %dx%d of %s lie in none of its parts: it is copied whole",
                                 texels.x, texels.y, texels.w, texels.h, texture.path().c_str()));
    }
    return part;
}

PictureCopies::PartCopy PictureCopies::holding(Texture& texture, PixelRect texels) {
    int part = partFor(texture, texels);
    return {copyOf(texture, part), texture.partArea(part)};
}

SDL_Texture* PictureCopies::copyOf(Texture& texture, int part) {
    bool tried = false;
    if (SDL_Texture* copy = TextureUploads::find(texture, renderer_, part, tried); tried) {
        return copy;
    }
    SDL_Texture* copy = nullptr;
    PixelRect area = texture.partArea(part);
    std::size_t copyBytes = static_cast<std::size_t>(area.w) * static_cast<std::size_t>(area.h) * 4;
    if (PictureMemory::bytes() + copyBytes > PictureMemory::AheadBudget) {
        // Their room first.
        TextureCache::shared().dropLeft();
        dropLeft();
    }
    if (!area.empty()) {
        // Off-screen, our own blits read the pixels of SDL's copy, which only a streaming texture lends.
        int access = streaming_ ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC;
        copy = SDL_CreateTexture(renderer_, format_, access, area.w, area.h);
    }
    if (copy) {
        if (!fillFromElsewhere(copy, texture, part, area)) {
            fill(copy, format_, texture, area);
        }
        SDL_SetTextureBlendMode(copy, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(copy, SDL_ScaleModeLinear);
    } else if (!area.empty()) {
        Log::error(Log::format("Texture %s (%dx%d) could not be uploaded: %s", texture.path().c_str(), area.w,
                               area.h, SDL_GetError()));
    }
    // A picture read from a file lets its own pixels go; one in parts keeps them packed per part.
    texture.memory().releasePixels();
    TextureUploads::add(texture, renderer_, part, copy, copyBytes, uploads_);
    return copy;
}

// A picture read from a file has let its pixels go once copied, and reading them again means decoding the
// whole file; another off-screen renderer's copy of the same part holds the very texels this copy would be
// filled with, in the same layout. Only a streaming copy lends its pixels, and a file's picture never
// changes.
bool PictureCopies::fillFromElsewhere(SDL_Texture* copy, const Texture& texture, int part,
                                      PixelRect area) const {
    if (!streaming_ || !texture.isFromFile()) {
        return false;
    }
    SDL_Texture* other = TextureUploads::findElsewhere(texture, renderer_, part);
    std::uint32_t otherFormat = 0;
    int otherAccess = 0;
    int otherWidth = 0;
    int otherHeight = 0;
    if (!other || SDL_QueryTexture(other, &otherFormat, &otherAccess, &otherWidth, &otherHeight) != 0 ||
        otherFormat != format_ || otherAccess != SDL_TEXTUREACCESS_STREAMING || otherWidth != area.w ||
        otherHeight != area.h) {
        return false;
    }
    void* source = nullptr;
    int sourcePitch = 0;
    if (SDL_LockTexture(other, nullptr, &source, &sourcePitch) != 0) {
        return false;
    }
    void* target = nullptr;
    int targetPitch = 0;
    if (SDL_LockTexture(copy, nullptr, &target, &targetPitch) != 0) {
        SDL_UnlockTexture(other);
        return false;
    }
    std::size_t rowBytes = static_cast<std::size_t>(area.w) * 4;
    for (int y = 0; y < area.h; ++y) {
        std::memcpy(static_cast<std::uint8_t*>(target) + static_cast<std::ptrdiff_t>(y) * targetPitch,
                    static_cast<const std::uint8_t*>(source) + static_cast<std::ptrdiff_t>(y) * sourcePitch,
                    rowBytes);
    }
    SDL_UnlockTexture(copy);
    SDL_UnlockTexture(other);
    return true;
}

// The pixels of the area go into the renderer's copy. A streaming copy in the surface's layout is written in
// place, in one pass over the pixels.
void PictureCopies::fill(SDL_Texture* copy, std::uint32_t format, const Texture& texture, PixelRect area) {
    bool whole = area == PixelRect{0, 0, texture.width(), texture.height()};
    void* locked = nullptr;
    int lockedPitch = 0;
    if (format == SDL_PIXELFORMAT_RGBA32 && whole) {
        SDL_UpdateTexture(copy, nullptr, texture.pixels().data(), texture.width() * 4);
    } else if (format == SDL_PIXELFORMAT_ARGB8888 &&
               SDL_LockTexture(copy, nullptr, &locked, &lockedPitch) == 0) {
        texture.writePixels(static_cast<std::uint8_t*>(locked), lockedPitch, PixelOrder::ArgbWords, area);
        SDL_UnlockTexture(copy);
    } else {
        int pitch = area.w * 4;
        std::vector<std::uint8_t> rgba(static_cast<std::size_t>(pitch) * static_cast<std::size_t>(area.h));
        texture.writePixels(rgba.data(), pitch, PixelOrder::Rgba, area);
        if (format != SDL_PIXELFORMAT_RGBA32) {
            std::vector<std::uint8_t> converted(rgba.size());
            SDL_ConvertPixels(area.w, area.h, SDL_PIXELFORMAT_RGBA32, rgba.data(), pitch, format,
                              converted.data(), pitch);
            rgba.swap(converted);
        }
        SDL_UpdateTexture(copy, nullptr, rgba.data(), pitch);
    }
}

} // namespace engine
