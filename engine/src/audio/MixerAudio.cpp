#include "engine/audio/MixerAudio.h"

#include "audio/ChannelFinishQueue.h"
#include "audio/EffectChannels.h"
#include "audio/MixerCache.h"
#include "audio/SoundCutCheck.h"
#include "base/ReadWholeFile.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <atomic>
#include <cmath>

namespace engine {

namespace {

constexpr int kFirstChannels = 32;
constexpr int kMostChannels = 256;
// Far above any sound of the game; a bigger file is played without the check.
constexpr std::size_t kMostCheckedBytes = 64u << 20;
std::atomic<bool> mixerOpen{false};

// Runs on the audio thread (or inside a halt call on ours), with the mixer's lock held.
void SDLCALL onChannelFinished(int channel) {
    ChannelFinishQueue::push(channel);
}

int mixerVolume(float volume) {
    return static_cast<int>(std::lround(volume * MIX_MAX_VOLUME));
}

// The mixer marks a paused channel with SDL's tick count, and a mark of 0 reads as "not paused": a pause in
// the first millisecond after SDL starts would not take. Let that millisecond pass before any sound plays.
void waitForFirstTick() {
    while (SDL_GetTicks() == 0) {
        SDL_Delay(1);
    }
}

bool openDevice(std::string& whyNot) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        whyNot = SDL_GetError();
        return false;
    }
    // Without a decoder WAV still plays; the failure shows when a file that needs it is opened.
    Mix_Init(MIX_INIT_OPUS | MIX_INIT_MP3);
    if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        whyNot = Mix_GetError();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    waitForFirstTick();
    return true;
}

} // namespace

std::unique_ptr<MixerAudio> MixerAudio::open(const std::string& resourceDir, std::string& whyNot) {
    if (mixerOpen.exchange(true)) {
        whyNot = "the mixer is already open";
        return nullptr;
    }
    if (!openDevice(whyNot)) {
        mixerOpen = false;
        return nullptr;
    }
    std::unique_ptr<MixerAudio> audio(new MixerAudio());
    audio->setResourceDir(resourceDir);
    return audio;
}

MixerAudio::MixerAudio()
    : cache_(std::make_unique<MixerCache>()), channels_(std::make_unique<EffectChannels>(kFirstChannels)) {
    Mix_AllocateChannels(kFirstChannels);
    ChannelFinishQueue::takeAll();
    Mix_ChannelFinished(onChannelFinished);
}

MixerAudio::~MixerAudio() {
    Mix_ChannelFinished(nullptr);
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    cache_.reset();
    ChannelFinishQueue::takeAll();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    mixerOpen = false;
}

int MixerAudio::channelCount() const {
    return channels_->count();
}

std::string MixerAudio::lastError() const {
    return lastError_;
}

bool MixerAudio::loadEffectData(const std::string& file) {
    if (cache_->loadChunk(file, resolve(file))) {
        reportIfCut(file);
        return true;
    }
    lastError_ = Mix_GetError();
    return false;
}

void MixerAudio::releaseEffectData(const std::string& file) {
    cache_->freeChunk(file);
}

bool MixerAudio::startEffect(unsigned id, const std::string& file, bool loop) {
    int channel = takeChannel();
    if (channel < 0) {
        return false;
    }
    Mix_Volume(channel, mixerVolume(effectsVolume()));
    if (Mix_PlayChannel(channel, cache_->chunk(file), loop ? -1 : 0) < 0) {
        lastError_ = Mix_GetError();
        return false;
    }
    channels_->occupy(channel, id);
    return true;
}

int MixerAudio::takeChannel() {
    int channel = channels_->firstFree();
    if (channel >= 0) {
        return channel;
    }
    int count = channels_->count();
    if (count >= kMostChannels) {
        lastError_ = "all " + std::to_string(count) + " effect channels are busy";
        return -1;
    }
    // New channels start at full volume; the caller sets the one it takes.
    channels_->grow(Mix_AllocateChannels(count * 2));
    return channels_->firstFree();
}

// The decoders accept a file cut short and play it up to the cut; what is there still plays, but once
// loaded the cut is said.
void MixerAudio::reportIfCut(const std::string& file) {
    std::string unreadable;
    std::optional<std::string> bytes = readWholeFile(resolve(file), kMostCheckedBytes, unreadable);
    std::string cut = bytes ? SoundCutCheck::findCut(*bytes) : std::string();
    if (!cut.empty()) {
        lastError_ = cut;
        reportOnce(file, "sound file is damaged");
    }
}

void MixerAudio::pauseEffectSound(unsigned id) {
    int channel = channels_->channelOf(id);
    if (channel >= 0) {
        Mix_Pause(channel);
    }
}

void MixerAudio::resumeEffectSound(unsigned id) {
    int channel = channels_->channelOf(id);
    if (channel >= 0) {
        Mix_Resume(channel);
    }
}

void MixerAudio::haltEffect(unsigned id) {
    int channel = channels_->channelOf(id);
    if (channel >= 0) {
        Mix_HaltChannel(channel);
    }
}

std::vector<unsigned> MixerAudio::takeEndedEffects() {
    std::vector<unsigned> ended;
    for (int channel : ChannelFinishQueue::takeAll()) {
        unsigned id = channels_->release(channel);
        if (id != 0) {
            ended.push_back(id);
        }
    }
    return ended;
}

void MixerAudio::applyEffectsVolume(float volume) {
    Mix_Volume(-1, mixerVolume(volume));
}

bool MixerAudio::loadMusicData(const std::string& file) {
    if (cache_->loadMusic(file, resolve(file))) {
        reportIfCut(file);
        return true;
    }
    lastError_ = Mix_GetError();
    return false;
}

void MixerAudio::releaseMusicData() {
    cache_->freeAllMusic();
}

bool MixerAudio::startMusic(const std::string& file, bool loop) {
    if (Mix_PlayMusic(cache_->music(file), loop ? -1 : 0) != 0) {
        lastError_ = Mix_GetError();
        return false;
    }
    // A restart while paused must not come back paused.
    Mix_ResumeMusic();
    return true;
}

void MixerAudio::pauseMusicSound() {
    Mix_PauseMusic();
}

void MixerAudio::resumeMusicSound() {
    Mix_ResumeMusic();
}

void MixerAudio::haltMusic() {
    Mix_HaltMusic();
}

bool MixerAudio::musicEndedByItself() const {
    return Mix_PlayingMusic() == 0;
}

void MixerAudio::applyMusicVolume(float volume) {
    Mix_VolumeMusic(mixerVolume(volume));
}

} // namespace engine
