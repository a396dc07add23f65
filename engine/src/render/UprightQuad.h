#pragma once

#include "engine/base/Geometry.h"
#include "engine/render/Renderer.h"

#include <SDL2/SDL_rect.h>

namespace engine {

class Texture;

// Two triangles that make an unturned upright rectangle of one colour: the quad of an unrotated sprite, a
// colour layer, a label. Blitting one is many times faster than the software triangle path and avoids that
// path's precision faults on large pictures.
struct UprightQuad {
    Rect screen;  // pixels
    Rect texture; // texture coordinates 0..1
    bool flipX = false;
    bool flipY = false;
    Color4 color;

    // Six vertices (a, b, c) (a, c, d) read as such a quad, when they are one.
    static bool read(const Vertex* six, UprightQuad& quad);
    // Where the quad goes, in pixels.
    SDL_FRect target() const;
    // The texel rectangle it shows.
    SDL_Rect source(const Texture& picture) const;
    // Where SDL puts a blit: corners truncated to whole pixels.
    static SDL_Rect placeOf(const SDL_FRect& target);
    // Untinted and unfaded.
    static bool isPlain(Color4 color);
};

} // namespace engine
