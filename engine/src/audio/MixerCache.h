#pragma once

#include <SDL_mixer.h>
#include <map>
#include <string>

namespace engine {

// Decoded effects and opened tracks, by file name, freed with the cache.
class MixerCache {
public:
    MixerCache() = default;
    MixerCache(const MixerCache&) = delete;
    MixerCache& operator=(const MixerCache&) = delete;
    ~MixerCache();

    bool loadChunk(const std::string& file, const std::string& path);
    Mix_Chunk* chunk(const std::string& file) const;
    // Freeing a chunk halts the channels still playing it.
    void freeChunk(const std::string& file);

    bool loadMusic(const std::string& file, const std::string& path);
    Mix_Music* music(const std::string& file) const;
    void freeAllMusic();

private:
    std::map<std::string, Mix_Chunk*> chunks_;
    std::map<std::string, Mix_Music*> musics_;
};

} // namespace engine
