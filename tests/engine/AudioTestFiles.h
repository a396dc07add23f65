#pragma once

#include "engine/audio/AudioEvent.h"
#include "engine/base/Log.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

// Sound files written on the spot, in a folder of their own that goes away with the object.
class AudioTestFiles {
public:
    AudioTestFiles() {
        std::string pattern = (std::filesystem::temp_directory_path() / "wobblix-audio-XXXXXX").string();
        std::vector<char> buffer(pattern.begin(), pattern.end());
        // mkdtemp replaces the X characters in place, so it needs a writable buffer that ends in a
        // zero byte.
        buffer.push_back('\0');
        dir_ = ::mkdtemp(buffer.data()) ? std::string(buffer.data()) : std::string();
    }
    ~AudioTestFiles() {
        std::error_code ignored;
        // The error_code form reports failure without throwing, which matters inside a destructor.
        std::filesystem::remove_all(dir_, ignored);
    }

    const std::string& dir() const { return dir_; }

    // A 440 Hz tone, 16-bit mono PCM.
    void writeWav(const std::string& name, double seconds, int rate = 22050) const {
        // Part frames are cut off: 0.05 s at 22050 Hz is 1102.5, so 1102 frames and 2204 bytes of
        // samples.
        auto frames = static_cast<std::uint32_t>(seconds * rate);
        std::ofstream out(dir_ + "/" + name, std::ios::binary);
        auto u32 = [&out](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
        auto u16 = [&out](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
        out.write("RIFF", 4);
        // The size leaves out the first 8 bytes: 36 bytes of remaining header plus 2 per frame,
        // 2240 for 1102 frames.
        u32(36 + frames * 2);
        out.write("WAVEfmt ", 8);
        u32(16);
        u16(1);
        u16(1);
        u32(static_cast<std::uint32_t>(rate));
        u32(static_cast<std::uint32_t>(rate) * 2);
        u16(2);
        u16(16);
        out.write("data", 4);
        u32(frames * 2);
        for (std::uint32_t i = 0; i < frames; ++i) {
            // Going through the signed type first keeps the bits of negative samples; converting a
            // negative double straight to unsigned is undefined.
            u16(static_cast<std::uint16_t>(
                static_cast<std::int16_t>(8000 * std::sin(i * 2 * M_PI * 440 / rate))));
        }
    }

    static bool canEncodeMp3() { return std::filesystem::exists("/usr/bin/lame"); }

    // Encodes a tone with lame; false when that failed.
    bool writeMp3(const std::string& name, double seconds) const {
        writeWav(name + ".wav", seconds, 44100);
        std::string command =
            "/usr/bin/lame --quiet -b 64 '" + dir_ + "/" + name + ".wav' '" + dir_ + "/" + name + "'";
        // Needs both a zero exit status and the output file. The intermediate WAV stays until the
        // folder goes.
        return std::system(command.c_str()) == 0 && std::filesystem::exists(dir_ + "/" + name);
    }

    static bool canEncodeOpus() { return std::filesystem::exists("/usr/bin/opusenc"); }

    // Encodes a tone as Ogg Opus with opusenc, under whatever name is given (the game's carry .mp3 names);
    // false when that failed.
    bool writeOpus(const std::string& name, double seconds) const {
        writeWav(name + ".wav", seconds, 44100);
        std::string command = "/usr/bin/opusenc --quiet --bitrate 24 '" + dir_ + "/" + name + ".wav' '" +
                              dir_ + "/" + name + "'";
        return std::system(command.c_str()) == 0 && std::filesystem::exists(dir_ + "/" + name);
    }

private:
    std::string dir_;
};

// Collects the log lines written while it lives.
class LogCapture {
public:
    LogCapture() {
        previous_ = engine::Log::setSink(
            [this](engine::LogLevel, const std::string& line) { lines.push_back(line); });
    }
    ~LogCapture() { engine::Log::setSink(previous_); }

    std::vector<std::string> lines;

private:
    engine::Log::Sink previous_;
};

// "effect play a.wav #1", "music pause a.wav", "effect pauseAll": enough to compare event lists.
inline std::string eventText(const engine::AudioEvent& event) {
    bool effect = event.channel == engine::AudioEvent::Channel::Effect;
    std::string text = std::string(effect ? "effect " : "music ") + event.opName();
    if (!event.file.empty()) {
        text += " " + event.file;
    }
    // Operations on the whole channel carry no id, so none is printed for them.
    bool onOneEffect = event.onOneSound();
    if (effect && onOneEffect) {
        text += " #" + std::to_string(event.id);
    }
    return text;
}

inline std::string joined(const std::vector<engine::AudioEvent>& events) {
    std::string out;
    for (const auto& event : events) {
        // An event's text is never empty, so an empty out means the first event and needs no
        // comma.
        out += (out.empty() ? "" : ", ") + eventText(event);
    }
    return out;
}
