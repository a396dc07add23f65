/*
 * Tracks which parts of an area still need clearing, as rectangles that do not overlap. start
 * replaces the list with one area, covered cuts out what has been drawn over, and take hands over
 * the remainder and leaves the list empty.
 */
#include "engine/render/PendingClear.h"

namespace engine {

namespace {

// What is left of `piece` around `cut` (which lies inside it): up to four bands.
void appendAround(PixelRect piece, PixelRect cut, std::vector<PixelRect>& out) {
    // The upper and lower bands span the full width and the side bands just the cut's height, so
    // none overlap. Cutting {2, 3, 4, 5} from {0, 0, 10, 10} leaves {0, 0, 10, 3}, {0, 8, 10, 2},
    // {0, 3, 2, 5} and {6, 3, 4, 5}.
    const PixelRect bands[4] = {
        {piece.x, piece.y, piece.w, cut.y - piece.y},
        {piece.x, cut.bottom(), piece.w, piece.bottom() - cut.bottom()},
        {piece.x, cut.y, cut.x - piece.x, cut.h},
        {cut.right(), cut.y, piece.right() - cut.right(), cut.h},
    };
    for (const PixelRect& band : bands) {
        // A cut that touches an edge of the piece leaves an empty band there.
        if (!band.empty()) {
            out.push_back(band);
        }
    }
}

} // namespace

void PendingClear::start(PixelRect area) {
    pieces_.clear();
    if (!area.empty()) {
        pieces_.push_back(area);
    }
}

void PendingClear::covered(PixelRect drawn) {
    if (drawn.empty() || pieces_.empty()) {
        return;
    }
    std::vector<PixelRect> left;
    for (const PixelRect& piece : pieces_) {
        PixelRect cut = piece.overlap(drawn);
        if (cut.empty()) {
            left.push_back(piece);
        } else {
            appendAround(piece, cut, left);
        }
    }
    pieces_ = std::move(left);
}

std::vector<PixelRect> PendingClear::take() {
    std::vector<PixelRect> out;
    out.swap(pieces_);
    return out;
}

} // namespace engine
