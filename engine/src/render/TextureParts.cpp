#include "engine/render/TextureParts.h"

namespace engine {

namespace {

bool overlapping(const std::vector<Texture::Part>& parts) {
    for (std::size_t i = 0; i < parts.size(); ++i) {
        for (std::size_t j = i + 1; j < parts.size(); ++j) {
            if (!parts[i].area.overlap(parts[j].area).empty()) {
                return true;
            }
        }
    }
    return false;
}

// A texel more on every side where the sheet's gaps leave room: a turned picture's corners may land on
// the texel next to its frame.
std::vector<Texture::Part> withMargin(std::vector<Texture::Part> parts, int width, int height) {
    for (Texture::Part& part : parts) {
        PixelRect a = part.area;
        part.area = PixelRect{a.x - 1, a.y - 1, a.w + 2, a.h + 2}.overlap({0, 0, width, height});
    }
    return parts;
}

} // namespace

std::vector<Texture::Part> TextureParts::largeFramesApart(int width, int height,
                                                          const std::vector<PixelRect>& frames) {
    long long large = static_cast<long long>(width) * height / 8;
    std::vector<Texture::Part> parts;
    PixelRect rest;
    for (const PixelRect& frame : frames) {
        PixelRect inside = frame.overlap({0, 0, width, height});
        if (inside.empty()) {
            continue;
        }
        if (static_cast<long long>(inside.w) * inside.h >= large) {
            parts.push_back({inside, true});
        } else {
            rest = rest.empty() ? inside : rest.unite(inside);
        }
    }
    if (parts.empty()) {
        return {};
    }
    if (!rest.empty()) {
        parts.push_back({rest, false});
    }
    if (overlapping(parts)) {
        return {};
    }
    std::vector<Texture::Part> wider = withMargin(parts, width, height);
    return overlapping(wider) ? parts : wider;
}

} // namespace engine
