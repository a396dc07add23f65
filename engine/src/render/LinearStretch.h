#pragma once

#include "render/SimdPath.h"

#include <SDL2/SDL_rect.h>
#include <cstdint>
#include <vector>

namespace engine {

// A rectangle of ARGB8888 pixels stretched to another size with the software renderer's own linear filter,
// so that the result matches its stretch to the bit. Each destination pixel's centre maps into the source in
// 16.16 fixed point: step = (source size << 16) / destination size, position = n * step + (step + 1) / 2 -
// 0.5, clamped to the first and last pixel; its fraction keeps 7 bits, and the four neighbours are weighed
// per channel by their products of (128 - fraction) and fraction, the sum shifted right by 14. Rows come out
// one at a time, vectorised on x86-64; the parts of a row that can only come out wholly clear are told apart
// beforehand, so that a mostly clear picture grown large costs little more than its visible pixels.
class LinearStretch {
public:
    // The picture sampled: its pixels (pitch in pixels) and size, at least 2 × 2.
    struct Picture {
        const std::uint32_t* pixels;
        int pitch;
        int width;
        int height;
    };

    // Destination columns first to first + count - 1.
    struct Span {
        int first;
        int count;
    };

    LinearStretch(const Picture& picture, SDL_Rect from, int width, int height);

    // count pixels of destination row y from column first on.
    void row(int y, int first, int count, std::uint32_t* out, SimdPath path = fastestSimdPath());
    // The same one pixel at a time: the reference the fast path is held to.
    void rowPlain(int y, int first, int count, std::uint32_t* out) const;
    // The spans of destination row y within [first, first + count), left to right, that may come out other
    // than wholly clear: every pixel outside them has four taps of alpha 0, so it comes out of alpha 0. Clear
    // gaps too short to be worth a span of their own are left inside one. Valid until the next call.
    const std::vector<Span>& unclearSpans(int y, int first, int count);

private:
    struct Tap {
        int index;    // pixel of the picture whose right or lower neighbour is weighed in too
        int fraction; // the neighbour's weight out of 128
    };

    static std::vector<Tap> taps(int start, int sourceSize, int size, int limit);

    Picture picture_;
    std::vector<Tap> columns_;
    std::vector<Tap> rows_;
    std::vector<std::int16_t> weighed_; // the row's two source rows weighed into one, four lanes a pixel
    // The spans last told, for the pair of source rows and the columns they were told for: the rows grown
    // tall share them.
    std::vector<Span> spans_;
    Span spansColumns_{0, -1};
    int spansRow_ = -1;
    std::vector<std::uint8_t> clearColumns_; // per source column from the first tapped: both rows clear
    // Per source column from the leftmost tapped on, the first destination column tapping it or one right
    // of it (the width past the last).
    std::vector<int> firstTapping_;
};

} // namespace engine
