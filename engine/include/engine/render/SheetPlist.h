#pragma once

#include "engine/base/Geometry.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Beyond any texture a renderer accepts: a frame, or a sheet's picture, reaching past this many pixels on a
// side comes from a damaged file, not from art.
inline constexpr int kMaxSheetPixels = 32768;

// One frame of a sprite sheet, as the property list describes it.
struct SheetFrame {
    std::string name;
    // In texture pixels with the top-left origin of the file. For a rotated frame the size is the
    // upright frame's; the frame occupies height × width pixels of the texture.
    Rect rect;
    bool rotated = false;
    // Where the trimmed frame's centre sits relative to the centre of the untrimmed image, y up.
    Point offset;
    Size sourceSize;
};

struct SheetLayout {
    std::string textureFile;
    std::vector<SheetFrame> frames; // in file order, names unique

    const SheetFrame* find(std::string_view name) const;
};

// Reads the XML property-list atlas layout (frame formats 0 to 3). A malformed document gives
// std::nullopt and one log line naming `nameForLog`; a damaged frame is left out with a log line.
std::optional<SheetLayout> parseSheetPlist(std::string_view xml, const std::string& nameForLog);

// As parseSheetPlist, from a file. When the file names no texture, the texture is taken to be the
// file's own name with ".png" in place of its extension.
std::optional<SheetLayout> loadSheetPlist(const std::string& path);

} // namespace engine
