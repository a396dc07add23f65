// A redraw area starts its replay at the topmost drawing that hides it whole; one only partly hidden is
// cut in pieces that each start at their own, along lines that cut no drawing a clip's edge would change.
#include "engine/render/CoveredDrawings.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using engine::CoveredDrawings;
using engine::FrameRecording;
using engine::PixelRect;
using engine::Rect;
using engine::Vertex;

constexpr std::uint8_t Opaque = 255;
constexpr std::uint8_t SeeThrough = 128;
// The green of a drawing whose pixels change when a clip cuts it (as one SDL scales).
constexpr std::uint8_t ChangesClipped = 1;
// The red of a picture of hills whose outline runs down to 100 rows below its top: below it, it is opaque.
constexpr std::uint8_t Hills = 2;

struct Call {
    enum Kind { Draw, Push, Pop } kind;
    Rect rect;
    std::uint8_t alpha = Opaque;
    std::uint8_t green = 255;
    std::uint8_t red = 255;
};

Call draw(float x, float y, float w, float h, std::uint8_t alpha, std::uint8_t green = 255,
          std::uint8_t red = 255) {
    return {Call::Draw, Rect(x, y, w, h), alpha, green, red};
}
Call push(float x, float y, float w, float h) {
    return {Call::Push, Rect(x, y, w, h)};
}
Call pop() {
    return {Call::Pop, Rect()};
}

FrameRecording recorded(const std::vector<Call>& calls) {
    FrameRecording frame;
    for (const Call& call : calls) {
        if (call.kind == Call::Push) {
            frame.pushClip(call.rect);
        } else if (call.kind == Call::Pop) {
            frame.popClip();
        } else {
            const Rect& r = call.rect;
            engine::Color4 color{call.red, call.green, 255, call.alpha};
            Vertex a{r.minX(), r.minY(), color, 0, 0}, b{r.maxX(), r.minY(), color, 1, 0};
            Vertex c{r.maxX(), r.maxY(), color, 1, 1}, d{r.minX(), r.maxY(), color, 0, 1};
            Vertex six[6] = {a, b, c, a, c, d};
            frame.drawTriangles(nullptr, six, 6);
        }
    }
    return frame;
}

// A stand-in for the renderer: an opaque drawing covers the whole pixels its bounds and clip hold.
CoveredDrawings coveredIn(const FrameRecording& frame) {
    auto covers = [](engine::Texture*, const Vertex* vertices, int count, const Rect& clip, PixelRect area) {
        Rect bounds = FrameRecording::boundsOf(vertices, count);
        if (vertices[0].color.r == Hills) {
            bounds = Rect(bounds.minX(), bounds.minY() + 100, bounds.size.width, bounds.size.height - 100);
        }
        auto holds = [&area](const Rect& r) {
            return r.minX() <= area.x && r.minY() <= area.y && r.maxX() >= area.right() &&
                   r.maxY() >= area.bottom();
        };
        return vertices[0].color.a == Opaque && holds(bounds) && holds(clip);
    };
    auto alike = [](engine::Texture*, const Vertex* vertices, int) {
        return vertices[0].color.g != ChangesClipped;
    };
    return CoveredDrawings(frame, covers, alike);
}

TEST(CoveredDrawings, TheReplayStartsAtTheTopmostDrawingThatHidesTheWholeArea) {
    struct Case {
        std::string name;
        std::vector<Call> calls;
        std::size_t from;
        const Rect* scene = nullptr;
    };
    const PixelRect area{100, 100, 50, 40};
    static const Rect scene(0, 0, 130, 480);
    const std::vector<Case> cases = {
        {"nothing hides it", {draw(0, 0, 640, 480, SeeThrough), draw(90, 90, 80, 80, SeeThrough)}, 0},
        {"the topmost of two covers",
         {draw(0, 0, 640, 480, Opaque), draw(90, 90, 80, 80, SeeThrough), draw(95, 95, 60, 50, Opaque),
          draw(100, 100, 10, 10, SeeThrough)},
         2},
        {"a cover that misses a corner by a pixel",
         {draw(0, 0, 640, 480, Opaque), draw(101, 100, 60, 50, Opaque)},
         0},
        {"a cover seen through is none", {draw(0, 0, 640, 480, Opaque), draw(0, 0, 640, 480, SeeThrough)}, 0},
        {"a cover in a clip that holds the area",
         {draw(0, 0, 640, 480, SeeThrough), push(80, 80, 100, 100), draw(0, 0, 640, 480, Opaque), pop()},
         2},
        {"a cover in a clip that cuts the area",
         {draw(0, 0, 640, 480, Opaque), push(80, 80, 50, 100), draw(0, 0, 640, 480, Opaque), pop()},
         0},
        {"a clip popped before the cover cuts it no more",
         {push(80, 80, 10, 10), draw(0, 0, 640, 480, SeeThrough), pop(), draw(0, 0, 640, 480, Opaque)},
         3},
        {"clips within clips",
         {push(0, 0, 640, 480), push(120, 0, 640, 480), draw(0, 0, 640, 480, Opaque), pop(), pop()},
         0},
        {"a cover under an empty clip is not drawn",
         {draw(0, 0, 640, 480, SeeThrough), push(100, 100, 0, 40), draw(0, 0, 640, 480, Opaque), pop()},
         0},
        {"a pop with nothing pushed", {pop(), draw(0, 0, 640, 480, Opaque), pop()}, 1},
        // Past the scene's edge nothing is drawn: only what the scene shows of the area need be hidden.
        {"the part of the area the scene shows",
         {draw(0, 0, 640, 480, SeeThrough), draw(90, 90, 41, 60, Opaque)},
         1,
         &scene},
    };
    for (const Case& c : cases) {
        FrameRecording frame = recorded(c.calls);
        EXPECT_EQ(coveredIn(frame).firstShown(area, c.scene), c.from) << c.name;
    }
}

