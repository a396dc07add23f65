#pragma once

#include <cstddef>

namespace engine {

// Bytes of pictures in memory: pixels and opacity masks textures hold, and the renderers' copies of them.
class PictureMemory {
public:
    static void add(std::size_t bytes);
    static void remove(std::size_t bytes);
    static std::size_t bytes();
    // The most held at once since the start or the last resetPeak.
    static std::size_t peak();
    static void resetPeak();

    // A copy made ahead of its use (the next level's sheet, while the level before still shows) is made
    // only if all pictures then take at most this much; a larger one waits until the level before is gone.
    static constexpr std::size_t AheadBudget = std::size_t{32} << 20;
};

} // namespace engine
