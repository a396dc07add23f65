#pragma once

#include "engine/base/Geometry.h"
#include "render/LinearStretch.h"

#include <SDL2/SDL_rect.h>
#include <cstdint>

namespace engine {

// A picture stretched to a whole-pixel place and blended, tinted and faded or not, onto an ARGB8888
// surface as the software renderer does it, to the bit. Which part of the picture is stretched to which
// pixels follows the renderer too: a place that reaches past the surface is stretched whole and then cut to
// the clip; one within the surface but cut by the clip gets the part of the picture under the clip, each
// edge rounded to the nearest pixel (its far edges measured from the picture's far edges, and never past the
// whole picture), stretched to the clipped place.
class StretchBlend {
public:
    struct Surface {
        std::uint32_t* pixels;
        int pitch; // in pixels
        int width;
        int height;
    };

    // Whether the picture is big enough for the filter (2 × 2); smaller ones are left to the renderer.
    static bool canStretch(const LinearStretch::Picture& picture);
    static void blend(const LinearStretch::Picture& picture, SDL_Rect source, SDL_Rect place, SDL_Rect clip,
                      const Surface& surface, Color4 color);

private:
    static void clipSource(int edge, int size, int placeEdge, int placeSize, int visibleEdge, int visibleSize,
                           int limit, int& clippedEdge, int& clippedSize);
};

} // namespace engine
