/*
 * Integer rectangle arithmetic in which right() and bottom() lie one past the last pixel, so
 * rectangles that only touch share no pixels.
 */
#pragma once

#include <algorithm>

namespace engine {

// Whole pixels, from the top left corner of the surface.
struct PixelRect {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    bool operator==(const PixelRect&) const = default;
    bool empty() const { return w <= 0 || h <= 0; }
    int right() const { return x + w; }
    int bottom() const { return y + h; }
    // Without the empty check, two negative sides would multiply to a positive area.
    int area() const { return empty() ? 0 : w * h; }
    // Empty when they do not overlap.
    PixelRect overlap(PixelRect o) const {
        int left = std::max(x, o.x);
        int top = std::max(y, o.y);
        // Rectangles that lie apart give a negative difference, which the clamp turns into 0;
        // {0,0,10,10} and {6,4,10,10} give {6,4,4,6}.
        return {left, top, std::max(0, std::min(right(), o.right()) - left),
                std::max(0, std::min(bottom(), o.bottom()) - top)};
    }
    // Covers the gap between the two as well. An empty operand is not skipped: {0,0,2,2} with
    // {5,5,0,0} gives {0,0,5,5}.
    PixelRect unite(PixelRect o) const {
        int left = std::min(x, o.x);
        int top = std::min(y, o.y);
        return {left, top, std::max(right(), o.right()) - left, std::max(bottom(), o.bottom()) - top};
    }
    bool holds(PixelRect o) const {
        return o.x >= x && o.y >= y && o.right() <= right() && o.bottom() <= bottom();
    }
};

} // namespace engine
