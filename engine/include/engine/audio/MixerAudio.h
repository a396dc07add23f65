#pragma once

#include "engine/audio/AudioBackend.h"

#include <memory>
#include <string>

namespace engine {

class EffectChannels;
class MixerCache;

// The audio engine that makes sound, through SDL_mixer: Ogg Opus, MP3 and WAV, each told by its content and
// not its name, one music stream, effects on channels that grow as needed. SDL_mixer is process-wide, so at
// most one of these is open at a time.
class MixerAudio : public AudioBackend {
public:
    // Opens the audio device; null (and the reason in whyNot) when there is none.
    static std::unique_ptr<MixerAudio> open(const std::string& resourceDir, std::string& whyNot);
    ~MixerAudio() override;

    int channelCount() const;

protected:
    std::string lastError() const override;

    bool loadEffectData(const std::string& file) override;
    void releaseEffectData(const std::string& file) override;
    bool startEffect(unsigned id, const std::string& file, bool loop) override;
    void pauseEffectSound(unsigned id) override;
    void resumeEffectSound(unsigned id) override;
    void haltEffect(unsigned id) override;
    std::vector<unsigned> takeEndedEffects() override;
    void applyEffectsVolume(float volume) override;

    bool loadMusicData(const std::string& file) override;
    void releaseMusicData() override;
    bool startMusic(const std::string& file, bool loop) override;
    void pauseMusicSound() override;
    void resumeMusicSound() override;
    void haltMusic() override;
    bool musicEndedByItself() const override;
    void applyMusicVolume(float volume) override;

private:
    MixerAudio();
    int takeChannel();
    void reportIfCut(const std::string& file);

    std::unique_ptr<MixerCache> cache_;
    std::unique_ptr<EffectChannels> channels_;
    std::string lastError_;
};

} // namespace engine
