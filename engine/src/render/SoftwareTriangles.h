#pragma once

#include "engine/render/Renderer.h"

#include <vector>

namespace engine {

// Triangles made safe for SDL 2.26's software renderer, whose triangle path has two faults: a short cut
// that mirrors a picture turned a quarter, and texel arithmetic in 32 bits that overflows on large ones.
class SoftwareTriangles {
public:
    // Past this product of a triangle's doubled area and its picture's larger side, the renderer's texel
    // arithmetic would overflow; such triangles are drawn in quarters.
    static constexpr double MaxAreaTimesTexel = 2147483648.0 / 4 / 2;
    // Bounds the quartering of absurd sizes.
    static constexpr int MaxSplits = 8;

    // Appends the triangle, quartered as often as it needs (at most `splitsLeft` times), each piece nudged
    // off the short cut. textureSide: the picture's larger side in pixels.
    static void append(std::vector<Vertex>& out, const Vertex* triangle, double textureSide,
                       int splitsLeft = MaxSplits);
    static bool tooLarge(const Vertex* triangle, double textureSide);
};

} // namespace engine
