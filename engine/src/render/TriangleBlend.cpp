#include "render/TriangleBlend.h"

#include "render/ModulatedBlend.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {

namespace {

using Wide = std::int64_t;

// Far beyond any surface; keeps every product of the sums below well within 64 bits.
constexpr float MaxCoordinate = 1 << 20;

// a / b rounded down, for b > 0.
Wide floorDiv(Wide a, Wide b) {
    Wide q = a / b;
    return (a % b != 0 && a < 0) ? q - 1 : q;
}

Wide ceilDiv(Wide a, Wide b) {
    return -floorDiv(-a, b);
}

// An edge from corner (ax, ay) on by (dx, dy), in half pixels. Its function, positive inside, is the weight
// of the corner opposite it: dx * (py - ay) - dy * (px - ax).
struct Edge {
    Wide ax, ay, dx, dy;
    Wide bias; // 0 on a top or left edge, which owns the pixel centres on it; -1 elsewhere

    Wide at(Wide px, Wide py) const { return dx * (py - ay) - dy * (px - ax); }
};

// The triangle in half pixels, turned so that its area is positive, with its corners' texel coordinates.
struct Setup {
    Wide x[3], y[3];
    Wide texel[2][3]; // per axis, per corner
    Wide area;
    Edge edges[3]; // edge e runs from corner e to corner e + 1, its function the weight of corner e + 2
};

Wide halfPixels(float coordinate) {
    return 2 * static_cast<Wide>(coordinate);
}

Wide crossOf(const Wide* x, const Wide* y) {
    return (x[1] - x[0]) * (y[2] - y[0]) - (x[2] - x[0]) * (y[1] - y[0]);
}

void texelsOf(const Vertex* t, int width, int height, Wide texel[2][3]) {
    for (int i = 0; i < 3; ++i) {
        texel[0][i] = static_cast<Wide>(t[i].u * static_cast<float>(width));
        texel[1][i] = static_cast<Wide>(t[i].v * static_cast<float>(height));
    }
    for (int axis = 0; axis < 2; ++axis) {
        Wide* s = texel[axis];
        Wide largest = std::max({s[0], s[1], s[2]});
        for (int i = 0; i < 3; ++i) {
            s[i] -= s[i] == largest ? 1 : 0;
        }
    }
}

Setup setupOf(const Vertex* t, int width, int height) {
    Setup s{};
    for (int i = 0; i < 3; ++i) {
        s.x[i] = halfPixels(t[i].x);
        s.y[i] = halfPixels(t[i].y);
    }
    texelsOf(t, width, height, s.texel);
    s.area = crossOf(s.x, s.y);
    if (s.area < 0) {
        std::swap(s.x[1], s.x[2]);
        std::swap(s.y[1], s.y[2]);
        std::swap(s.texel[0][1], s.texel[0][2]);
        std::swap(s.texel[1][1], s.texel[1][2]);
        s.area = -s.area;
    }
    for (int e = 0; e < 3; ++e) {
        int to = (e + 1) % 3;
        Edge& edge = s.edges[e];
        edge = {s.x[e], s.y[e], s.x[to] - s.x[e], s.y[to] - s.y[e], 0};
        bool topOrLeft = (edge.dy == 0 && edge.dx > 0) || edge.dy < 0;
        edge.bias = topOrLeft ? 0 : -1;
    }
    return s;
}

// The columns [first, last] whose centres on row centre py lie inside; empty when first > last.
void spanOf(const Setup& s, Wide py, Wide& first, Wide& last) {
    for (const Edge& edge : s.edges) {
        // inside: -dy * px + rest >= 0, with px = 2 * column + 1
        Wide rest = edge.dx * (py - edge.ay) + edge.dy * edge.ax + edge.bias;
        if (edge.dy < 0) {
            first = std::max(first, ceilDiv(ceilDiv(-rest, -edge.dy) - 1, 2));
        } else if (edge.dy > 0) {
            last = std::min(last, floorDiv(floorDiv(rest, edge.dy) - 1, 2));
        } else if (rest < 0) {
            last = first - 1;
        }
    }
}

// A texel coordinate along a row: the weighed sum over the area as quotient and remainder, stepped a pixel
// at a time without dividing.
struct Stepper {
    Wide quotient, remainder, stepQuotient, stepRemainder, area;

