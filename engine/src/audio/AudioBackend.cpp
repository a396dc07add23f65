/*
 * Keeps the playback rules that do not depend on a device: which files are loaded, which effects
 * are live, the music phase and both volumes. A playback call first settles these records with
 * what has ended on the device, then works the device through hooks such as startMusic and
 * haltEffect, updates the records and announces itself. noteCall hears of every announced call,
 * the observer only of those announced as a change.
 */
#include "engine/audio/AudioBackend.h"

#include "engine/base/Log.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace engine {

using Channel = AudioEvent::Channel;
using Op = AudioEvent::Op;

// ---- music ----

void AudioBackend::preloadMusic(const std::string& file) {
    settle();
    // True only when this call did the loading, so preloading a file again is noted but not
    // reported.
    bool fresh = loadedMusic_.count(file) == 0 && ensureMusicLoaded(file);
    announce(musicEvent(Op::Preload, file), fresh);
}

void AudioBackend::playMusic(const std::string& file, bool loop) {
    settle();
    AudioEvent play = musicEvent(Op::Play, file);
    // musicEvent fills in the loop flag of the previous track, so the new one is set by hand.
    play.loop = loop;
    bool started = ensureMusicLoaded(file) && startMusic(file, loop);
    if (!started) {
        // A failed load has already been logged by ensureMusicLoaded; this covers data that loaded
        // but would not start.
        if (loadedMusic_.count(file) != 0) {
            Log::warning(
                Log::format("audio: cannot play music \"%s\" (%s)", file.c_str(), lastError().c_str()));
        }
        // The old track would not suit whatever asked for the new one: silence is the honest answer.
        announce(play, false);
        // The observer does not hear of the failed play, only of the Stop reported here if a track
        // was playing or paused.
        endMusic();
        return;
    }
    // setMusicVolume reaches the device only when the value changes, so a new track is given the
    // volume here.
    applyMusicVolume(musicVolume_);
    musicFile_ = file;
    musicLoop_ = loop;
    musicPhase_ = MusicPhase::Playing;
    announce(play, true);
}

void AudioBackend::pauseMusic() {
    settle();
    AudioEvent pause = musicEvent(Op::Pause, currentMusic());
    bool changed = musicPhase_ == MusicPhase::Playing;
    if (changed) {
        pauseMusicSound();
        musicPhase_ = MusicPhase::Paused;
    }
    announce(pause, changed);
}

void AudioBackend::resumeMusic() {
    settle();
    AudioEvent resume = musicEvent(Op::Resume, currentMusic());
    bool changed = musicPhase_ == MusicPhase::Paused;
    if (changed) {
        resumeMusicSound();
        musicPhase_ = MusicPhase::Playing;
    }
    announce(resume, changed);
}

void AudioBackend::stopMusic(bool releaseData) {
    settle();
    // Built before the phase changes, because currentMusic() names no file once the music is
    // stopped.
    AudioEvent stop = musicEvent(Op::Stop, currentMusic());
    bool changed = musicPhase_ != MusicPhase::Stopped;
    if (changed) {
        haltMusic();
        musicPhase_ = MusicPhase::Stopped;
    }
    // Releases the data of every loaded track, not just the current one, and counts as a change
    // even if nothing was playing. It comes after the halt, so no track is still using the data.
    if (releaseData && !loadedMusic_.empty()) {
        releaseMusicData();
        loadedMusic_.clear();
        changed = true;
    }
    announce(stop, changed);
}

void AudioBackend::setMusicVolume(float volume) {
    float checked = checkedVolume(volume, musicVolume_, "music");
    bool changed = checked != musicVolume_;
    musicVolume_ = checked;
    if (changed) {
        applyMusicVolume(checked);
    }
    // Built after musicVolume_ is set, so the event carries the new volume.
    announce(musicEvent(Op::Volume, ""), changed);
}

std::string AudioBackend::currentMusic() const {
    // Asks musicPhase() rather than the field, so a track that ended by itself has no name here
    // even before the next settle().
    return musicPhase() == MusicPhase::Stopped ? std::string() : musicFile_;
}

// ---- effects ----

