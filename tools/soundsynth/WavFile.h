/*
 * Turns mono float samples into WAV bytes, either returned as a string or written to a target
 * path.
 */
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace tools {

// 16-bit PCM, mono, 44100 Hz.
class WavFile {
public:
    static std::string encode(const std::vector<float>& samples);
    static bool write(const std::vector<float>& samples, const std::filesystem::path& target,
                      std::string& error);
};

} // namespace tools
