#include "audio/MixerCache.h"

namespace engine {

// Must run while the mixer is still open, which is why MixerAudio resets its cache before closing
// the device.
MixerCache::~MixerCache() {
    for (auto& [file, chunk] : chunks_) {
        Mix_FreeChunk(chunk);
    }
    freeAllMusic();
}

bool MixerCache::loadChunk(const std::string& file, const std::string& path) {
    // Loading again would overwrite the stored pointer and leak the first chunk.
    if (chunks_.count(file) != 0) {
        return true;
    }
    // Effects are told by their content, whatever their names say.
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    if (chunk == nullptr) {
        return false;
    }
    chunks_[file] = chunk;
    return true;
}

Mix_Chunk* MixerCache::chunk(const std::string& file) const {
    auto it = chunks_.find(file);
    return it == chunks_.end() ? nullptr : it->second;
}

void MixerCache::freeChunk(const std::string& file) {
    auto it = chunks_.find(file);
    if (it != chunks_.end()) {
        Mix_FreeChunk(it->second);
        chunks_.erase(it);
    }
}

bool MixerCache::loadMusic(const std::string& file, const std::string& path) {
    if (musics_.count(file) != 0) {
        return true;
    }
    // Opened from a stream, the mixer tells the format by the content; by path it goes by the extension,
    // and the game's Ogg Opus tracks keep .mp3 names.
    SDL_RWops* stream = SDL_RWFromFile(path.c_str(), "rb");
    if (stream == nullptr) {
        return false; // SDL's error says why, as the mixer's would
    }
    Mix_Music* music = Mix_LoadMUS_RW(stream, 1);
    if (music == nullptr) {
        return false;
    }
    musics_[file] = music;
    return true;
}

Mix_Music* MixerCache::music(const std::string& file) const {
    auto it = musics_.find(file);
    return it == musics_.end() ? nullptr : it->second;
}

void MixerCache::freeAllMusic() {
    for (auto& [file, music] : musics_) {
        Mix_FreeMusic(music);
    }
    // The pointers are dead after the loop; dropping them keeps later lookups from returning freed
    // music.
    musics_.clear();
}

} // namespace engine
