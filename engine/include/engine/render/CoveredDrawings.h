#pragma once

#include "engine/render/FrameRecording.h"
#include "engine/render/PixelRect.h"

#include <cstddef>
#include <functional>
#include <vector>

namespace engine {

// Where a drawing is certain to replace every pixel of a redraw area with its own (an opaque picture our
// own loops copy or tint, an opaque fill), nothing drawn before it can show there, so the replay of the
// frame in that area starts at it. An area only partly hidden (by a dialog's panel, by the hills under a
// fading sky) is cut in pieces, each replayed from its own topmost cover: along the edges of the large
// covers in it and in bands of rows, but never along a line that cuts a drawing which changes when a clip
// cuts it.
class CoveredDrawings {
public:
    // Whether a drawing, cut by `clip`, sets every pixel of `area` without reading what lies beneath.
    using Covers = std::function<bool(Texture*, const Vertex*, int, const Rect& clip, PixelRect area)>;
    // Whether a drawing gives the same pixels whatever clip cuts it.
    using DrawsAlikeClipped = std::function<bool(Texture*, const Vertex*, int)>;
    // Rows in a band: small enough to follow a hill's outline, large enough that a replay per band costs
    // less than the layers it leaves out (measured on the played frames).
    static constexpr int BandHeight = 32;
    // How many covers, one within what another leaves, an area is cut around, and how large they must be
    // (each side, and at least a quarter of what they are cut from): a piece more costs a replay.
    static constexpr int MostCutters = 2;
    static constexpr int LeastCutterSide = 64;
    // Beyond this many pieces the replays cost more than the layers they leave out: the area stays whole.
    static constexpr std::size_t MostPieces = 16;

    // Part of an area, replayed from call `from` on.
    struct Piece {
        PixelRect area;
        std::size_t from;
        bool operator==(const Piece&) const = default;
    };

    CoveredDrawings(const FrameRecording& frame, Covers covers, DrawsAlikeClipped alike);
    // The first call to replay within `area`, the replay starting within `scene` (null when nothing cuts it
    // but the area).
    std::size_t firstShown(PixelRect area, const Rect* scene) const;
    // The area as pieces to replay one by one, apart from each other, neighbours starting at the same call
    // joined.
    std::vector<Piece> pieces(PixelRect area, const Rect* scene) const;

private:
    struct Drawing {
        std::size_t index;
        FrameRecording::Call call;
        Rect bounds;
        Rect clip; // as it is when the drawing is replayed
    };
    struct Search;
    // The drawings that may reach into the area, with their clips; `shown` is what the replay's own clips
    // leave of the area.
    std::vector<Drawing> drawingsIn(PixelRect area, const Rect* scene, PixelRect& shown) const;
    std::size_t topmostCover(const std::vector<Drawing>& drawings, PixelRect area) const;
    void split(const Search& search, PixelRect rect, int depth, std::vector<Piece>& out) const;
    PixelRect largestCover(const Search& search, PixelRect rect) const;
    void band(const Search& search, PixelRect rect, std::vector<Piece>& out) const;

    const FrameRecording& frame_;
    Covers covers_;
    DrawsAlikeClipped alike_;
};

} // namespace engine
