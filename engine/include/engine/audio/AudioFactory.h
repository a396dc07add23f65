#pragma once

#include "engine/audio/AudioEngine.h"

#include <memory>
#include <string>

namespace engine {

// The mixer when sound is wanted and a device opens; otherwise, after one log line, the silent backend.
// Either one reports the same events to its observer.
std::unique_ptr<AudioEngine> openAudio(bool wantReal, const std::string& resourceDir);

} // namespace engine
