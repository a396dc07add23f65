/*
 * Compares a sheet's frame list with the real size of its texture and returns the differences as
 * text, in a fixed order: texture, size, then frames in list order. An empty result means nothing
 * was found.
 */
#include "SheetCheck.h"

#include <set>

namespace {

std::string rectangle(const AtlasFrame& f) {
    return "{{" + std::to_string(f.x) + "," + std::to_string(f.y) + "},{" + std::to_string(f.width) + "," +
           std::to_string(f.height) + "}}";
}

std::string size(int width, int height) {
    return std::to_string(width) + " x " + std::to_string(height);
}

} // namespace

void SheetCheck::checkFrames(const AtlasSheet& sheet, const PixelSize& texture,
                             std::vector<std::string>& problems) {
    std::set<std::string> seen;
    for (const AtlasFrame& f : sheet.frames) {
        // insert reports false for a name already in the set, so a name used three times gives two
        // problems.
        if (!seen.insert(f.name).second) {
            problems.push_back(sheet.name + ".plist: two frames named \"" + f.name + "\"");
        }
        // The right and bottom edges may touch the border: x 0 with width 100 fits a texture 100
        // wide, x 95 with width 10 reaches 105 and does not.
        bool inside = f.x >= 0 && f.y >= 0 && f.width > 0 && f.height > 0 && f.x + f.width <= texture.width &&
                      f.y + f.height <= texture.height;
        if (!inside) {
            problems.push_back(sheet.name + ".plist: frame \"" + f.name + "\" " + rectangle(f) +
                               " is not inside " + sheet.textureFile + " (" +
                               size(texture.width, texture.height) + ")");
        }
    }
}

std::vector<std::string> SheetCheck::problemsOf(const AtlasSheet& sheet,
                                                const std::optional<PixelSize>& texture) {
    std::vector<std::string> problems;
    // Without a usable size the later comparisons mean nothing, so this is the single problem
    // returned.
    if (!texture || texture->width <= 0 || texture->height <= 0) {
        problems.push_back(sheet.name + ".plist: texture \"" + sheet.textureFile +
                           "\" is missing, empty or not a PNG");
        return problems;
    }
    if (texture->width != sheet.width || texture->height != sheet.height) {
        problems.push_back(sheet.name + ".plist: says " + size(sheet.width, sheet.height) + " but " +
                           sheet.textureFile + " is " + size(texture->width, texture->height));
    }
    // Frames are measured against the real texture, not the size the list claims, and are still
    // checked when the two differ.
    checkFrames(sheet, *texture, problems);
    return problems;
}
