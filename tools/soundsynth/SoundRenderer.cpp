/*
 * Mixes a recipe down to mono samples. The length is worked out first, then each tone is added
 * into one buffer of doubles at its start time, with its release tail. For a loop the tails are
 * folded back to the start. Volume and clipping come last, on the finished mix, so loud passages
 * are not cut before all tones are in.
 */
#include "SoundRenderer.h"

#include "Oscillator.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tools {

namespace {

constexpr double rate = Oscillator::sampleRate;

size_t samplesIn(double seconds) {
    return static_cast<size_t>(std::ceil(seconds * rate));
}

// A glide from 200 to 800 Hz passes 400 Hz halfway and stays at 800 through the release. Vibrato
// then multiplies on top: a depth of 12 semitones swings between half and double the pitch.
double frequencyAt(const Tone& tone, double pitch, double time) {
    double hz = pitch;
    if (tone.glideTo > 0 && tone.length > 0) {
        // Glide evenly in pitch, not in Hz, which is how the ear hears a smooth sweep.
        hz *= std::pow(tone.glideTo / pitch, std::min(time / tone.length, 1.0));
    }
    if (tone.vibrato.depth > 0 && tone.vibrato.rate > 0) {
        double wobble = std::sin(2.0 * std::numbers::pi * tone.vibrato.rate * time);
        hz *= std::pow(2.0, tone.vibrato.depth / 12.0 * wobble);
    }
    return hz;
}

} // namespace

SoundRenderer::SoundRenderer(const Recipe& recipe) : recipe_(recipe) {}

// Release tails are left out, since the loop must repeat exactly where the longest track ends.
size_t SoundRenderer::loopLength() const {
    double end = 0;
    for (const Track& track : recipe_.tracks) {
        end = std::max(end, track.end);
    }
    return static_cast<size_t>(std::llround(end * rate));
}

// Track ends count too, so a closing rest is kept as silence.
size_t SoundRenderer::soundLength() const {
    size_t length = 0;
    for (const Track& track : recipe_.tracks) {
        length = std::max(length, samplesIn(track.end));
        for (const Tone& tone : track.tones) {
            length = std::max(length, static_cast<size_t>(std::llround(tone.start * rate)) +
                                          samplesIn(tone.length + tone.envelope.release()));
        }
    }
    return length;
}

void SoundRenderer::addTone(const Tone& tone, Voice voice, double gain, std::uint32_t seed,
                            std::vector<double>& mix) {
    const size_t first = static_cast<size_t>(std::llround(tone.start * rate));
    const size_t count = samplesIn(tone.length + tone.envelope.release());
    // A chord is as loud as one of its notes, so adding notes to a chord never makes it clip.
    const double share = gain / static_cast<double>(tone.pitches.size());
    for (size_t p = 0; p < tone.pitches.size(); ++p) {
        // Each note of a chord gets its own seed, so noise voices in it do not run in step.
        Oscillator oscillator(voice, seed * 31u + static_cast<std::uint32_t>(p));
        for (size_t i = 0; i < count && first + i < mix.size(); ++i) {
            double time = static_cast<double>(i) / rate;
            double level = tone.envelope.level(time, tone.length);
            double sample = oscillator.next(frequencyAt(tone, tone.pitches[p], time));
            mix[first + i] += share * level * sample;
        }
    }
}

void SoundRenderer::wrapTails(std::vector<double>& mix, size_t loopLength) {
    // What rings on past the loop's end is heard again at its start, so the seam is continuous.
    for (size_t i = loopLength; i < mix.size(); ++i) {
        // The remainder handles tails longer than the loop: with 100 samples, sample 250 lands on
        // 50. It needs a loop length above zero, which render checks first.
        mix[i % loopLength] += mix[i];
    }
    mix.resize(loopLength);
}

std::vector<float> SoundRenderer::render() {
    const size_t length = recipe_.loop ? loopLength() : soundLength();
    if (length == 0) {
        return {};
    }
    // A loop also needs room for its tails until they are wrapped.
    std::vector<double> mix(std::max(length, soundLength()), 0.0);
    std::uint32_t seed = 1;
    for (const Track& track : recipe_.tracks) {
        for (const Tone& tone : track.tones) {
            addTone(tone, track.voice, track.gain, seed++, mix);
        }
    }
    if (recipe_.loop) {
        wrapTails(mix, length);
    }
    std::vector<float> samples(mix.size());
    clipped_ = 0;
    for (size_t i = 0; i < mix.size(); ++i) {
        double value = mix[i] * recipe_.volume;
        // Counts samples beyond full scale before the clamp hides them.
        clipped_ += std::abs(value) > 1.0;
        samples[i] = static_cast<float>(std::clamp(value, -1.0, 1.0));
    }
    return samples;
}

} // namespace tools
