#pragma once

#include "engine/render/PixelRect.h"
#include "engine/render/Renderer.h"

namespace engine {

// Texture coordinates of triangles moved from a whole picture into the copy of one of its parts.
class PartCoordinates {
public:
    // The texels the software renderer's triangles (SDL's and ours) read for these vertices: per axis from
    // the smallest whole texel coordinate to below the largest, or that one texel when they agree.
    static PixelRect texelsRead(const Vertex* vertices, int count, int width, int height);
    // The software renderer reads each corner's whole texel, so that one is kept exactly: it goes to the
    // texel's centre in the part, where truncation finds it again. Elsewhere the exact position moves. The
    // whole picture's area moves nothing.
    static void intoPart(Vertex* vertices, int count, int width, int height, PixelRect area,
                         bool wholeTexels);
};

} // namespace engine
