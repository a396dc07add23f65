#include "engine/render/TextureCache.h"

#include "engine/app/Stage.h"
#include "engine/base/Log.h"
#include "engine/platform/ResourcePaths.h"

#include <algorithm>

namespace engine {

TextureCache& TextureCache::shared() {
    static TextureCache cache;
    return cache;
}

Texture* TextureCache::get(const std::string& file) {
    if (auto found = textures_.find(file); found != textures_.end()) {
        return found->second.get();
    }
    if (ahead_ && file == aheadFile_) {
        Texture* texture = ahead_.get();
        textures_[file] = std::move(ahead_);
        ahead_.reset();
        return texture;
    }
    if (auto kept = held_.find(file); kept != held_.end()) {
        Texture* texture = kept->second.get();
        textures_[file] = std::move(kept->second);
        held_.erase(kept);
        return texture;
    }
    std::string path = Stage::resources().resolve(file);
    std::string error;
    Texture* texture = Texture::readFile(path, error);
    if (!texture) {
        if (reportedMissing_.insert(file).second) {
            Log::warning("Image " + file + " could not be loaded from " + path + ": " + error);
        }
        return nullptr;
    }
    reportedMissing_.erase(file);
    textures_[file] = texture;
    return texture;
}

void TextureCache::removeUnused() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second->referenceCount() != 1) {
            ++it;
            continue;
        }
        if (holding_) {
            held_[it->first] = std::move(it->second);
        }
        it = textures_.erase(it);
    }
}

void TextureCache::prefetch(const std::string& file) {
    if (ahead_ && file == aheadFile_) {
        return; // on its way
    }
    // A picture loaded already (the level just left) is kept as it is, copy and all.
    ahead_.reset();
    Texture* texture = get(file);
    if (!texture) {
        return;
    }
    texture->decodeInBackground();
    aheadFile_ = file;
    ahead_ = texture;
    textures_.erase(file);
}

bool TextureCache::isAhead(const Texture* texture) const {
    return ahead_ && ahead_.get() == texture;
}

void TextureCache::holdForSceneChange() {
    holding_ = true;
}

void TextureCache::endSceneChange() {
    holding_ = false;
    for (auto& entry : held_) {
        left_.push_back(std::move(entry.second));
    }
    held_.clear();
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second->referenceCount() == 1) {
            left_.push_back(std::move(it->second));
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

void TextureCache::dropLeft() {
    left_.clear();
}

bool TextureCache::isLeft(const Texture* texture) const {
    return std::any_of(left_.begin(), left_.end(),
                       [texture](const RefPtr<Texture>& left) { return left.get() == texture; });
}

void TextureCache::clear() {
    textures_.clear();
    held_.clear();
    left_.clear();
    ahead_.reset();
    reportedMissing_.clear();
}

} // namespace engine