void AudioBackend::preloadEffect(const std::string& file) {
    settle();
    bool fresh = loadedEffects_.count(file) == 0 && ensureEffectLoaded(file);
    announce(effectEvent(Op::Preload, 0, file, false), fresh);
}

void AudioBackend::unloadEffect(const std::string& file) {
    settle();
    bool loaded = loadedEffects_.count(file) != 0;
    if (loaded) {
        // Effects using this file are halted and forgotten before its data is released.
        for (unsigned id : effects_.idsOf(file)) {
            haltEffect(id);
            effects_.remove(id);
        }
        releaseEffectData(file);
        loadedEffects_.erase(file);
    }
    announce(effectEvent(Op::Unload, 0, file, false), loaded);
}

unsigned AudioBackend::playEffect(const std::string& file, bool loop) {
    settle();
    unsigned id = 0;
    if (ensureEffectLoaded(file)) {
        // The table gives out the id first, because startEffect needs it. If the start fails the
        // entry is taken out again and the caller gets 0.
        id = effects_.add(file, loop);
        if (!startEffect(id, file, loop)) {
            Log::warning(
                Log::format("audio: cannot play effect \"%s\" (%s)", file.c_str(), lastError().c_str()));
            effects_.remove(id);
            id = 0;
        }
    }
    // Reported even when nothing started; the id is then 0.
    announce(effectEvent(Op::Play, id, file, loop), true);
    return id;
}

void AudioBackend::pauseEffect(unsigned id) {
    settle();
    const EffectTable::Entry* entry = effects_.find(id);
    // An id that is unknown, ended or already paused changes nothing, though the call is still
    // noted.
    bool changed = entry != nullptr && !entry->paused;
    AudioEvent event = effectEvent(Op::Pause, id);
    if (changed) {
        setEffectPaused(id, true);
    }
    announce(event, changed);
}

void AudioBackend::resumeEffect(unsigned id) {
    settle();
    const EffectTable::Entry* entry = effects_.find(id);
    bool changed = entry != nullptr && entry->paused;
    AudioEvent event = effectEvent(Op::Resume, id);
    if (changed) {
        setEffectPaused(id, false);
    }
    announce(event, changed);
}

void AudioBackend::stopEffect(unsigned id) {
    settle();
    // Built before the entry is removed, since the file and loop flag are looked up in the table.
    AudioEvent event = effectEvent(Op::Stop, id);
    bool changed = effects_.find(id) != nullptr;
    if (changed) {
        haltEffect(id);
        effects_.remove(id);
    }
    announce(event, changed);
}

void AudioBackend::pauseAllEffects() {
    settle();
    for (unsigned id : effects_.idsPaused(false)) {
        setEffectPaused(id, true);
    }
    announce(effectEvent(Op::PauseAll, 0, "", false), true);
}

void AudioBackend::resumeAllEffects() {
    settle();
    // This also resumes effects that were paused one by one through pauseEffect.
    for (unsigned id : effects_.idsPaused(true)) {
        setEffectPaused(id, false);
    }
    announce(effectEvent(Op::ResumeAll, 0, "", false), true);
}

void AudioBackend::stopAllEffects() {
    settle();
    for (unsigned id : effects_.ids()) {
        haltEffect(id);
    }
    effects_.clear();
    announce(effectEvent(Op::StopAll, 0, "", false), true);
}

void AudioBackend::setEffectsVolume(float volume) {
    float checked = checkedVolume(volume, effectsVolume_, "effects");
    bool changed = checked != effectsVolume_;
    effectsVolume_ = checked;
    if (changed) {
        applyEffectsVolume(checked);
    }
    announce(effectEvent(Op::Volume, 0, "", false), changed);
}

bool AudioBackend::isEffectLive(unsigned id) {
    // Without this, an effect that has already ended on the device would still count as live.
    settle();
    return effects_.find(id) != nullptr;
}

bool AudioBackend::isEffectPaused(unsigned id) {
    settle();
    const EffectTable::Entry* entry = effects_.find(id);
    return entry != nullptr && entry->paused;
}

std::size_t AudioBackend::liveEffectCount() {
    settle();
    return effects_.size();
}

// ---- helpers ----

