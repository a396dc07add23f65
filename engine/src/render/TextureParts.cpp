#include "engine/render/TextureParts.h"

namespace engine {

namespace {

bool meet(PixelRect a, PixelRect b) {
    return !a.overlap(b).empty();
}

// The frames within the picture, frames that overlap made one.
std::vector<PixelRect> separateAreas(int width, int height, const std::vector<PixelRect>& frames) {
    std::vector<PixelRect> areas;
    for (const PixelRect& frame : frames) {
        PixelRect inside = frame.overlap({0, 0, width, height});
        if (inside.empty()) {
            continue;
        }
        // A union may reach frames it did not meet before: merge until none meets another.
        for (std::size_t i = 0; i < areas.size();) {
            if (meet(areas[i], inside)) {
                inside = inside.unite(areas[i]);
                areas.erase(areas.begin() + static_cast<std::ptrdiff_t>(i));
                i = 0;
            } else {
                ++i;
            }
        }
        areas.push_back(inside);
    }
    return areas;
}

// A texel more on every side the sheet's gaps leave room for: a turned picture's corners may land on the
// texel next to its frame.
std::vector<PixelRect> withMargins(const std::vector<PixelRect>& areas, int width, int height) {
    std::vector<PixelRect> wider;
    for (const PixelRect& a : areas) {
        wider.push_back(PixelRect{a.x - 1, a.y - 1, a.w + 2, a.h + 2}.overlap({0, 0, width, height}));
    }
    std::vector<bool> crowded(areas.size(), false);
    for (std::size_t i = 0; i < areas.size(); ++i) {
        for (std::size_t j = i + 1; j < areas.size(); ++j) {
            if (meet(wider[i], wider[j])) {
                crowded[i] = crowded[j] = true;
            }
        }
    }
    // A crowded one keeps its frame's size; it must not grow into a neighbour that grew either.
    for (std::size_t i = 0; i < areas.size(); ++i) {
        for (std::size_t j = 0; j < areas.size() && !crowded[i]; ++j) {
            crowded[i] = j != i && crowded[j] && meet(wider[i], areas[j]);
        }
    }
    for (std::size_t i = 0; i < areas.size(); ++i) {
        wider[i] = crowded[i] ? areas[i] : wider[i];
    }
    return wider;
}

} // namespace

std::vector<Texture::Part> TextureParts::ofFrames(int width, int height,
                                                  const std::vector<PixelRect>& frames) {
    std::vector<PixelRect> areas = separateAreas(width, height, frames);
    if (areas.size() < 2) {
        return {};
    }
    long long large = static_cast<long long>(width) * height / 8;
    std::vector<Texture::Part> parts;
    for (const PixelRect& area : withMargins(areas, width, height)) {
        parts.push_back({area, static_cast<long long>(area.w) * area.h >= large});
    }
    return parts;
}

} // namespace engine
