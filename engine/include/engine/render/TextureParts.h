#pragma once

#include "engine/render/PixelRect.h"
#include "engine/render/Texture.h"

#include <vector>

namespace engine {

// How a sheet every screen draws from is best copied: frame by frame, so that a screen holds copies of the
// frames it draws and no others. Its large frames (full-screen backgrounds) are drawn by a screen or two,
// and go with the screen that draws them; its small ones (buttons, panels) stay once drawn.
class TextureParts {
public:
    // A part per frame, frames that overlap in one; frames of at least an eighth of the sheet apart. None
    // when that leaves fewer than two parts.
    static std::vector<Texture::Part> ofFrames(int width, int height, const std::vector<PixelRect>& frames);
};

} // namespace engine
