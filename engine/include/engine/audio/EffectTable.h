#pragma once

#include <map>
#include <string>
#include <vector>

namespace engine {

// The effects that are alive, by id. Ids count up from 1 and are never handed out twice while alive,
// so a stale id held by the game cannot reach a newer effect.
class EffectTable {
public:
    struct Entry {
        std::string file;
        bool loop = false;
        bool paused = false;
    };

    unsigned add(const std::string& file, bool loop);
    const Entry* find(unsigned id) const;
    // True when the pause state changed.
    bool setPaused(unsigned id, bool paused);
    bool remove(unsigned id);
    void clear() { entries_.clear(); }

    std::vector<unsigned> ids() const;
    std::vector<unsigned> idsOf(const std::string& file) const;
    std::vector<unsigned> idsPaused(bool paused) const;
    std::size_t size() const { return entries_.size(); }

private:
    std::map<unsigned, Entry> entries_;
    unsigned lastId_ = 0;
};

} // namespace engine
