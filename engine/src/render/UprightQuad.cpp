/*
 * Recognises six vertices that form an unturned rectangle and turns them into the numbers a blit
 * needs. read() checks the corners and edges and fills a quad with its screen and texture bounds,
 * flips and colour. From such a quad, target() gives the pixel rectangle and source() the texel
 * rectangle, while placeOf() cuts a target down to whole pixels.
 */
#include "render/UprightQuad.h"

#include "engine/render/Texture.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

bool samePlace(const Vertex& a, const Vertex& b) {
    return a.x == b.x && a.y == b.y && a.u == b.u && a.v == b.v;
}

bool sameColor(const Vertex& a, const Vertex& b) {
    return a.color.r == b.color.r && a.color.g == b.color.g && a.color.b == b.color.b &&
           a.color.a == b.color.a;
}

// Edge a→b runs along a screen axis with the texture running along the same axis (not turned).
bool alignedEdge(const Vertex& a, const Vertex& b) {
    // An edge of no length fails both tests, since the coordinate it runs along has to differ. The
    // comparisons are exact, so even a tiny tilt rejects the quad.
    bool horizontal = a.y == b.y && a.v == b.v && a.x != b.x;
    bool vertical = a.x == b.x && a.u == b.u && a.y != b.y;
    return horizontal || vertical;
}

} // namespace

bool UprightQuad::read(const Vertex* six, UprightQuad& quad) {
    const Vertex& a = six[0];
    const Vertex& b = six[1];
    const Vertex& c = six[2];
    const Vertex& d = six[5];
    // Both triangles must share the diagonal a to c, so the fourth and fifth vertices repeat a and
    // c in place and colour.
    if (!samePlace(six[3], a) || !samePlace(six[4], c) || !sameColor(a, b) || !sameColor(a, c) ||
        !sameColor(a, d) || !sameColor(a, six[3]) || !sameColor(a, six[4])) {
        return false;
    }
    if (!alignedEdge(a, b) || !alignedEdge(b, c) || !alignedEdge(c, d) || !alignedEdge(d, a)) {
        return false;
    }
    const Vertex* corners[4] = {&a, &b, &c, &d};
    const Vertex* leftTop = corners[0];
    for (const Vertex* corner : corners) {
        // On an upright rectangle the left top corner has the smallest x + y, whichever corner the
        // vertices start from.
        if (corner->x + corner->y < leftTop->x + leftTop->y) {
            leftTop = corner;
        }
    }
    float minX = std::min({a.x, b.x, c.x, d.x});
    float maxX = std::max({a.x, b.x, c.x, d.x});
    float minY = std::min({a.y, b.y, c.y, d.y});
    float maxY = std::max({a.y, b.y, c.y, d.y});
    float minU = std::min({a.u, b.u, c.u, d.u});
    float maxU = std::max({a.u, b.u, c.u, d.u});
    float minV = std::min({a.v, b.v, c.v, d.v});
    float maxV = std::max({a.v, b.v, c.v, d.v});
    quad.screen = Rect(minX, minY, maxX - minX, maxY - minY);
    quad.texture = Rect(minU, minV, maxU - minU, maxV - minV);
    // The bounds lose the direction of the texture, so it is read off the left top corner: with u
    // from 0 to 1, a left top u of 1 means mirrored.
    quad.flipX = leftTop->u > minU;
    quad.flipY = leftTop->v > minV;
    quad.color = a.color;
    return true;
}

// A picture placed between pixels spans its width only to a float's precision (at 116.8, 1600 wide, its
// corners lie 1599.9999 apart); SDL truncates sizes, which squeezed it by a pixel and took the slow scaling
// path.
SDL_FRect UprightQuad::target() const {
    auto wholeIfNearly = [](float size) {
        constexpr float Hair = 1.0f / 1024;
        float whole = std::round(size);
        return std::fabs(size - whole) < Hair ? whole : size;
    };
    return SDL_FRect{screen.minX(), screen.minY(), wholeIfNearly(screen.size.width),
                     wholeIfNearly(screen.size.height)};
}

SDL_Rect UprightQuad::source(const Texture& picture) const {
    float w = static_cast<float>(picture.width());
    float h = static_cast<float>(picture.height());
    // Both edges are rounded and then subtracted, rather than rounding the size: edges at 10.4 and
    // 20.6 give left 10 and width 11.
    int left = static_cast<int>(std::lround(texture.minX() * w));
    int top = static_cast<int>(std::lround(texture.minY() * h));
    return SDL_Rect{left, top, static_cast<int>(std::lround(texture.maxX() * w)) - left,
                    static_cast<int>(std::lround(texture.maxY() * h)) - top};
}

SDL_Rect UprightQuad::placeOf(const SDL_FRect& target) {
    return SDL_Rect{static_cast<int>(target.x), static_cast<int>(target.y), static_cast<int>(target.w),
                    static_cast<int>(target.h)};
}

bool UprightQuad::isPlain(Color4 color) {
    return color.r == 255 && color.g == 255 && color.b == 255 && color.a == 255;
}

} // namespace engine
