#pragma once

#include "engine/audio/AudioBackend.h"

#include <vector>

namespace engine {

// The audio engine of tests and headless runs: the same state machine and ids as the real one, no sound.
// A file counts as playable when it exists under the resource directory; its content is not read, so
// effects and non-looping tracks never end on their own: they live until stopped. That keeps a run
// independent of how long its sounds are.
class SilentAudio : public AudioBackend {
public:
    explicit SilentAudio(const std::string& resourceDir = "") { setResourceDir(resourceDir); }

    // Every call made, in order, including those the state machine refused.
    const std::vector<AudioEvent>& calls() const { return calls_; }
    void clearCalls() { calls_.clear(); }

protected:
    std::string lastError() const override { return "no such file"; }
    void noteCall(const AudioEvent& call) override { calls_.push_back(call); }

    bool loadEffectData(const std::string& file) override { return exists(file); }
    void releaseEffectData(const std::string&) override {}
    bool startEffect(unsigned, const std::string&, bool) override { return true; }
    void pauseEffectSound(unsigned) override {}
    void resumeEffectSound(unsigned) override {}
    void haltEffect(unsigned) override {}
    std::vector<unsigned> takeEndedEffects() override { return {}; }
    void applyEffectsVolume(float) override {}

    bool loadMusicData(const std::string& file) override { return exists(file); }
    void releaseMusicData() override {}
    bool startMusic(const std::string&, bool) override { return true; }
    void pauseMusicSound() override {}
    void resumeMusicSound() override {}
    void haltMusic() override {}
    bool musicEndedByItself() const override { return false; }
    void applyMusicVolume(float) override {}

private:
    bool exists(const std::string& file) const;

    std::vector<AudioEvent> calls_;
};

} // namespace engine
