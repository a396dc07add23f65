#pragma once

#include "engine/base/Geometry.h"
#include "engine/render/Label.h"

#include <string>
#include <vector>

typedef struct _TTF_Font TTF_Font;

namespace engine {

class Texture;

// Lines of text drawn on the CPU in white (the label tints them), aligned in a box.
class TextImage {
public:
    // The lines' own size: the widest line by the lines' height.
    static Size measure(TTF_Font* font, const std::vector<std::string>& lines);
    // A texture of `size` (rounded up to whole pixels) with the lines aligned in it; null for no pixels.
    static Texture* render(TTF_Font* font, const std::vector<std::string>& lines, Size size, HAlign hAlign,
                           VAlign vAlign);

private:
    static int lineWidth(TTF_Font* font, const std::string& line);
};

} // namespace engine
