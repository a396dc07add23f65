#pragma once

#include <vector>

namespace engine {

// Which effect id occupies which mixer channel. A channel stays taken from the moment an effect starts
// on it until its "finished" notice has been taken in, even if the id was stopped before: picking the
// channel ourselves, only when it is free by this table, means a late notice can never be mistaken for
// the end of a newer effect on the same channel.
class EffectChannels {
public:
    explicit EffectChannels(int count)
        : occupants_(static_cast<std::size_t>(count)), taken_(occupants_.size()) {}

    int count() const { return static_cast<int>(occupants_.size()); }
    void grow(int count);
    // -1 when every channel is taken.
    int firstFree() const;
    void occupy(int channel, unsigned id);
    // The channel finished: it becomes free; returns the id that was on it (0 when none).
    unsigned release(int channel);
    int channelOf(unsigned id) const;

private:
    bool valid(int channel) const { return channel >= 0 && channel < count(); }

    std::vector<unsigned> occupants_;
    std::vector<bool> taken_;
};

} // namespace engine
