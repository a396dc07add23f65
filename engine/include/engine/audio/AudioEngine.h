#pragma once

#include "engine/audio/AudioEvent.h"

#include <functional>
#include <string>

namespace engine {

// One background-music track at a time and any number of sound effects. Files are named relative to the
// resource directory. A missing file gives silence and one log line, never an error to the caller.
class AudioEngine {
public:
    using Observer = std::function<void(const AudioEvent&)>;

    virtual ~AudioEngine() = default;

    virtual void setResourceDir(const std::string& dir) = 0;
    // Told of every call that changed something; a call the state machine refuses (pausing what is not
    // playing, anything on a dead effect id) is not reported. An effect play is always reported.
    virtual void setObserver(Observer observer) = 0;

    virtual void preloadMusic(const std::string& file) = 0;
    // Starts the track, or restarts it from the beginning when it is already the current one.
    virtual void playMusic(const std::string& file, bool loop) = 0;
    virtual void pauseMusic() = 0;  // only while playing
    virtual void resumeMusic() = 0; // only while paused
    // releaseData also frees every loaded track.
    virtual void stopMusic(bool releaseData) = 0;
    // True only while a track plays and is not paused.
    virtual bool isMusicPlaying() const = 0;
    virtual void setMusicVolume(float volume) = 0; // 0..1
    virtual float musicVolume() const = 0;

    virtual void preloadEffect(const std::string& file) = 0;
    // Stops every instance of the effect still playing, then frees its data.
    virtual void unloadEffect(const std::string& file) = 0;
    // Returns a fresh id > 0, valid until the effect ends or is stopped; 0 when nothing started.
    virtual unsigned playEffect(const std::string& file, bool loop) = 0;
    virtual void pauseEffect(unsigned id) = 0;
    virtual void resumeEffect(unsigned id) = 0;
    virtual void stopEffect(unsigned id) = 0;
    virtual void pauseAllEffects() = 0;
    // Resumes every paused effect, whether pauseAllEffects or pauseEffect paused it.
    virtual void resumeAllEffects() = 0;
    virtual void stopAllEffects() = 0;
    virtual void setEffectsVolume(float volume) = 0; // 0..1, applies to playing effects too
    virtual float effectsVolume() const = 0;
};

} // namespace engine
