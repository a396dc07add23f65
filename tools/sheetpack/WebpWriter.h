#pragma once

#include <cairo.h>
#include <filesystem>
#include <string>

namespace tools {

// Writes a cairo image as lossless WebP with straight alpha, at the encoder's greatest effort: the same
// pixels as the PNG, in a smaller file. The colour under fully transparent pixels is kept too, so what a
// loader decodes is exactly what the PNG would have given.
class WebpWriter {
public:
    static bool write(cairo_surface_t* image, const std::filesystem::path& target, std::string& error);
};

} // namespace tools
