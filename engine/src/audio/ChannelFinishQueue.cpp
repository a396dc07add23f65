#include "audio/ChannelFinishQueue.h"

namespace engine {

std::mutex ChannelFinishQueue::mutex_;
std::vector<int> ChannelFinishQueue::channels_;

void ChannelFinishQueue::push(int channel) {
    std::lock_guard<std::mutex> lock(mutex_);
    channels_.push_back(channel);
}

std::vector<int> ChannelFinishQueue::takeAll() {
    // The swap leaves this spare room behind, so the audio thread seldom has to allocate.
    std::vector<int> taken;
    taken.reserve(16);
    std::lock_guard<std::mutex> lock(mutex_);
    taken.swap(channels_);
    return taken;
}

} // namespace engine
