#pragma once

#include <string>

namespace engine {

// One thing the audio engine did, as the observer and the headless runner see it.
struct AudioEvent {
    enum class Channel { Music, Effect };
    enum class Op { Play, Pause, Resume, Stop, StopAll, PauseAll, ResumeAll, Preload, Unload, Volume };

    Channel channel = Channel::Effect;
    Op op = Op::Play;
    std::string file;
    unsigned id = 0; // effects only; 0 on a play that started nothing
    bool loop = false;
    float volume = 0; // the channel's volume after the call

    // The name the event logs use: "play", "stopAll", ...
    const char* opName() const;
    // Whether the call was about one effect or the music, rather than all effects or a cache entry.
    bool onOneSound() const {
        return op == Op::Play || op == Op::Pause || op == Op::Resume || op == Op::Stop;
    }
};

} // namespace engine
