/*
 * Gathers the pixel rectangles a frame has to redraw and keeps them few and apart. Each added
 * drawing is rounded out to pixels, cut to the surface and merged with the areas it overlaps.
 * SdlRenderer::changedPixels adds the changed drawings first, then calls holdWhole over the
 * frame's drawings until no area grows.
 */
#include "engine/render/RedrawAreas.h"

#include <cmath>
#include <limits>

namespace engine {

// One pixel to spare on each side: a blit truncates its corners, so it may touch the pixel beyond them.
PixelRect RedrawAreas::around(const Rect& drawing) const {
    // A drawing from x 10.2 to 20.5 gives left 9 and right 22.
    int left = static_cast<int>(std::floor(drawing.minX())) - 1;
    int top = static_cast<int>(std::floor(drawing.minY())) - 1;
    int right = static_cast<int>(std::ceil(drawing.maxX())) + 1;
    int bottom = static_cast<int>(std::ceil(drawing.maxY())) + 1;
    return PixelRect{left, top, right - left, bottom - top}.overlap(surface_);
}

void RedrawAreas::add(const Rect& drawing) {
    PixelRect box = around(drawing);
    if (box.empty()) {
        return;
    }
    areas_.push_back(box);
    joinOverlapping();
    while (areas_.size() > MostAreas) {
        joinCheapestPair();
    }
}

bool RedrawAreas::holdWhole(const Rect& drawing) {
    PixelRect box = around(drawing);
    bool grew = false;
    for (PixelRect& area : areas_) {
        // Only a drawing partly inside an area enlarges it; one that touches no area is not
        // redrawn.
        if (!area.overlap(box).empty() && !area.holds(box)) {
            area = area.unite(box);
            grew = true;
        }
    }
    if (grew) {
        joinOverlapping();
    }
    return grew;
}

// Areas that overlap would draw their common pixels twice, blending twice.
void RedrawAreas::joinOverlapping() {
    // The search restarts after each join, because the union may reach areas already passed.
    for (bool joined = true; joined;) {
        joined = false;
        for (std::size_t i = 0; i < areas_.size() && !joined; ++i) {
            for (std::size_t j = i + 1; j < areas_.size() && !joined; ++j) {
                if (!areas_[i].overlap(areas_[j]).empty()) {
                    areas_[i] = areas_[i].unite(areas_[j]);
                    areas_.erase(areas_.begin() + static_cast<std::ptrdiff_t>(j));
                    joined = true;
                }
            }
        }
    }
}

void RedrawAreas::joinCheapestPair() {
    std::size_t best = 0, other = 1;
    long long leastGrowth = std::numeric_limits<long long>::max();
    for (std::size_t i = 0; i < areas_.size(); ++i) {
        for (std::size_t j = i + 1; j < areas_.size(); ++j) {
            // Growth counts the union's pixels that neither area holds: two 10x10 areas side by
            // side with a gap of 10 unite to 30x10, so 300 - 100 - 100 = 100.
            long long growth = static_cast<long long>(areas_[i].unite(areas_[j]).area()) - areas_[i].area() -
                               areas_[j].area();
            if (growth < leastGrowth) {
                leastGrowth = growth;
                best = i;
                other = j;
            }
        }
    }
    areas_[best] = areas_[best].unite(areas_[other]);
    // The index other is above best, so this erase does not move the united area.
    areas_.erase(areas_.begin() + static_cast<std::ptrdiff_t>(other));
    joinOverlapping();
}

} // namespace engine