std::string AudioBackend::resolve(const std::string& file) const {
    if (resourceDir_.empty()) {
        return file;
    }
    // Joining with an absolute path drops the left side, so an absolute file comes through
    // unchanged.
    return (std::filesystem::path(resourceDir_) / file).string();
}

AudioBackend::MusicPhase AudioBackend::musicPhase() const {
    // A track that was not looped ends on the device without anyone calling us.
    if (musicPhase_ != MusicPhase::Stopped && musicEndedByItself()) {
        return MusicPhase::Stopped;
    }
    return musicPhase_;
}

void AudioBackend::settle() {
    // Effects that ended on the device leave the table here, so their ids are no longer found by
    // the call that follows.
    for (unsigned id : takeEndedEffects()) {
        effects_.remove(id);
    }
    // Stores what musicPhase() only works out, so the calls can then test the field directly.
    musicPhase_ = musicPhase();
}

bool AudioBackend::ensureEffectLoaded(const std::string& file) {
    if (loadedEffects_.count(file) != 0) {
        return true;
    }
    if (!loadEffectData(file)) {
        Log::warning(Log::format("audio: cannot open effect \"%s\" (%s)", file.c_str(), lastError().c_str()));
        return false;
    }
    // Recorded only after a successful load, so a file that failed is tried again on the next
    // call.
    loadedEffects_.insert(file);
    return true;
}

bool AudioBackend::ensureMusicLoaded(const std::string& file) {
    if (loadedMusic_.count(file) != 0) {
        return true;
    }
    if (!loadMusicData(file)) {
        Log::warning(Log::format("audio: cannot open music \"%s\" (%s)", file.c_str(), lastError().c_str()));
        return false;
    }
    loadedMusic_.insert(file);
    return true;
}

void AudioBackend::endMusic() {
    // The device may already have dropped the old track while trying the new one.
    haltMusic();
    // With nothing playing or paused before, there is no Stop to report.
    if (musicPhase_ == MusicPhase::Stopped) {
        return;
    }
    AudioEvent stop = musicEvent(Op::Stop, musicFile_);
    musicPhase_ = MusicPhase::Stopped;
    // Goes straight to the observer: nobody asked for this stop, so noteCall is not told of it.
    report(stop);
}

void AudioBackend::setEffectPaused(unsigned id, bool paused) {
    if (paused) {
        pauseEffectSound(id);
    } else {
        resumeEffectSound(id);
    }
    effects_.setPaused(id, paused);
}

float AudioBackend::checkedVolume(float volume, float current, const char* which) const {
    // Tested first because NaN compares false with everything, so the clamp would let it through.
    if (std::isnan(volume)) {
        Log::warning(Log::format("audio: %s volume is not a number, kept at %.2f", which, current));
        return current;
    }
    // A volume of 1.3 becomes 1 and -0.2 becomes 0, each with a warning.
    float clamped = std::clamp(volume, 0.0f, 1.0f);
    if (clamped != volume) {
        Log::warning(Log::format("audio: %s volume %g is outside 0..1, using %g", which, volume, clamped));
    }
    return clamped;
}

AudioEvent AudioBackend::musicEvent(Op op, const std::string& file) const {
    AudioEvent event{Channel::Music, op, file, 0, musicLoop_, musicVolume_};
    return event;
}

AudioEvent AudioBackend::effectEvent(Op op, unsigned id, const std::string& file, bool loop) const {
    return AudioEvent{Channel::Effect, op, file, id, loop, effectsVolume_};
}

AudioEvent AudioBackend::effectEvent(Op op, unsigned id) const {
    const EffectTable::Entry* entry = effects_.find(id);
    // An id no longer in the table still gives an event, with an empty file name and no loop.
    return entry ? effectEvent(op, id, entry->file, entry->loop) : effectEvent(op, id, "", false);
}

void AudioBackend::announce(const AudioEvent& event, bool changed) {
    // Comes before the change test, so calls without effect are noted too.
    noteCall(event);
    if (changed) {
        report(event);
    }
}

void AudioBackend::report(const AudioEvent& event) {
    if (observer_) {
        observer_(event);
    }
}

} // namespace engine
