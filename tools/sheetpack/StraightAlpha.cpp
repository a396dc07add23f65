/*
 * Copies a Cairo image into tightly packed RGBA bytes, dividing each colour by its pixel's alpha;
 * rgbaOf walks the rows and straightenRow converts one. The image must be an ARGB32 one whose
 * drawing has been flushed.
 */
#include "StraightAlpha.h"

#include <cstdint>
#include <cstring>

namespace tools {

void StraightAlpha::straightenRow(const unsigned char* premultiplied, int width, unsigned char* rgba) {
    for (int x = 0; x < width; ++x) {
        std::uint32_t pixel;
        std::memcpy(&pixel, premultiplied + 4 * x, sizeof pixel);
        // ARGB32 is a native-endian word with alpha in the top byte, so shifts work on either byte
        // order.
        unsigned alpha = pixel >> 24;
        unsigned channels[3] = {(pixel >> 16) & 0xff, (pixel >> 8) & 0xff, pixel & 0xff};
        for (int c = 0; c < 3; ++c) {
            // Round to nearest; a transparent pixel has no colour to recover and stays black.
            unsigned value = alpha ? (channels[c] * 255 + alpha / 2) / alpha : 0;
            // Alpha 128 with channel 64 gives (16320 + 64) / 128 = 128. A channel above its alpha
            // would pass 255 and is capped.
            rgba[4 * x + c] = static_cast<unsigned char>(value > 255 ? 255 : value);
        }
        rgba[4 * x + 3] = static_cast<unsigned char>(alpha);
    }
}

std::vector<unsigned char> StraightAlpha::rgbaOf(cairo_surface_t* image) {
    int width = cairo_image_surface_get_width(image);
    int height = cairo_image_surface_get_height(image);
    int stride = cairo_image_surface_get_stride(image);
    const unsigned char* data = cairo_image_surface_get_data(image);
    std::size_t rowBytes = 4 * static_cast<std::size_t>(width);
    std::vector<unsigned char> rgba(rowBytes * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        // Stride is in bytes and may exceed 4 * width, so source and target rows advance
        // separately.
        straightenRow(data + static_cast<std::size_t>(y) * stride, width,
                      rgba.data() + rowBytes * static_cast<std::size_t>(y));
    }
    return rgba;
}

} // namespace tools
