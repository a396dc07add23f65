#pragma once

#include "engine/base/Geometry.h"
#include "render/SimdPath.h"

#include <cstdint>

namespace engine {

// A row of ARGB8888 pixels with straight alpha, tinted and faded by a colour and laid over another,
// unscaled, with the software renderer's own arithmetic for a modulated blend so that the result matches
// it to the bit. Every division rounds down: the source's channels become c * tint / 255 and its alpha
// a = alpha * fade / 255, then each channel c * a / 255 + destination * (255 - a) / 255 and the alpha
// a + destination alpha * (255 - a) / 255. (The untinted, unfaded blend rounds differently: AlphaBlend.)
// Vectorised on x86-64, four or eight pixels at a time.
class ModulatedBlend {
public:
    static void blendRow(const std::uint32_t* source, std::uint32_t* destination, int count, Color4 mod,
                         SimdPath path = fastestSimdPath());
    // The same one pixel at a time: the reference the fast path is held to.
    static void blendRowPlain(const std::uint32_t* source, std::uint32_t* destination, int count, Color4 mod);
};

} // namespace engine
