#pragma once

#include "engine/audio/AudioEngine.h"
#include "engine/audio/EffectTable.h"

#include <set>
#include <string>
#include <vector>

namespace engine {

// The state machine, ids and reports shared by every backend, written once so that the silent and the
// real backend cannot drift apart. A backend only supplies the device steps below; this class decides
// when they happen.
class AudioBackend : public AudioEngine {
public:
    void setResourceDir(const std::string& dir) override { resourceDir_ = dir; }
    void setObserver(Observer observer) override { observer_ = std::move(observer); }

    void preloadMusic(const std::string& file) override;
    void playMusic(const std::string& file, bool loop) override;
    void pauseMusic() override;
    void resumeMusic() override;
    void stopMusic(bool releaseData) override;
    bool isMusicPlaying() const override { return musicPhase() == MusicPhase::Playing; }
    void setMusicVolume(float volume) override;
    float musicVolume() const override { return musicVolume_; }

    void preloadEffect(const std::string& file) override;
    void unloadEffect(const std::string& file) override;
    unsigned playEffect(const std::string& file, bool loop) override;
    void pauseEffect(unsigned id) override;
    void resumeEffect(unsigned id) override;
    void stopEffect(unsigned id) override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    void stopAllEffects() override;
    void setEffectsVolume(float volume) override;
    float effectsVolume() const override { return effectsVolume_; }

    bool isEffectLive(unsigned id);
    bool isEffectPaused(unsigned id);
    std::size_t liveEffectCount();
    // The track playing or paused; empty when none is.
    std::string currentMusic() const;
    bool isMusicPaused() const { return musicPhase() == MusicPhase::Paused; }

protected:
    std::string resolve(const std::string& file) const;
    // Why the last device step failed, for the log line.
    virtual std::string lastError() const = 0;
    // One warning per file, whatever goes wrong with it and however often it is asked for.
    void reportOnce(const std::string& file, const char* problem);
    // Every call as it was made, refused or not.
    virtual void noteCall(const AudioEvent&) {}

    virtual bool loadEffectData(const std::string& file) = 0;
    virtual void releaseEffectData(const std::string& file) = 0;
    virtual bool startEffect(unsigned id, const std::string& file, bool loop) = 0;
    virtual void pauseEffectSound(unsigned id) = 0;
    virtual void resumeEffectSound(unsigned id) = 0;
    virtual void haltEffect(unsigned id) = 0;
    // Effects that reached their end since the last call.
    virtual std::vector<unsigned> takeEndedEffects() = 0;
    virtual void applyEffectsVolume(float volume) = 0;

    virtual bool loadMusicData(const std::string& file) = 0;
    virtual void releaseMusicData() = 0;
    virtual bool startMusic(const std::string& file, bool loop) = 0;
    virtual void pauseMusicSound() = 0;
    virtual void resumeMusicSound() = 0;
    virtual void haltMusic() = 0;
    virtual bool musicEndedByItself() const = 0;
    virtual void applyMusicVolume(float volume) = 0;

private:
    enum class MusicPhase { Stopped, Playing, Paused };

    MusicPhase musicPhase() const;
    void settle();
    bool ensureEffectLoaded(const std::string& file);
    bool ensureMusicLoaded(const std::string& file);
    void endMusic();
    void setEffectPaused(unsigned id, bool paused);
    float checkedVolume(float volume, float current, const char* which) const;
    AudioEvent musicEvent(AudioEvent::Op op, const std::string& file) const;
    AudioEvent effectEvent(AudioEvent::Op op, unsigned id, const std::string& file, bool loop) const;
    AudioEvent effectEvent(AudioEvent::Op op, unsigned id) const;
    void announce(const AudioEvent& event, bool changed);
    void report(const AudioEvent& event);

    std::string resourceDir_;
    Observer observer_;
    EffectTable effects_;
    std::set<std::string> loadedEffects_;
    std::set<std::string> loadedMusic_;
    std::set<std::string> reportedFiles_;
    std::string musicFile_;
    bool musicLoop_ = false;
    MusicPhase musicPhase_ = MusicPhase::Stopped;
    float musicVolume_ = 1;
    float effectsVolume_ = 1;
};

} // namespace engine
