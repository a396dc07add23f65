/*
 * Keeps two parallel arrays indexed by channel number, the id and the taken flag, which must stay
 * equally long. MixerAudio asks for a free channel, starts the sound, then occupies it; release
 * follows when the finish notice is drained.
 */
#include "audio/EffectChannels.h"

namespace engine {

void EffectChannels::grow(int count) {
    // A smaller count is ignored, since shrinking would drop entries of channels still in use.
    if (count > this->count()) {
        occupants_.resize(static_cast<std::size_t>(count), 0);
        taken_.resize(static_cast<std::size_t>(count), false);
    }
}

int EffectChannels::firstFree() const {
    for (int channel = 0; channel < count(); ++channel) {
        if (!taken_[static_cast<std::size_t>(channel)]) {
            return channel;
        }
    }
    return -1;
}

void EffectChannels::occupy(int channel, unsigned id) {
    if (valid(channel)) {
        occupants_[static_cast<std::size_t>(channel)] = id;
        taken_[static_cast<std::size_t>(channel)] = true;
    }
}

unsigned EffectChannels::release(int channel) {
    if (!valid(channel)) {
        return 0;
    }
    auto index = static_cast<std::size_t>(channel);
    unsigned id = occupants_[index];
    occupants_[index] = 0;
    taken_[index] = false;
    return id;
}

int EffectChannels::channelOf(unsigned id) const {
    for (int channel = 0; channel < count(); ++channel) {
        // Free slots hold 0, so without this test a lookup of 0 would match one of them.
        if (id != 0 && occupants_[static_cast<std::size_t>(channel)] == id) {
            return channel;
        }
    }
    return -1;
}

} // namespace engine
