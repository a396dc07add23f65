#pragma once

#include "engine/render/PixelRect.h"
#include "engine/render/Texture.h"

#include <vector>

namespace engine {

// How a sheet every screen draws from is best copied. Its large frames (full-screen backgrounds) are drawn
// by a screen or two, its small ones (buttons, panels) everywhere: a large frame goes apart, so that a
// screen that does not draw it holds no copy of it.
class TextureParts {
public:
    // Frames of at least an eighth of the sheet apart, the other frames together in the rectangle around
    // them. None when that leaves no frame apart or when the rectangle would overlap one.
    static std::vector<Texture::Part> largeFramesApart(int width, int height,
                                                       const std::vector<PixelRect>& frames);
};

} // namespace engine
