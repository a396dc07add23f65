#pragma once

#include "engine/base/Geometry.h"

namespace engine {

// Where a layout of design points lands on a target's pixels: points scale by `scale` into pixels, and the
// layout's bottom-left corner sits `left` pixels from the target's left and `bottom` from its bottom.
struct View {
    float scale = 1;
    float left = 0;
    float bottom = 0;

    // Fixed height while the layout is not wider than the target, so a layout made for the target's shape
    // fills it exactly; otherwise the width decides and bars show above and below. Centred, to whole
    // pixels. An empty layout is shown one pixel per point from the bottom-left corner.
    static View fit(Size layout, int widthPixels, int heightPixels);
    // Design points (origin bottom left, y up) to the target's pixels (origin top left, y down).
    Affine designToPixels(int heightPixels) const;
    bool operator==(const View&) const = default;
};

} // namespace engine
