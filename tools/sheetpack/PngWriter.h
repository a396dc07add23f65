#pragma once

#include <cairo.h>
#include <cstdio>
#include <filesystem>
#include <string>

namespace tools {

// Writes a cairo image as an 8-bit RGBA PNG with straight (not premultiplied) alpha, which is what image
// loaders expect. Always RGBA, even when every pixel is opaque, so every texture loads the same way.
class PngWriter {
public:
    static bool write(cairo_surface_t* image, const std::filesystem::path& target, std::string& error);

private:
    static bool encode(std::FILE* file, cairo_surface_t* image, std::string& error);
};

} // namespace tools
