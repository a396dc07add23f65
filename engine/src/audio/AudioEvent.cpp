/*
 * Maps an audio event's operation to a fixed name; the strings are literals, so the caller must
 * not free them.
 */
#include "engine/audio/AudioEvent.h"

namespace engine {

const char* AudioEvent::opName() const {
    switch (op) {
    case Op::Play:
        return "play";
    case Op::Pause:
        return "pause";
    case Op::Resume:
        return "resume";
    case Op::Stop:
        return "stop";
    case Op::StopAll:
        return "stopAll";
    case Op::PauseAll:
        return "pauseAll";
    case Op::ResumeAll:
        return "resumeAll";
    case Op::Preload:
        return "preload";
    case Op::Unload:
        return "unload";
    case Op::Volume:
        return "volume";
    }
    // Reached when op holds a value outside the cases above, so the result is never null.
    return "unknown";
}

} // namespace engine
