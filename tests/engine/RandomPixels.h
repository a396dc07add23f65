#pragma once

#include <cstdint>
#include <random>
#include <vector>

namespace rendertest {

// Straight RGBA rows, colours from a fixed seed; every alpha from 0 to 255 in turn unless opaque.
inline std::vector<std::uint8_t> randomPixels(int width, int height, unsigned seed, bool opaque) {
    std::mt19937 random(seed);
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    for (std::size_t i = 0; i < rgba.size(); i += 4) {
        rgba[i] = static_cast<std::uint8_t>(random());
        rgba[i + 1] = static_cast<std::uint8_t>(random());
        rgba[i + 2] = static_cast<std::uint8_t>(random());
        rgba[i + 3] = opaque ? 255 : static_cast<std::uint8_t>(i / 4 % 256);
    }
    return rgba;
}

} // namespace rendertest
