#include "render/PartCoordinates.h"

#include <algorithm>
#include <climits>

namespace engine {

namespace {

// Far past any picture, well within an int.
constexpr float MaxTexel = 1 << 24;

// As the software renderer takes it: the product truncated. Past any picture (or no number at all) it is
// kept within an int, lying in no part.
int wholeTexel(float coordinate, int size) {
    float texel = coordinate * static_cast<float>(size);
    if (!(texel > -MaxTexel && texel < MaxTexel)) {
        return static_cast<int>(texel > 0 ? MaxTexel : -MaxTexel);
    }
    return static_cast<int>(texel);
}

} // namespace

PixelRect PartCoordinates::texelsRead(const Vertex* vertices, int count, int width, int height) {
    int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;
    for (int i = 0; i < count; ++i) {
        int u = wholeTexel(vertices[i].u, width);
        int v = wholeTexel(vertices[i].v, height);
        left = std::min(left, u);
        right = std::max(right, u);
        top = std::min(top, v);
        bottom = std::max(bottom, v);
    }
    if (count <= 0) {
        return {};
    }
    return {left, top, std::max(1, right - left), std::max(1, bottom - top)};
}

void PartCoordinates::intoPart(Vertex* vertices, int count, int width, int height, PixelRect area,
                               bool wholeTexels) {
    if (area == PixelRect{0, 0, width, height}) {
        return; // the whole picture's copy: nothing moves
    }
    auto moved = [&](float coordinate, int size, int origin, int span) {
        if (wholeTexels) {
            return (static_cast<float>(wholeTexel(coordinate, size) - origin) + 0.5f) /
                   static_cast<float>(span);
        }
        return (coordinate * static_cast<float>(size) - static_cast<float>(origin)) /
               static_cast<float>(span);
    };
    for (int i = 0; i < count; ++i) {
        vertices[i].u = moved(vertices[i].u, width, area.x, area.w);
        vertices[i].v = moved(vertices[i].v, height, area.y, area.h);
    }
}

} // namespace engine
