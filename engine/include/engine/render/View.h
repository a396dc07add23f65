#pragma once

#include "engine/base/Geometry.h"

namespace engine {

// A layout is the size in design points a scene was built for (the visible size when it was made). Its view
// on a target is where it lands on the target's pixels: points scale by `scale` into pixels, and the
// layout's bottom-left corner sits `left` pixels from the target's left and `bottom` from its bottom.
struct View {
    float scale = 1;
    float left = 0;
    float bottom = 0;

    // Fixed height while the layout is not wider than the target, so a layout made for the target's shape
    // fills it exactly; otherwise the width decides. Centred, to whole pixels; the pixels around it where
    // the shapes differ are the bars, which nothing of the scene is drawn on. An empty layout is shown one
    // pixel per point from the bottom-left corner.
    static View fit(Size layout, int widthPixels, int heightPixels);
    // Design points (origin bottom left, y up) to the target's pixels (origin top left, y down).
    Affine designToPixels(int heightPixels) const;
    bool operator==(const View&) const = default;
};

} // namespace engine
