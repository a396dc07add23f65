#pragma once

#include "engine/render/Renderer.h"
#include "render/LinearStretch.h"
#include "render/StretchBlend.h"

#include <SDL2/SDL_rect.h>
#include <cstdint>
#include <vector>

namespace engine {

// A textured triangle of one colour blended onto an ARGB8888 surface as the software renderer's triangle
// path does it, to the bit (found by drawing random triangles both ways):
// - Corners are cut to whole pixels (towards zero); a pixel is drawn when its centre lies inside, or on a
//   top or left edge.
// - Texel coordinates are u × width and v × height, cut towards zero; on each axis the corner (or corners)
//   with the largest coordinate is moved back one texel. A pixel takes the nearest texel, whatever the
//   filter: the corners' coordinates weighed by the pixel centre's share of the triangle, rounded down.
// - The texel is tinted, faded and blended as ModulatedBlend does it, also in plain white.
// - Only the pixels within the clip are touched.
class TriangleBlend {
public:
    // Whether the triangle can be drawn here: one colour, within the texture, not degenerate, and with no
    // edge along a screen axis (the renderer takes another path for some of those).
    static bool canDraw(const Vertex* triangle, int textureWidth, int textureHeight);
    static void draw(const LinearStretch::Picture& picture, const Vertex* triangle, SDL_Rect clip,
                     const StretchBlend::Surface& surface);
};

} // namespace engine
