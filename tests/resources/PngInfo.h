#pragma once

#include <filesystem>
#include <optional>

struct PixelSize {
    int width = 0;
    int height = 0;
};

// The size a PNG file declares in its header; nothing if the file is not a PNG.
class PngInfo {
public:
    static std::optional<PixelSize> readSize(const std::filesystem::path& file);
};
