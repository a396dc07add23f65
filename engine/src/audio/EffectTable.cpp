/*
 * Records effects by id, each with its file, loop flag and paused flag. It touches no sound
 * itself: callers look up, mark or remove entries here and act on the answers.
 */
#include "engine/audio/EffectTable.h"

namespace engine {

unsigned EffectTable::add(const std::string& file, bool loop) {
    // Skipping 0 and live ids keeps ids unique even after the counter wraps.
    do {
        ++lastId_;
    } while (lastId_ == 0 || entries_.count(lastId_) != 0);
    entries_[lastId_] = Entry{file, loop, false};
    return lastId_;
}

// The pointer leads into the table, so it must not be used after that id is removed.
const EffectTable::Entry* EffectTable::find(unsigned id) const {
    auto it = entries_.find(id);
    return it == entries_.end() ? nullptr : &it->second;
}

// True means the flag really changed; an unknown id and a repeated pause both give false.
bool EffectTable::setPaused(unsigned id, bool paused) {
    auto it = entries_.find(id);
    if (it == entries_.end() || it->second.paused == paused) {
        return false;
    }
    it->second.paused = paused;
    return true;
}

bool EffectTable::remove(unsigned id) {
    return entries_.erase(id) != 0;
}

// The ids are copied out, so the caller can remove entries while looping over the result.
std::vector<unsigned> EffectTable::ids() const {
    std::vector<unsigned> out;
    for (const auto& [id, entry] : entries_) {
        out.push_back(id);
    }
    return out;
}

std::vector<unsigned> EffectTable::idsOf(const std::string& file) const {
    std::vector<unsigned> out;
    for (const auto& [id, entry] : entries_) {
        if (entry.file == file) {
            out.push_back(id);
        }
    }
    return out;
}

std::vector<unsigned> EffectTable::idsPaused(bool paused) const {
    std::vector<unsigned> out;
    for (const auto& [id, entry] : entries_) {
        if (entry.paused == paused) {
            out.push_back(id);
        }
    }
    return out;
}

} // namespace engine
