/*
 * Produces one sample per call from a phase that runs from 0 to 1 over each cycle. The frequency
 * is read anew for each sample and moves only the phase step, so pitch can change without a jump
 * in the waveform.
 */
#include "Oscillator.h"

#include <cmath>
#include <numbers>

namespace tools {

// Xorshift can never leave zero, so a zero seed is replaced.
Oscillator::Oscillator(Voice voice, std::uint32_t seed)
    : voice_(voice), noiseState_(seed ? seed : 0x9e3779b9u) {
    noiseLevel_ = randomLevel();
}

double Oscillator::randomLevel() {
    // xorshift32: the same seed gives the same noise on every machine, so builds are reproducible.
    noiseState_ ^= noiseState_ << 13;
    noiseState_ ^= noiseState_ >> 17;
    noiseState_ ^= noiseState_ << 5;
    return noiseState_ / 2147483647.5 - 1.0;
}

// Smooths a jump within one step of the cycle's wrap. A saw at phase 0 would be -1; the correction
// there is -1, giving 0, the middle of the jump.
double Oscillator::edgeCorrection(double phase, double step) {
    if (phase < step) {
        double t = phase / step;
        return t + t - t * t - 1.0;
    }
    if (phase > 1.0 - step) {
        double t = (phase - 1.0) / step;
        return t * t + t + t + 1.0;
    }
    return 0;
}

double Oscillator::next(double hz) {
    // With at most half a cycle per sample, one subtraction is enough to wrap the phase.
    double step = std::min(hz / sampleRate, 0.5);
    double phase = phase_;
    double value = 0;
    switch (voice_) {
    case Voice::Sine:
        value = std::sin(2.0 * std::numbers::pi * phase);
        break;
    case Voice::Square:
        value = (phase < 0.5 ? 1.0 : -1.0) + edgeCorrection(phase, step) -
                edgeCorrection(std::fmod(phase + 0.5, 1.0), step);
        break;
    case Voice::Triangle:
        value = 1.0 - 4.0 * std::abs(phase - 0.5);
        break;
    case Voice::Saw:
        value = 2.0 * phase - 1.0 - edgeCorrection(phase, step);
        break;
    case Voice::Noise:
        value = noiseLevel_;
        break;
    }
    phase_ += step;
    if (phase_ >= 1.0) {
        phase_ -= 1.0;
        if (voice_ == Voice::Noise) {
            noiseLevel_ = randomLevel();
        }
    }
    return value;
}

} // namespace tools
