#pragma once

#include <string>

namespace engine {

// One thing the audio engine did, as the observer and the headless runner see it.
struct AudioEvent {
    enum class Channel { Music, Effect };

    Channel channel = Channel::Effect;
    // play pause resume stop stopAll pauseAll resumeAll preload unload volume
    std::string op;
    std::string file;
    unsigned id = 0; // effects only; 0 on a play that started nothing
    bool loop = false;
    float volume = 0; // the channel's volume after the call
};

} // namespace engine
