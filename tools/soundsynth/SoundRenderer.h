#pragma once

#include "Recipe.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tools {

// Mixes a recipe's tracks into mono samples in -1 .. 1 at 44100 Hz.
class SoundRenderer {
public:
    explicit SoundRenderer(const Recipe& recipe);

    std::vector<float> render();
    // Samples that went past full scale and were clipped; a recipe that clips is too loud.
    int clippedSamples() const { return clipped_; }

private:
    static void addTone(const Tone& tone, Voice voice, double gain, std::uint32_t seed,
                        std::vector<double>& mix);
    static void wrapTails(std::vector<double>& mix, std::size_t loopLength);
    std::size_t loopLength() const;
    std::size_t soundLength() const;

    const Recipe& recipe_;
    int clipped_ = 0;
};

} // namespace tools
