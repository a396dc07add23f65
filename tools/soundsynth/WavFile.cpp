/*
 * Builds a whole WAV file in memory, a 44-byte header and then the samples, and hands it to
 * AtomicFile, which is committed only once the text is written.
 */
#include "WavFile.h"

#include "AtomicFile.h"

#include <cmath>
#include <cstdint>

namespace tools {

namespace {

constexpr std::uint32_t sampleRate = 44100;
constexpr std::uint16_t bytesPerSample = 2;

// Lowest byte first, as RIFF requires: 44100 in 4 bytes becomes 44 ac 00 00.
void appendLittle(std::string& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out += static_cast<char>((value >> (8 * i)) & 0xff);
    }
}

} // namespace

std::string WavFile::encode(const std::vector<float>& samples) {
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * bytesPerSample);
    std::string out = "RIFF";
    // Counts everything after this field: 100 samples give 200 data bytes and a size of 236.
    appendLittle(out, 36 + dataBytes, 4);
    out += "WAVEfmt ";
    appendLittle(out, 16, 4);
    appendLittle(out, 1, 2); // PCM
    appendLittle(out, 1, 2); // mono
    appendLittle(out, sampleRate, 4);
    appendLittle(out, sampleRate * bytesPerSample, 4);
    appendLittle(out, bytesPerSample, 2);
    appendLittle(out, 16, 2);
    out += "data";
    appendLittle(out, dataBytes, 4);
    out.reserve(out.size() + dataBytes);
    for (float sample : samples) {
        // Samples must lie within -1 .. 1 to fit 16 bits: 1 gives 32767, 0.5 gives 16384.
        auto value = static_cast<std::int16_t>(std::lround(sample * 32767.0f));
        appendLittle(out, static_cast<std::uint16_t>(value), 2);
    }
    return out;
}

bool WavFile::write(const std::vector<float>& samples, const std::filesystem::path& target,
                    std::string& error) {
    AtomicFile file(target);
    return file.writeText(encode(samples), error) && file.commit(error);
}

} // namespace tools
