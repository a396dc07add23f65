#pragma once

#include "engine/render/Texture.h"

#include <cstdint>
#include <vector>

namespace engine {

// A picture held as runs of equal pixels until it is drawn. Flat cartoon art with wide transparent gaps
// packs to a tenth of its size or less, and unpacking writes most pixels as fills, faster than copying
// them. Each row is packed on its own: a word with the top bit set starts a run (its count below, the
// pixel in the next word); any other word starts that many pixels given one by one.
class TextureRuns {
public:
    // Straight RGBA rows, top row first, `pitch` bytes apart.
    static std::vector<std::uint32_t> pack(const std::uint8_t* rgba, int width, int height, int pitch);
    // Writes the rows at target, rows `pitch` bytes apart, in the given order. False when the runs do not
    // make width × height pixels.
    static bool unpack(const std::vector<std::uint32_t>& runs, int width, int height, std::uint8_t* target,
                       int pitch, PixelOrder order);
    // Pixels given as RGBA bytes, put in the given order.
    static void convert(const std::uint32_t* from, std::uint32_t* to, std::size_t count, PixelOrder order);
};

} // namespace engine
