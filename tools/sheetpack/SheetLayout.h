#pragma once

#include "MaxRectsPacker.h"

#include <optional>
#include <vector>

namespace tools {

struct FrameSize {
    int width = 0;
    int height = 0;
};

struct Layout {
    std::vector<PackRect> places; // in the order of the sizes given
    int width = 0;
    int height = 0;
};

// Chooses where each frame goes on one sheet. The sheet's width is searched so that its area stays small
// and, when it can, both sides stay within what every renderer accepts as a texture.
class SheetLayout {
public:
    static constexpr int padding = 2;
    static constexpr int comfortableSide = 4096;
    static constexpr int largestSide = 16384;

    static std::optional<Layout> arrange(const std::vector<FrameSize>& sizes);

private:
    static std::optional<Layout> packAtWidth(const std::vector<FrameSize>& sizes,
                                             const std::vector<size_t>& order, int width);
    static std::vector<int> candidateWidths(const std::vector<FrameSize>& sizes);
    static bool better(const Layout& candidate, const Layout& best);
};

} // namespace tools
