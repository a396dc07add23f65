#include "render/SoftwareTriangles.h"

#include <cmath>
#include <cstdint>

namespace engine {

namespace {

// SDL 2.26's software renderer takes a short cut for triangles with one horizontal and one vertical edge,
// and that short cut mirrors a picture turned a quarter (texture u running along screen y). A corner moved
// a hair off the axis sends the triangle down the general path, which draws it right.
void avoidQuarterTurnShortCut(Vertex* triangle) {
    bool horizontal = false;
    bool turned = false;
    bool vertical = false;
    for (int i = 0; i < 3; ++i) {
        const Vertex& from = triangle[i];
        const Vertex& to = triangle[(i + 1) % 3];
        if (from.y == to.y && from.x != to.x) {
            horizontal = true;
            turned = turned || (from.u == to.u && from.v != to.v);
        } else if (from.x == to.x && from.y != to.y) {
            vertical = true;
        }
    }
    if (horizontal && vertical && turned) {
        triangle[0].x += 1.0f / 64;
    }
}

// SDL 2.26's software renderer finds a pixel's texel from the product of the triangle's doubled area (in
// half pixels, so four times ours) and a corner's texel coordinate, in 32 bits. Past 2^31 a full-screen
// background came out scrambled, or was read from outside its texture; MaxAreaTimesTexel keeps half the
// range to spare.
float doubledArea(const Vertex* t) {
    return std::fabs((t[1].x - t[0].x) * (t[2].y - t[0].y) - (t[2].x - t[0].x) * (t[1].y - t[0].y));
}

std::uint8_t mean(std::uint8_t a, std::uint8_t b) {
    return static_cast<std::uint8_t>((a + b + 1) / 2);
}

Vertex midpoint(const Vertex& a, const Vertex& b) {
    Color4 color{mean(a.color.r, b.color.r), mean(a.color.g, b.color.g), mean(a.color.b, b.color.b),
                 mean(a.color.a, b.color.a)};
    return Vertex{(a.x + b.x) / 2, (a.y + b.y) / 2, color, (a.u + b.u) / 2, (a.v + b.v) / 2};
}

} // namespace

bool SoftwareTriangles::tooLarge(const Vertex* triangle, double textureSide) {
    return doubledArea(triangle) * textureSide > MaxAreaTimesTexel;
}

void SoftwareTriangles::append(std::vector<Vertex>& out, const Vertex* t, double textureSide,
                               int splitsLeft) {
    if (splitsLeft <= 0 || !tooLarge(t, textureSide)) {
        out.insert(out.end(), t, t + 3);
        avoidQuarterTurnShortCut(&out[out.size() - 3]);
        return;
    }
    Vertex ab = midpoint(t[0], t[1]);
    Vertex bc = midpoint(t[1], t[2]);
    Vertex ca = midpoint(t[2], t[0]);
    const Vertex quarters[4][3] = {{t[0], ab, ca}, {ab, t[1], bc}, {ca, bc, t[2]}, {ab, bc, ca}};
    for (const auto& quarter : quarters) {
        append(out, quarter, textureSide, splitsLeft - 1);
    }
}

} // namespace engine
