#pragma once

#include "engine/base/Geometry.h"

#include <array>

namespace engine {

class Node;
class Renderer;
class Texture;

// One corner of a picture: where it sits in the node (points, y up) and which texel it shows (0..1).
struct QuadCorner {
    Point local;
    float u = 0;
    float v = 0;
};

// A picture as two triangles. Corners go bottom-left, bottom-right, top-right, top-left.
class Quad {
public:
    // The whole texture stretched over `local`.
    static Quad wholeTexture(Rect local);
    // A solid rectangle.
    static Quad solid(Rect local) { return wholeTexture(local); }

    // Mirrors the picture inside a box of `size` (the node's own content), leaving texels on their corners.
    void mirror(Size size, bool flipX, bool flipY);
    void draw(Renderer& renderer, const Affine& toWorld, Texture* texture, Color4 color) const;

    // The node's tint with its opacity as alpha: SDL_RenderGeometry applies only vertex colours.
    static Color4 colorOf(const Node& node);

    std::array<QuadCorner, 4> corners;
};

} // namespace engine
