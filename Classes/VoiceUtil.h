#pragma once

// The single door to the audio engine: applies the player's sound switch so that no caller has to.
class VoiceUtil {
public:
    static void loadEffect(const char* file);
    static unsigned int playEffect(const char* file, bool loop);
    static void stopEffect(int id);
    static void pauseEffect(int id);
    static void resumeEffect(int id);
    static void stopAllEffect();
    static void pauseAllEffect();
    static void resumeAllEffect();
    static void loadBackgroundMusic(const char* file);
    static void playBackgroundMusic(const char* file, bool loop);
    static void stopBackgroundMusic(bool releaseData);
    static void setBackgroundMusicVolume(float volume);
    static void pauseBackgroundMusic();
    static void resumeBackgroundMusic();
    // Pauses the track and every effect: what turning the sound switch off does.
    static void silenceAll();
};
