/*
 * Inverts a 2D affine transform through its determinant; a zero determinant has no inverse and
 * returns an Affine built from empty braces.
 */
#include "engine/base/Geometry.h"

namespace engine {

Affine Affine::inverted() const {
    float det = a * d - b * c;
    if (det == 0) {
        return {};
    }
    float inv = 1.0f / det;
    // With a = d = 2, tx = 10 and the rest 0, det is 4 and inv 0.25, giving a = 0.5 and tx = -5.
    return {d * inv, -b * inv, -c * inv, a * inv, (c * ty - d * tx) * inv, (b * tx - a * ty) * inv};
}

} // namespace engine
