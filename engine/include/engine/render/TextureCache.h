#pragma once

#include "engine/base/RefPtr.h"
#include "engine/render/Texture.h"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace engine {

// Textures by resource file name, loaded once.
class TextureCache {
public:
    static TextureCache& shared();
    // Loaded from the director's resource folder; null when it cannot be read (logged once per name).
    Texture* get(const std::string& file);
    // Drops the textures nothing else holds; while a scene change holds them, they wait for its end.
    void removeUnused();
    // Between the two, textures the leaving scene lets go are held for the entering one (a level played
    // again finds its sheet decoded); the end leaves what the entering scene did not take up.
    void holdForSceneChange();
    // Starts decoding a picture about to be needed (the next level's sheet) on a worker thread: the picture
    // "ahead". It is kept, across scene changes, until it is asked for or another picture is decoded ahead.
    void prefetch(const std::string& file);
    // Whether the texture is the one decoded ahead and not yet asked for.
    bool isAhead(const Texture* texture) const;
    // That texture, or null.
    Texture* ahead() const { return ahead_.get(); }
    // The "left" textures, those the left scene let go and the entering one did not take up, wait for the
    // next frame (freeing a sheet's copy takes a millisecond the entering scene's first frame need not pay),
    // unless a new copy needs their room first: then dropLeft frees them.
    void endSceneChange();
    void dropLeft();
    bool isLeft(const Texture* texture) const;
    void clear();
    std::size_t size() const { return textures_.size(); }

private:
    std::map<std::string, RefPtr<Texture>> textures_;
    std::map<std::string, RefPtr<Texture>> held_;
    std::vector<RefPtr<Texture>> left_;
    std::string aheadFile_;
    RefPtr<Texture> ahead_;
    bool holding_ = false;
    std::set<std::string> reportedMissing_;
};

} // namespace engine
