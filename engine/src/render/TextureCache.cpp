/*
 * Finds or loads pictures by file name and holds a counted reference to each one it stores. A
 * picture read ahead for a coming screen waits in ahead_ and moves to textures_ once get asks for
 * it. Between holdForSceneChange and endSceneChange, removeUnused sets pictures aside in held_
 * instead of letting them go, and get can still bring them back. What nobody took back ends in
 * left_, which get does not search, until dropLeft. A reference count of 1 means that the cache
 * alone holds the picture.
 */
#include "engine/render/TextureCache.h"

#include "engine/app/Stage.h"
#include "engine/base/Log.h"
#include "engine/platform/LowPriorityStart.h"
#include "engine/platform/ResourcePaths.h"
#include "render/LaunchDecoding.h"
#include "render/TextureMemory.h"

#include <algorithm>

namespace engine {

TextureCache::TextureCache() : launching_(std::make_unique<LaunchDecoding>()) {}
TextureCache::~TextureCache() = default;

TextureCache& TextureCache::shared() {
    static TextureCache cache;
    return cache;
}

// The pointer is borrowed: the picture lives while the cache or a RefPtr elsewhere holds it. Null
// means that the file could not be read.
Texture* TextureCache::get(const std::string& file) {
    if (auto found = textures_.find(file); found != textures_.end()) {
        return found->second.get();
    }
    std::string path = Stage::resources().resolve(file);
    if (auto early = findAhead(file); early != ahead_.end()) {
        RefPtr<Texture> texture = std::move(early->texture);
        ahead_.erase(early);
        // The same name may resolve to another path by now. The picture read ahead is then dropped
        // and the search goes on as if it had not been there.
        if (texture->path() == path) {
            textures_[file] = texture;
            return texture.get();
        }
    }
    if (auto kept = held_.find(file); kept != held_.end()) {
        Texture* texture = kept->second.get();
        textures_[file] = std::move(kept->second);
        held_.erase(kept);
        return texture;
    }
    if (Texture* decoded = launching_->take(file, path)) {
        textures_[file] = decoded;
        return decoded;
    }
    std::string error;
    Texture* texture = Texture::readFile(path, error);
    if (!texture) {
        // insert reports true for a new name only, so a file asked for again and again warns once.
        // A later success forgets the name, and a new failure is told again.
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
        // The reference moves to held_, so the next scene can have the picture without its file
        // being read again.
        if (holding_) {
            held_[it->first] = std::move(it->second);
        }
        it = textures_.erase(it);
    }
}

std::vector<TextureCache::Ahead>::iterator TextureCache::findAhead(const std::string& file) {
    return std::find_if(ahead_.begin(), ahead_.end(), [&](const Ahead& early) { return early.file == file; });
}

void TextureCache::prefetch(const std::string& file) {
    startAhead(file, false);
}

void TextureCache::prefetchOnGuess(const std::string& file) {
    startAhead(file, true);
}

void TextureCache::startAhead(const std::string& file, bool guessed) {
    if (auto early = findAhead(file); early != ahead_.end()) {
        // On its way; a guess that came true is the next scene's now.
        if (!guessed && early->guessed) {
            Ahead known = std::move(*early);
            known.guessed = false;
            ahead_.erase(early);
            // At the back it counts as the newest: keepAhead drops from the front, and ahead()
            // searches from the back.
            ahead_.push_back(std::move(known));
        }
        return;
    }
    // A picture loaded already (the level just left) is kept as it is, copy and all.
    Texture* texture = get(file);
    if (!texture) {
        return;
    }
    // ahead_ must take its reference before textures_ gives up its own, or the picture could be
    // destroyed in between.
    keepAhead(file, texture, guessed);
    textures_.erase(file);
}

void TextureCache::decodeForLaunch(const std::string& file, const ResourcePaths& resources) {
    if (findAhead(file) == ahead_.end() && !textures_.count(file) && !held_.count(file)) {
        launching_->start(file, resources.resolve(file));
    }
}

void TextureCache::keepAhead(const std::string& file, Texture* texture, bool guessed) {
    // A screen that may come next: its decoding never slows the frames of the one shown.
    LowPriorityStart::run([texture] { texture->decodeInBackground(); });
    ahead_.push_back({file, texture, guessed});
    // The new picture counts too, so when there are too many the oldest goes, guessed or not.
    if (ahead_.size() > MostAhead) {
        ahead_.erase(ahead_.begin());
    }
}

bool TextureCache::wasDrawn(const std::string& file) const {
    auto found = textures_.find(file);
    return found != textures_.end() && found->second->memory().uploaded != nullptr;
}

Texture* TextureCache::isAheadFile(const std::string& file) {
    auto early = findAhead(file);
    return early == ahead_.end() ? nullptr : early->texture.get();
}

Texture* TextureCache::ahead() const {
    auto known =
        std::find_if(ahead_.rbegin(), ahead_.rend(), [](const Ahead& early) { return !early.guessed; });
    return known == ahead_.rend() ? nullptr : known->texture.get();
}

bool TextureCache::isAhead(const Texture* texture) const {
    return std::any_of(ahead_.begin(), ahead_.end(),
                       [texture](const Ahead& early) { return early.texture.get() == texture; });
}

void TextureCache::holdForSceneChange() {
    holding_ = true;
}

// Pictures that are still unused join those left in held_. They stay in memory until dropLeft, so
// ending the change frees none of them.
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
    ahead_.clear();
    launching_->clear();
    reportedMissing_.clear();
}

} // namespace engine