// Every pixel of the area in exactly one piece.
void expectTiled(const std::vector<CoveredDrawings::Piece>& pieces, PixelRect area, const std::string& name) {
    int sum = 0;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        EXPECT_TRUE(area.holds(pieces[i].area)) << name;
        sum += pieces[i].area.area();
        for (std::size_t j = i + 1; j < pieces.size(); ++j) {
            EXPECT_TRUE(pieces[i].area.overlap(pieces[j].area).empty()) << name;
        }
    }
    EXPECT_EQ(sum, area.area()) << name;
}

TEST(CoveredDrawings, HillsUnderAFadingSkyHideTheBandsOfRowsTheyHoldWhole) {
    const PixelRect area{0, 0, 300, 200};
    std::vector<Call> calls{draw(0, 0, 300, 200, Opaque), draw(0, 0, 300, 200, SeeThrough),
                            draw(-10, 0, 320, 200, Opaque, 255, Hills), draw(40, 150, 30, 30, SeeThrough)};
    FrameRecording frame = recorded(calls);
    // The band from row 96 holds four rows of sky above the hills' outline; those from 128 on, hills alone.
    EXPECT_EQ(coveredIn(frame).pieces(area, nullptr),
              (std::vector<CoveredDrawings::Piece>{{{0, 0, 300, 128}, 0}, {{0, 128, 300, 72}, 2}}));

    calls.push_back(draw(200, 120, 50, 50, SeeThrough, ChangesClipped));
    FrameRecording scaled = recorded(calls);
    // The lines at rows 128 and 160 would cut it.
    EXPECT_EQ(coveredIn(scaled).pieces(area, nullptr),
              (std::vector<CoveredDrawings::Piece>{{{0, 0, 300, 192}, 0}, {{0, 192, 300, 8}, 2}}));
}

TEST(CoveredDrawings, AnAreaIsCutAroundAPanelAndItsPiecesTileIt) {
    struct Case {
        std::string name;
        std::vector<Call> calls;
        PixelRect underPanel; // the piece that starts at the panel (call 2)
    };
    const PixelRect area{0, 0, 400, 300};
    const std::vector<Case> cases = {
        {"a panel in the middle",
         {draw(0, 0, 400, 300, Opaque), draw(50, 50, 300, 200, SeeThrough), draw(90, 70, 220, 160, Opaque),
          draw(150, 100, 20, 20, SeeThrough)},
         {90, 70, 220, 160}},
        {"its edge moved in off a drawing that changes clipped",
         {draw(0, 0, 400, 300, Opaque), draw(50, 50, 300, 200, SeeThrough), draw(90, 70, 220, 160, Opaque),
          draw(250, 150, 100, 100, SeeThrough, ChangesClipped)},
         {90, 70, 159, 160}},
        {"a panel past the area's edge",
         {draw(0, 0, 400, 300, Opaque), draw(50, 50, 300, 200, SeeThrough), draw(-50, 180, 350, 160, Opaque)},
         {0, 180, 300, 120}},
    };
    for (const Case& c : cases) {
        FrameRecording frame = recorded(c.calls);
        std::vector<CoveredDrawings::Piece> pieces = coveredIn(frame).pieces(area, nullptr);
        expectTiled(pieces, area, c.name);
        bool found = false;
        for (const CoveredDrawings::Piece& piece : pieces) {
            bool under = piece.area == c.underPanel;
            found = found || under;
            EXPECT_EQ(piece.from, under ? 2u : 0u) << c.name;
        }
        EXPECT_TRUE(found) << c.name;
    }
}

} // namespace
