/*
 * Searches for a small sheet by packing all frames at a series of widths and keeping the best
 * result. arrange() fixes one packing order, and packAtWidth() uses it with a fresh packer for
 * each width from candidateWidths(). Places are stored under the caller's index, not in packing
 * order. better() then ranks the layouts that worked.
 */
#include "SheetLayout.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <tuple>

namespace tools {

namespace {

// 48 steps give up to 49 widths with both ends included; each costs one full packing.
constexpr int widthSteps = 48;

// Returns indices and leaves `sizes` alone. Large frames go first because small ones can still
// fill the gaps later; equal sizes keep their given order, so the result is repeatable.
std::vector<size_t> tallestFirst(const std::vector<FrameSize>& sizes) {
    std::vector<size_t> order(sizes.size());
    std::iota(order.begin(), order.end(), size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        return std::tie(sizes[a].height, sizes[a].width) > std::tie(sizes[b].height, sizes[b].width);
    });
    return order;
}

} // namespace

std::optional<Layout> SheetLayout::arrange(const std::vector<FrameSize>& sizes) {
    if (sizes.empty()) {
        return std::nullopt;
    }
    std::vector<size_t> order = tallestFirst(sizes);
    std::optional<Layout> best;
    for (int width : candidateWidths(sizes)) {
        std::optional<Layout> layout = packAtWidth(sizes, order, width);
        // Only a strictly better layout replaces the best, so on a tie the narrower candidate
        // stays.
        if (layout && (!best || better(*layout, *best))) {
            best = std::move(layout);
        }
    }
    return best;
}

std::vector<int> SheetLayout::candidateWidths(const std::vector<FrameSize>& sizes) {
    long long area = 0;
    int widest = 0;
    for (const FrameSize& size : sizes) {
        area += static_cast<long long>(size.width + padding) * (size.height + padding);
        widest = std::max(widest, size.width);
    }
    int squareSide = static_cast<int>(std::sqrt(static_cast<double>(area)));
    // No sheet can be narrower than its widest frame. Four frames of 98 x 98 count as 100 x 100
    // each, giving an area of 40000, a square side of 200 and widths from 98 to 400.
    int low = widest;
    int high = std::clamp(2 * squareSide, widest, largestSide);
    std::vector<int> widths;
    for (int step = 0; step <= widthSteps; ++step) {
        widths.push_back(low + static_cast<int>(static_cast<long long>(high - low) * step / widthSteps));
    }
    // Over a narrow range the integer division repeats widths. They are in ascending order, so
    // equal ones are adjacent and all repeats go.
    widths.erase(std::unique(widths.begin(), widths.end()), widths.end());
    return widths;
}

std::optional<Layout> SheetLayout::packAtWidth(const std::vector<FrameSize>& sizes,
                                               const std::vector<size_t>& order, int width) {
    // The bin is one padding wider and taller than the sheet so the last row and column need no gap after
    // them.
    MaxRectsPacker packer(width + padding, largestSide + padding);
    Layout layout;
    layout.places.resize(sizes.size());
    for (size_t index : order) {
        std::optional<PackRect> place =
            packer.insert(sizes[index].width + padding, sizes[index].height + padding);
        if (!place) {
            return std::nullopt;
        }
        // Takes the padding off again, so that places and sheet size cover only frame pixels.
        place->width = sizes[index].width;
        place->height = sizes[index].height;
        layout.places[index] = *place;
        // The sheet shrinks to what is used, which may be less than the width tried.
        layout.width = std::max(layout.width, place->x + place->width);
        layout.height = std::max(layout.height, place->y + place->height);
    }
    return layout;
}

bool SheetLayout::better(const Layout& candidate, const Layout& best) {
    auto score = [](const Layout& layout) {
        // Tuples compare from the left and false sorts before true, so a sheet within 4096 beats
        // an oversized one even with more area: 1000 x 1000 wins over 5000 x 100. On equal area
        // the shorter long side wins.
        bool oversized = std::max(layout.width, layout.height) > comfortableSide;
        long long area = static_cast<long long>(layout.width) * layout.height;
        return std::tuple(oversized, area, std::max(layout.width, layout.height));
    };
    return score(candidate) < score(best);
}

} // namespace tools
