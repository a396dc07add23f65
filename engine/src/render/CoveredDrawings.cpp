#include "engine/render/CoveredDrawings.h"

#include "render/SurfaceTarget.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {

namespace {

Rect rectOf(PixelRect area) {
    return Rect(static_cast<float>(area.x), static_cast<float>(area.y), static_cast<float>(area.w),
                static_cast<float>(area.h));
}

// Corners rounded either way, a blit or fill may touch the pixel just past a drawing's bounds.
Rect reachOf(const Rect& bounds) {
    return Rect(bounds.minX() - 1, bounds.minY() - 1, bounds.size.width + 2, bounds.size.height + 2);
}

bool mayHold(const Rect& bounds, PixelRect area) {
    Rect reach = reachOf(bounds);
    return reach.minX() <= static_cast<float>(area.x) && reach.minY() <= static_cast<float>(area.y) &&
           reach.maxX() >= static_cast<float>(area.right()) &&
           reach.maxY() >= static_cast<float>(area.bottom());
}

// The whole pixels within a drawing's bounds, inside the area.
PixelRect insideOf(const Rect& bounds, PixelRect area) {
    int left = static_cast<int>(std::ceil(bounds.minX()));
    int top = static_cast<int>(std::ceil(bounds.minY()));
    int right = static_cast<int>(std::floor(bounds.maxX()));
    int bottom = static_cast<int>(std::floor(bounds.maxY()));
    return PixelRect{left, top, right - left, bottom - top}.overlap(area);
}

// Strictly between: a line along a drawing's edge leaves it whole.
bool between(float low, float high, int line) {
    return low < static_cast<float>(line) && static_cast<float>(line) < high;
}

bool spans(float low, float high, int from, int to) {
    return high > static_cast<float>(from) && low < static_cast<float>(to);
}

// Picture edges a little inside (a panel's rounded corners), but for those on the rectangle's own edge.
PixelRect inset(PixelRect inside, PixelRect rect, int by) {
    int left = inside.x == rect.x ? inside.x : inside.x + by;
    int top = inside.y == rect.y ? inside.y : inside.y + by;
    int right = inside.right() == rect.right() ? inside.right() : inside.right() - by;
    int bottom = inside.bottom() == rect.bottom() ? inside.bottom() : inside.bottom() - by;
    return PixelRect{left, top, right - left, bottom - top};
}

constexpr int Insets[] = {0, 8, 24, 48};

} // namespace

// What a split looks at: the drawings in the area and the reach of those a clip's edge changes, which no
// piece's edge may cut.
struct CoveredDrawings::Search {
    std::vector<Drawing> drawings;
    std::vector<Rect> uncuttable;
    PixelRect shown;

