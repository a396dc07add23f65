#pragma once

#include "Recipe.h"

#include <cstdint>

namespace tools {

// One voice at a time-varying frequency. Square and saw are band-limited at their edges (polyBLEP) so high
// notes do not fold back into harsh tones. Noise draws a new random level once per cycle of its frequency,
// so its pitch sets how bright it is: a few hundred Hz rumbles, several kHz hisses.
class Oscillator {
public:
    static constexpr double sampleRate = 44100;

    Oscillator(Voice voice, std::uint32_t seed);

    double next(double hz);

private:
    double randomLevel();
    static double edgeCorrection(double phase, double step);

    Voice voice_;
    std::uint32_t noiseState_;
    double phase_ = 0;
    double noiseLevel_ = 0;
};

} // namespace tools
