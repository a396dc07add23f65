#pragma once

namespace tools {

// Attack, decay, sustain, release. Every edge lasts at least a millisecond: a sudden jump in level is
// heard as a click.
class Envelope {
public:
    Envelope() = default;
    Envelope(double attack, double decay, double sustain, double release);

    // Level at `time` seconds after the note began, the note being held for `held` seconds.
    double level(double time, double held) const;
    double release() const { return release_; }

private:
    double levelWhileHeld(double time) const;

    double attack_ = 0.005;
    double decay_ = 0.05;
    double sustain_ = 0.8;
    double release_ = 0.05;
};

} // namespace tools