    // Whether a line x = `line` between rows `top` and `bottom` cuts one.
    bool cutsColumn(int line, int top, int bottom) const {
        return std::any_of(uncuttable.begin(), uncuttable.end(), [&](const Rect& r) {
            return between(r.minX(), r.maxX(), line) && spans(r.minY(), r.maxY(), top, bottom);
        });
    }
    bool cutsRow(int line, int left, int right) const {
        return std::any_of(uncuttable.begin(), uncuttable.end(), [&](const Rect& r) {
            return between(r.minY(), r.maxY(), line) && spans(r.minX(), r.maxX(), left, right);
        });
    }
    // The cover moved in until none of its edges cuts an uncuttable drawing: with `columnsFirst` its left and
    // right edges run the rectangle's whole height (the pieces beside it do), its top and bottom only its
    // own width; otherwise the other way round.
    PixelRect shrunk(PixelRect cover, PixelRect rect, bool columnsFirst) const {
        int left = cover.x, top = cover.y, right = cover.right(), bottom = cover.bottom();
        // Moves the low and high edges along one axis off every uncuttable drawing that spans from..to on
        // the other: `along` and `across` give a drawing's extent on each.
        auto moveEdges = [&](int& low, int& high, auto along, auto across, int from, int to) {
            for (bool moved = true; moved && low < high;) {
                moved = false;
                for (const Rect& r : uncuttable) {
                    auto [acrossMin, acrossMax] = across(r);
                    if (!spans(acrossMin, acrossMax, from, to)) {
                        continue;
                    }
                    auto [alongMin, alongMax] = along(r);
                    if (between(alongMin, alongMax, low)) {
                        low = static_cast<int>(std::ceil(alongMax));
                        moved = true;
                    }
                    if (between(alongMin, alongMax, high)) {
                        high = static_cast<int>(std::floor(alongMin));
                        moved = true;
                    }
                }
            }
        };
        auto xs = [](const Rect& r) { return std::make_pair(r.minX(), r.maxX()); };
        auto ys = [](const Rect& r) { return std::make_pair(r.minY(), r.maxY()); };
        auto columns = [&](int from, int to) { moveEdges(left, right, xs, ys, from, to); };
        auto rows = [&](int from, int to) { moveEdges(top, bottom, ys, xs, from, to); };
        if (columnsFirst) {
            columns(rect.y, rect.bottom());
            rows(left, right);
        } else {
            rows(rect.x, rect.right());
            columns(top, bottom);
        }
        return PixelRect{left, top, right - left, bottom - top}.overlap(cover);
    }
};

CoveredDrawings::CoveredDrawings(const FrameRecording& frame, Covers covers, DrawsAlikeClipped alike)
    : frame_(frame), covers_(std::move(covers)), alike_(std::move(alike)) {}

std::vector<CoveredDrawings::Drawing> CoveredDrawings::drawingsIn(PixelRect area, const Rect* scene,
                                                                  PixelRect& shown) const {
    Rect start = rectOf(area);
    if (scene) {
        start = SurfaceTarget::nested(start, *scene);
    }
    shown = area.overlap(SurfaceTarget::pixelsOf(start));
    std::vector<Drawing> drawings;
    std::vector<Rect> clips{start};
    Rect within = rectOf(area);
    frame_.forEachCall([&](std::size_t index, const FrameRecording::Call& call) {
        if (call.vertices) {
            Rect bounds = FrameRecording::boundsOf(call.vertices, call.count);
            if (within.intersects(reachOf(bounds))) {
                drawings.push_back({index, call, bounds, clips.back()});
            }
        } else if (call.pushes) {
            clips.push_back(SurfaceTarget::nested(clips.back(), call.clip));
        } else if (clips.size() > 1) {
            // A pop past the replay's own clips leaves more uncut, never less.
            clips.pop_back();
        }
    });
    return drawings;
}

// Asked from the top down, so that no picture beneath the cover is looked at. A drawing under an empty clip
// is not drawn at all.
std::size_t CoveredDrawings::topmostCover(const std::vector<Drawing>& drawings, PixelRect area) const {
    if (area.empty()) {
        return 0;
    }
    for (auto it = drawings.rbegin(); it != drawings.rend(); ++it) {
        bool clippedAway = it->clip.size.width <= 0 || it->clip.size.height <= 0;
        if (!clippedAway && mayHold(it->bounds, area) &&
            covers_(it->call.texture, it->call.vertices, it->call.count, it->clip, area)) {
            return it->index;
        }
    }
    return 0;
}

std::size_t CoveredDrawings::firstShown(PixelRect area, const Rect* scene) const {
    PixelRect shown;
    std::vector<Drawing> drawings = drawingsIn(area, scene, shown);
    return topmostCover(drawings, shown);
}

std::vector<CoveredDrawings::Piece> CoveredDrawings::pieces(PixelRect area, const Rect* scene) const {
    Search search;
    search.drawings = drawingsIn(area, scene, search.shown);
    for (const Drawing& drawing : search.drawings) {
        if (!alike_(drawing.call.texture, drawing.call.vertices, drawing.call.count)) {
            search.uncuttable.push_back(reachOf(drawing.bounds));
        }
    }
    std::vector<Piece> out;
    split(search, area, 0, out);
    if (out.size() > MostPieces) {
        return {{area, topmostCover(search.drawings, search.shown)}};
    }
    return out;
}

