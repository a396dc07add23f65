/*
 * Fits a design layout into a pixel area at one scale, centred, and maps design coordinates to
 * pixels with y turned over.
 */
#include "engine/render/View.h"

#include <cmath>

namespace engine {

View View::fit(Size layout, int widthPixels, int heightPixels) {
    float width = static_cast<float>(widthPixels);
    float height = static_cast<float>(heightPixels);
    if (layout.width <= 0 || layout.height <= 0) {
        return View{};
    }
    float scale = height / layout.height;
    // Width limits the scale only when it overshoots by over half a pixel, so float error alone
    // doesn't switch it.
    if (layout.width * scale > width + 0.5f) {
        scale = width / layout.width;
    }
    return View{scale, std::round((width - layout.width * scale) / 2),
                std::round((height - layout.height * scale) / 2)};
}

Affine View::designToPixels(int heightPixels) const {
    return Affine{scale, 0, 0, -scale, left, static_cast<float>(heightPixels) - bottom};
}

} // namespace engine
