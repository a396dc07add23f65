#pragma once

#include "engine/base/Geometry.h"
#include "render/SimdPath.h"

#include <cstdint>

namespace engine {

// One colour blended with one alpha over opaque ARGB8888 pixels, as a dialog's shade covers the screen:
// each channel becomes (channel * (255 - a) + colour * a + 127) / 255 and alpha stays 255. Vectorised
// where the processor allows, with the same result to the bit on every path.
class ShadeFill {
public:
    using Path = SimdPath;

    // The fastest path this processor runs.
    static Path fastest();
    static void blendRow(std::uint32_t* row, int count, Color4 color, Path path = fastest());
};

} // namespace engine