// The rectangle around its largest cover: the cover one piece, and what lies above, below and beside it
// pieces of their own, split again.
void CoveredDrawings::split(const Search& search, PixelRect rect, int depth, std::vector<Piece>& out) const {
    PixelRect cover = depth < MostCutters ? largestCover(search, rect) : PixelRect{};
    if (cover.empty() || cover == rect) {
        band(search, rect, out);
        return;
    }
    PixelRect byColumns = search.shrunk(cover, rect, true);
    PixelRect byRows = search.shrunk(cover, rect, false);
    bool columnsFirst = byColumns.area() >= byRows.area();
    PixelRect inner = columnsFirst ? byColumns : byRows;
    if (inner.w < LeastCutterSide || inner.h < LeastCutterSide) {
        band(search, rect, out);
        return;
    }
    out.push_back({inner, topmostCover(search.drawings, inner.overlap(search.shown))});
    std::vector<PixelRect> around;
    if (columnsFirst) {
        around = {{rect.x, rect.y, inner.x - rect.x, rect.h},
                  {inner.right(), rect.y, rect.right() - inner.right(), rect.h},
                  {inner.x, rect.y, inner.w, inner.y - rect.y},
                  {inner.x, inner.bottom(), inner.w, rect.bottom() - inner.bottom()}};
    } else {
        around = {{rect.x, rect.y, rect.w, inner.y - rect.y},
                  {rect.x, inner.bottom(), rect.w, rect.bottom() - inner.bottom()},
                  {rect.x, inner.y, inner.x - rect.x, inner.h},
                  {inner.right(), inner.y, rect.right() - inner.right(), inner.h}};
    }
    for (const PixelRect& piece : around) {
        if (!piece.empty()) {
            split(search, piece, depth + 1, out);
        }
    }
}

// The largest part of the rectangle a single drawing covers, tried at its edges and a little inside them;
// of the drawings above the topmost that covers all of it.
PixelRect CoveredDrawings::largestCover(const Search& search, PixelRect rect) const {
    PixelRect best;
    PixelRect within = rect.overlap(search.shown);
    std::size_t whole = topmostCover(search.drawings, within);
    for (auto it = search.drawings.rbegin(); it != search.drawings.rend() && it->index > whole; ++it) {
        PixelRect inside = insideOf(it->bounds, within);
        bool clippedAway = it->clip.size.width <= 0 || it->clip.size.height <= 0;
        bool large =
            inside.w >= LeastCutterSide && inside.h >= LeastCutterSide && inside.area() >= within.area() / 4;
        if (clippedAway || !large || inside.area() <= best.area()) {
            continue;
        }
        for (int by : Insets) {
            PixelRect tried = inset(inside, within, by);
            if (tried.area() > best.area() &&
                covers_(it->call.texture, it->call.vertices, it->call.count, it->clip, tried)) {
                best = tried;
                break;
            }
        }
    }
    return best;
}

// Bands of rows, each from its own topmost cover, but for lines that would cut an uncuttable drawing.
void CoveredDrawings::band(const Search& search, PixelRect rect, std::vector<Piece>& out) const {
    std::vector<int> lines{rect.y};
    for (int y = rect.y + BandHeight; y < rect.bottom(); y += BandHeight) {
        if (!search.cutsRow(y, rect.x, rect.right())) {
            lines.push_back(y);
        }
    }
    lines.push_back(rect.bottom());
    std::size_t first = out.size();
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
        PixelRect piece{rect.x, lines[i], rect.w, lines[i + 1] - lines[i]};
        std::size_t from = topmostCover(search.drawings, piece.overlap(search.shown));
        if (out.size() > first && out.back().from == from) {
            out.back().area.h += piece.h;
        } else {
            out.push_back({piece, from});
        }
    }
}

} // namespace engine
