/*
 * Tracks the unused space of the bin as a list of free rectangles that may overlap. insert() picks
 * the tightest one and places the new rectangle at its origin corner; carveOut() then cuts that
 * space out of the whole list and dropContainedFreeRects() prunes it. Nothing is moved once
 * placed, so the order of the insert() calls shapes the result.
 */
#include "MaxRectsPacker.h"

#include <algorithm>
#include <climits>

namespace tools {

namespace {

// The comparisons are strict: rectangles that only share an edge do not overlap, so such a free
// rectangle is kept whole.
bool overlaps(const PackRect& a, const PackRect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

bool contains(const PackRect& outer, const PackRect& inner) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.width <= outer.x + outer.width &&
           inner.y + inner.height <= outer.y + outer.height;
}

// The parts of a free rectangle that remain once `used` is taken out of it (up to four, overlapping).
void appendRemainders(const PackRect& area, const PackRect& used, std::vector<PackRect>& out) {
    // `used` may stick out of `area`, so each side is tested and yields a strip only where
    // something is left. Taking 4 x 3 from the origin of a 10 x 10 area leaves 6 x 10 at x = 4 and
    // 10 x 7 at y = 3.
    if (used.x > area.x) {
        out.push_back({area.x, area.y, used.x - area.x, area.height});
    }
    if (used.x + used.width < area.x + area.width) {
        int left = used.x + used.width;
        out.push_back({left, area.y, area.x + area.width - left, area.height});
    }
    if (used.y > area.y) {
        out.push_back({area.x, area.y, area.width, used.y - area.y});
    }
    if (used.y + used.height < area.y + area.height) {
        int top = used.y + used.height;
        out.push_back({area.x, top, area.width, area.y + area.height - top});
    }
}

} // namespace

MaxRectsPacker::MaxRectsPacker(int binWidth, int binHeight) {
    free_.push_back({0, 0, binWidth, binHeight});
}

// Returns nothing, and leaves the free list as it was, when no free rectangle is large enough.
std::optional<PackRect> MaxRectsPacker::insert(int width, int height) {
    std::optional<PackRect> best;
    int bestShort = INT_MAX;
    int bestLong = INT_MAX;
    for (const PackRect& area : free_) {
        if (area.width < width || area.height < height) {
            continue;
        }
        int leftX = area.width - width;
        int leftY = area.height - height;
        int shortSide = std::min(leftX, leftY);
        int longSide = std::max(leftX, leftY);
        // For a 10 x 5 rectangle, areas of 12 x 9 and 12 x 8 both leave 2 on the short side; the
        // second wins with 3 against 4 on the long one. On a full tie the earlier area stays.
        if (shortSide < bestShort || (shortSide == bestShort && longSide < bestLong)) {
            best = PackRect{area.x, area.y, width, height};
            bestShort = shortSide;
            bestLong = longSide;
        }
    }
    if (best) {
        // Waits until the loop is over, because carving replaces the list being walked.
        carveOut(*best);
    }
    return best;
}

void MaxRectsPacker::carveOut(const PackRect& used) {
    std::vector<PackRect> next;
    next.reserve(free_.size() + 4);
    for (const PackRect& area : free_) {
        if (overlaps(area, used)) {
            appendRemainders(area, used, next);
        } else {
            next.push_back(area);
        }
    }
    free_ = std::move(next);
    dropContainedFreeRects();
}

void MaxRectsPacker::dropContainedFreeRects() {
    std::vector<bool> redundant(free_.size(), false);
    for (size_t i = 0; i < free_.size(); ++i) {
        // Stopping at the first hit is needed: a further round would overwrite redundant[i] with
        // its own result.
        for (size_t j = 0; j < free_.size() && !redundant[i]; ++j) {
            // A rectangle already dropped cannot drop another, so of two equal ones exactly one survives.
            bool dominated = i != j && !redundant[j] && contains(free_[j], free_[i]);
            redundant[i] = dominated;
        }
    }
    std::vector<PackRect> kept;
    kept.reserve(free_.size());
    for (size_t i = 0; i < free_.size(); ++i) {
        if (!redundant[i]) {
            kept.push_back(free_[i]);
        }
    }
    free_ = std::move(kept);
}

} // namespace tools
