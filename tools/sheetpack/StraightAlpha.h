#pragma once

#include <cairo.h>
#include <vector>

namespace tools {

// Cairo keeps colour premultiplied by alpha; image files and loaders expect it straight.
class StraightAlpha {
public:
    // The image's pixels as straight RGBA rows, top row first, no padding.
    static std::vector<unsigned char> rgbaOf(cairo_surface_t* image);
    static void straightenRow(const unsigned char* premultiplied, int width, unsigned char* rgba);
};

} // namespace tools
