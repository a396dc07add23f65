/*
 * Passes sound requests to the audio engine that the Director holds, reading the mute switch from
 * GameConfig anew on each play or resume. Stopping, pausing, preloading and volume changes go
 * through whatever the switch says, because none of them starts a sound. A new effect is dropped
 * while muted, whereas music is started and then paused, so the two behave differently once sound
 * is switched back on.
 */
#include "VoiceUtil.h"

#include "GameConfig.h"
#include "engine/app/Director.h"
#include "engine/audio/AudioEngine.h"

namespace {
engine::AudioEngine& audio() {
    return engine::Director::get()->audio();
}
bool muted() {
    return GameConfig::shareConfig()->getIsMute4Effect();
}
} // namespace

void VoiceUtil::loadEffect(const char* file) {
    audio().preloadEffect(file);
}

unsigned int VoiceUtil::playEffect(const char* file, bool loop) {
    if (muted() || GameConfig::shareConfig()->getIsPass()) {
        return 0;
    }
    return audio().playEffect(file, loop);
}

void VoiceUtil::stopEffect(int id) {
    // Zero is what playEffect returns when it played nothing, so a caller may hand that id back
    // unchecked.
    if (id > 0) {
        audio().stopEffect(static_cast<unsigned>(id));
    }
}

void VoiceUtil::pauseEffect(int id) {
    if (id > 0) {
        audio().pauseEffect(static_cast<unsigned>(id));
    }
}

void VoiceUtil::resumeEffect(int id) {
    if (!muted() && id > 0) {
        audio().resumeEffect(static_cast<unsigned>(id));
    }
}

void VoiceUtil::stopAllEffect() {
    audio().stopAllEffects();
}

void VoiceUtil::pauseAllEffect() {
    audio().pauseAllEffects();
}

void VoiceUtil::resumeAllEffect() {
    if (!muted()) {
        audio().resumeAllEffects();
    }
}

void VoiceUtil::loadBackgroundMusic(const char* file) {
    audio().preloadMusic(file);
}

void VoiceUtil::playBackgroundMusic(const char* file, bool loop) {
    audio().playMusic(file, loop);
    // Pausing, rather than not starting, leaves a track for resumeBackgroundMusic to continue
    // after unmuting.
    if (muted()) {
        audio().pauseMusic();
    }
}

void VoiceUtil::stopBackgroundMusic(bool releaseData) {
    audio().stopMusic(releaseData);
}

void VoiceUtil::setBackgroundMusicVolume(float volume) {
    audio().setMusicVolume(volume);
}

void VoiceUtil::pauseBackgroundMusic() {
    audio().pauseMusic();
}

void VoiceUtil::silenceAll() {
    pauseBackgroundMusic();
    pauseAllEffect();
}

void VoiceUtil::resumeBackgroundMusic() {
    if (!muted()) {
        audio().resumeMusic();
    }
}
