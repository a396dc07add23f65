#pragma once

#include <mutex>
#include <vector>

namespace engine {

// Hands the mixer's "channel finished" notices from the audio thread to the game thread.
// SDL_mixer calls back with its audio lock held, so the lock here is only ever held for a push or a
// swap and never around a mixer call: the two locks cannot be taken in opposite orders.
class ChannelFinishQueue {
public:
    static void push(int channel);
    static std::vector<int> takeAll();

private:
    static std::mutex mutex_;
    static std::vector<int> channels_;
};

} // namespace engine
