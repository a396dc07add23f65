#pragma once

#include <optional>
#include <vector>

namespace tools {

struct PackRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// Places rectangles into a bin of fixed size without rotating them, each one where it leaves the shortest
// side of a free area over (best short side fit), which keeps mixed-size frames tightly packed.
class MaxRectsPacker {
public:
    MaxRectsPacker(int binWidth, int binHeight);

    std::optional<PackRect> insert(int width, int height);

private:
    void carveOut(const PackRect& used);
    void dropContainedFreeRects();

    std::vector<PackRect> free_;
};

} // namespace tools
