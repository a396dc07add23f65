#pragma once

#include <filesystem>
#include <optional>

struct PixelSize {
    int width = 0;
    int height = 0;
};

// The size a PNG or lossless WebP file declares in its header, whatever its name; nothing if it is neither.
class PngInfo {
public:
    static std::optional<PixelSize> readSize(const std::filesystem::path& file);
};
