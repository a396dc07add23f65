#pragma once

#include "engine/base/RefPtr.h"
#include "engine/platform/ResourcePaths.h"
#include "engine/render/Texture.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace engine {

class LaunchDecoding;

// Textures by resource file name, loaded once.
class TextureCache {
public:
    TextureCache();
    ~TextureCache();
    static TextureCache& shared();
    // Loaded from the director's resource folder; null when it cannot be read (logged once per name).
    Texture* get(const std::string& file);
    // Drops the textures nothing else holds; while a scene change holds them, they wait for its end.
    void removeUnused();
    // Between the two, textures the leaving scene lets go are held for the entering one (a level played
    // again finds its sheet decoded); the end leaves what the entering scene did not take up.
    void holdForSceneChange();
    // Starts decoding a picture about to be needed (the next level's sheet, the sheets of the screen a
    // pressed button leads to) on a worker thread: a picture "ahead". It is kept, across scene changes,
    // until it is asked for or MostAhead newer pictures are decoded ahead.
    void prefetch(const std::string& file);
    // The same on a guess (a screen the player may pick): decoded ahead, but no renderer copies it before a
    // scene draws it, as a copy made between frames costs one frame of the screen shown a sheet's copy. A
    // prefetch of it later makes it the next scene's.
    void prefetchOnGuess(const std::string& file);
    // At launch, before the director has its resources: the first scene's pictures decode whole on workers
    // while the host opens its window and settings, and the scene's get() takes them decoded. One read
    // from elsewhere than the director's resources is never taken for it.
    void decodeForLaunch(const std::string& file, const ResourcePaths& resources);
    // Whether the picture is loaded and a renderer has copied it before: decoding it ahead again would
    // decode it twice, once on a worker and once more for the copy it lost.
    bool wasDrawn(const std::string& file) const;
    // The picture decoded ahead for the file and not yet asked for, or null.
    Texture* isAheadFile(const std::string& file);
    // Whether the texture is one decoded ahead and not yet asked for.
    bool isAhead(const Texture* texture) const;
    // The newest of them asked for by prefetch, the one the next scene is known to draw, or null.
    Texture* ahead() const;
    static constexpr std::size_t MostAhead = 4;
    // The "left" textures, those the left scene let go and the entering one did not take up, wait for the
    // next frame (freeing a sheet's copy takes a millisecond the entering scene's first frame need not pay),
    // unless a new copy needs their room first: then dropLeft frees them.
    void endSceneChange();
    void dropLeft();
    bool isLeft(const Texture* texture) const;
    void clear();
    std::size_t size() const { return textures_.size(); }

private:
    struct Ahead {
        std::string file;
        RefPtr<Texture> texture;
        bool guessed = false;
    };
    std::vector<Ahead>::iterator findAhead(const std::string& file);
    void startAhead(const std::string& file, bool guessed);
    void keepAhead(const std::string& file, Texture* texture, bool guessed);
    std::map<std::string, RefPtr<Texture>> textures_;
    std::map<std::string, RefPtr<Texture>> held_;
    std::vector<RefPtr<Texture>> left_;
    // Oldest first.
    std::vector<Ahead> ahead_;
    bool holding_ = false;
    std::set<std::string> reportedMissing_;
    std::unique_ptr<LaunchDecoding> launching_;
};

} // namespace engine
