#pragma once

#include "render/SimdPath.h"

#include <cstdint>

namespace engine {

// A row of ARGB8888 pixels with straight alpha laid over another, unscaled and untinted, with the software
// renderer's own arithmetic so that the result matches it to the bit: a pixel of alpha 0 leaves the
// destination, one of alpha 255 replaces it, and any other gives per channel
// (source * a >> 8) + (destination * (255 - a) >> 8), its alpha (a * 255 >> 8) + (destination alpha *
// (255 - a) >> 8). Vectorised on x86-64, four or eight pixels at a time.
class AlphaBlend {
public:
    static void blendRow(const std::uint32_t* source, std::uint32_t* destination, int count,
                         SimdPath path = fastestSimdPath());
    // The same one pixel at a time: the reference the fast path is held to.
    static void blendRowPlain(const std::uint32_t* source, std::uint32_t* destination, int count);
};

} // namespace engine
