/*
 * Chooses the audio backend, falling back to the silent one when the mixer cannot open, so the
 * caller gets an engine either way and need not handle a missing sound device.
 */
#include "engine/audio/AudioFactory.h"

#include "engine/audio/MixerAudio.h"
#include "engine/audio/SilentAudio.h"
#include "engine/base/Log.h"

namespace engine {

std::unique_ptr<AudioEngine> openAudio(bool wantReal, const std::string& resourceDir) {
    if (!wantReal) {
        Log::info("audio: silent backend");
        return std::make_unique<SilentAudio>(resourceDir);
    }
    std::string whyNot;
    if (auto mixer = MixerAudio::open(resourceDir, whyNot)) {
        return mixer;
    }
    Log::warning("audio: no sound device (" + whyNot + "), playing silently");
    return std::make_unique<SilentAudio>(resourceDir);
}

} // namespace engine
