#include "Envelope.h"

#include <algorithm>

namespace tools {

namespace {

constexpr double shortestEdge = 0.001;

} // namespace

Envelope::Envelope(double attack, double decay, double sustain, double release)
    : attack_(std::max(attack, shortestEdge)), decay_(std::max(decay, shortestEdge)),
      sustain_(std::clamp(sustain, 0.0, 1.0)), release_(std::max(release, shortestEdge)) {}

double Envelope::levelWhileHeld(double time) const {
    if (time < attack_) {
        return time / attack_;
    }
    if (time < attack_ + decay_) {
        return 1.0 - (1.0 - sustain_) * (time - attack_) / decay_;
    }
    return sustain_;
}

double Envelope::level(double time, double held) const {
    if (time < 0) {
        return 0;
    }
    if (time < held) {
        return levelWhileHeld(time);
    }
    double sinceRelease = time - held;
    if (sinceRelease >= release_) {
        return 0;
    }
    // The release starts from wherever the note had got to, so a note cut short in its attack does not jump.
    return levelWhileHeld(held) * (1.0 - sinceRelease / release_);
}

} // namespace tools
