#pragma once

#include "Envelope.h"

#include <vector>

namespace tools {

enum class Voice { Sine, Square, Triangle, Saw, Noise };

struct Vibrato {
    double rate = 0;  // Hz
    double depth = 0; // semitones
};

// One note, chord or sweep on a track, with the envelope and vibrato in force when it was written.
struct Tone {
    double start = 0;  // seconds
    double length = 0; // seconds held, before the release
    std::vector<double> pitches;
    double glideTo = 0; // Hz the (single) pitch reaches at the end of the hold; 0 for a steady note
    Envelope envelope;
    Vibrato vibrato;
};

struct Track {
    Voice voice = Voice::Sine;
    double gain = 1;
    double end = 0; // seconds: where the next note or rest would start
    std::vector<Tone> tones;
};

struct Recipe {
    double volume = 0.5;
    bool loop = false;
    // Played as music, streamed while it plays, so it may be costly to decode; an effect is decoded whole
    // the first time it plays, on the main thread.
    bool music = false;
    std::vector<Track> tracks;
};

} // namespace tools
