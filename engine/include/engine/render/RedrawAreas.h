#pragma once

#include "engine/base/Geometry.h"
#include "engine/render/PixelRect.h"

#include <vector>

namespace engine {

// The pixels a frame is drawn again in, when it differs from the last one in a few drawings: a few
// rectangles apart from each other, each drawn on its own with the surface keeping the rest.
class RedrawAreas {
public:
    // Beyond this many, the two that grow least when joined are joined.
    static constexpr int MostAreas = 8;

    explicit RedrawAreas(PixelRect surface) : surface_(surface) {}
    // A drawing that changed, came or went (its corners in surface pixels).
    void add(const Rect& drawing);
    // A drawing whose pixels change when an area's edge cuts it: an area it reaches into grows to hold it
    // whole. True when an area grew.
    bool holdWhole(const Rect& drawing);
    const std::vector<PixelRect>& areas() const { return areas_; }

private:
    PixelRect around(const Rect& drawing) const;
    void joinOverlapping();
    void joinCheapestPair();

    PixelRect surface_;
    std::vector<PixelRect> areas_;
};

} // namespace engine