    Stepper(Wide sum, Wide step, Wide a)
        : quotient(floorDiv(sum, a)), remainder(sum - quotient * a), stepQuotient(floorDiv(step, a)),
          stepRemainder(step - stepQuotient * a), area(a) {}

    void next() {
        quotient += stepQuotient;
        remainder += stepRemainder;
        if (remainder >= area) {
            remainder -= area;
            ++quotient;
        }
    }
};

Stepper stepperOf(const Setup& s, int axis, Wide px, Wide py) {
    Wide sum = 0;
    Wide step = 0;
    for (int e = 0; e < 3; ++e) {
        Wide texel = s.texel[axis][(e + 2) % 3];
        sum += s.edges[e].at(px, py) * texel;
        step += -2 * s.edges[e].dy * texel;
    }
    return Stepper(sum, step, s.area);
}

bool alongAxis(const Vertex& a, const Vertex& b) {
    return a.x == b.x || a.y == b.y;
}

bool usable(const Vertex& corner) {
    return std::fabs(corner.x) <= MaxCoordinate && std::fabs(corner.y) <= MaxCoordinate && corner.u >= 0 &&
           corner.u <= 1 && corner.v >= 0 && corner.v <= 1;
}

} // namespace

bool TriangleBlend::canDraw(const Vertex* t, int textureWidth, int textureHeight) {
    if (textureWidth <= 0 || textureHeight <= 0) {
        return false;
    }
    for (int i = 0; i < 3; ++i) {
        if (!usable(t[i]) || !(t[i].color == t[0].color) || alongAxis(t[i], t[(i + 1) % 3])) {
            return false;
        }
    }
    Setup s = setupOf(t, textureWidth, textureHeight);
    // A texture span of nothing keeps its corners' texel, which may lie past the texture.
    for (const Wide* texel : s.texel) {
        if (std::min({texel[0], texel[1], texel[2]}) == std::max({texel[0], texel[1], texel[2]})) {
            return false;
        }
    }
    return s.area != 0;
}

void TriangleBlend::draw(const LinearStretch::Picture& picture, const Vertex* t, SDL_Rect clip,
                         const StretchBlend::Surface& surface) {
    Setup s = setupOf(t, picture.width, picture.height);
    Wide left = std::max(0, clip.x);
    Wide right = std::min(surface.width, clip.x + clip.w) - 1;
    // Rows whose centres (2 * row + 1 in half pixels) lie within the corners' span.
    Wide top = std::max<Wide>({0, clip.y, ceilDiv(std::min({s.y[0], s.y[1], s.y[2]}) - 1, 2)});
    Wide bottom = std::min<Wide>(
        {surface.height - 1, clip.y + clip.h - 1, floorDiv(std::max({s.y[0], s.y[1], s.y[2]}) - 1, 2)});
    std::vector<std::uint32_t> texels;
    for (Wide row = top; row <= bottom; ++row) {
        Wide py = 2 * row + 1;
        Wide first = left;
        Wide last = right;
        spanOf(s, py, first, last);
        if (first > last) {
            continue;
        }
        int count = static_cast<int>(last - first + 1);
        texels.resize(static_cast<std::size_t>(count));
        Stepper u = stepperOf(s, 0, 2 * first + 1, py);
        Stepper v = stepperOf(s, 1, 2 * first + 1, py);
        for (int i = 0; i < count; ++i) {
            texels[static_cast<std::size_t>(i)] =
                picture.pixels[static_cast<std::ptrdiff_t>(v.quotient) * picture.pitch + u.quotient];
            u.next();
            v.next();
        }
        std::uint32_t* to = surface.pixels + static_cast<std::ptrdiff_t>(row) * surface.pitch + first;
        ModulatedBlend::blendRow(texels.data(), to, count, t[0].color);
    }
}

} // namespace engine
