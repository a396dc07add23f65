// Off-screen, a frame that differs from the last one in a few drawings is drawn again only around them, and
// the clear colour only goes where no opaque picture is copied first. Whatever a run of frames did, the
// surface must then hold exactly what drawing its last frame on a fresh surface gives.
#include "RandomPixels.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/render/PendingClear.h"
#include "engine/render/RedrawAreas.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/Texture.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using engine::Color4;
using engine::PixelRect;
using engine::Texture;
using engine::Vertex;

// Builds frames as lists of triangles with clips, plays them through off-screen renderers and
// compares the pixels read back byte for byte. A scripted run is drawn step by step on one surface
// that outlives its frames, and each step is checked against a surface made new for it; runs with
// opaque covers are also checked against drawing with the per-frame clear turned off. Two further
// tests count blits to see that untouched or hidden drawings are skipped. The last two test the
// bookkeeping without a renderer: which areas to draw again, and what is left to clear.
constexpr int Width = 240;
constexpr int Height = 160;
constexpr Color4 Plain{255, 255, 255, 255};

using rendertest::randomPixels;

// An upright rectangle showing the whole texture, or turned about its centre.
std::vector<Vertex> quad(float x, float y, float w, float h, Color4 color = Plain, float degrees = 0) {
    float radians = degrees * 3.14159265f / 180;
    float c = std::cos(radians), s = std::sin(radians);
    // Corners are offsets from the centre, so a turn leaves the centre where it is: quad(10, 30,
    // 32, 24) has its centre at (26, 42) at whatever angle.
    float cx = x + w / 2, cy = y + h / 2;
    auto corner = [&](float dx, float dy, float u, float v) {
        if (degrees == 0) {
            return Vertex{cx + dx, cy + dy, color, u, v};
        }
        // A positive angle turns the x axis towards growing y: at 90 degrees the offset (16, 0)
        // becomes (0, 16), apart from rounding.
        return Vertex{cx + dx * c - dy * s, cy + dx * s + dy * c, color, u, v};
    };
    Vertex a = corner(-w / 2, -h / 2, 0, 0), b = corner(w / 2, -h / 2, 1, 0), d = corner(-w / 2, h / 2, 0, 1),
           e = corner(w / 2, h / 2, 1, 1);
    // Two triangles sharing the diagonal from a to e, six vertices in all, since the renderer is
    // handed bare triangles without indices.
    return {a, b, e, a, e, d};
}

// Random pixels, opaque but where `clear` says.
std::vector<std::uint8_t> opaqueBut(int width, int height, unsigned seed,
                                    const std::function<bool(int x, int y)>& clear) {
    std::vector<std::uint8_t> rgba = randomPixels(width, height, seed, true);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (clear(x, y)) {
                // Alpha is the fourth byte of a pixel. It runs from 0 to 199 and so never reaches
                // 255: column 0 gets 0, column 30 gets 210 % 200 = 10. The see-through part thus
                // holds many degrees of blending, not just fully clear pixels.
                rgba[(static_cast<std::size_t>(y) * width + x) * 4 + 3] =
                    static_cast<std::uint8_t>(x * 7 % 200);
            }
        }
    }
    return rgba;
}

// Each instance makes its own textures, from fixed seeds. Two halves, 120 wide, side by side span
// the 240 of the surface. The pointers are not released here; the tests drain the autorelease pool
// once their frames are drawn.
struct Pictures {
    Texture* background = Texture::createFromPixels(Width, Height, randomPixels(Width, Height, 1, true));
    Texture* half = Texture::createFromPixels(Width / 2, Height, randomPixels(Width / 2, Height, 2, true));
    Texture* sprite = Texture::createFromPixels(32, 24, randomPixels(32, 24, 3, false));
    Texture* other = Texture::createFromPixels(40, 40, randomPixels(40, 40, 4, false));
    // Seen through above a wavy outline, opaque below it.
    Texture* hills = Texture::createFromPixels(
        Width, Height, opaqueBut(Width, Height, 5, [](int x, int y) { return y < 70 + (x / 8) % 9; }));
    // Opaque but for its rounded corners.
    Texture* panel = Texture::createFromPixels(
        110, 80, opaqueBut(110, 80, 6, [](int x, int y) {
            // Distance past the inner edge of a 10 pixel corner, 0 along the straight sides. Pixel
            // (3, 3) gives 7 and 7, 98 in squares, and stays opaque; (2, 3) gives 8 and 7, 113,
            // and is seen through. The far side mirrors this: x = 109 gives 10, as x = 0 does.
            int dx = std::max({0, 10 - x, x - 99}), dy = std::max({0, 10 - y, y - 69});
            return dx * dx + dy * dy > 100;
        }));
};

// A null texture makes a plain fill in the colour of the vertices, as the shades in the stories
// are.
struct Drawing {
    Texture* texture;
    std::vector<Vertex> vertices;
};

// The same rectangle shown mirrored left to right.
std::vector<Vertex> mirrored(std::vector<Vertex> vertices) {
    for (Vertex& v : vertices) {
        // Only the texture coordinate is swapped, 0 for 1, while the corners stay in place. The
        // vertices came in by value, so the caller's own list is untouched.
        v.u = 1 - v.u;
    }
    return vertices;
}

// One frame: clips and drawings, in order.
struct Frame {
    // Takes only the drawings; clips and runs start empty and are added afterwards by the stories
    // that need them.
    explicit Frame(std::vector<Drawing> all) : drawings(std::move(all)) {}
    std::vector<Drawing> drawings;
    // At most one of these takes effect per drawing: if two name the same index, the later one
    // wins.
    std::vector<std::pair<int, engine::Rect>> clips; // pushed before drawing i, popped after it
    struct Run {
        int first;
        int last;
        engine::Rect clip;
    };
    // Popping removes the newest clip, so runs that overlap must nest. Both indices must be
    // drawings of the frame, or a clip is left without its pop or popped without its push.
    std::vector<Run> runs; // pushed before drawing `first`, popped after drawing `last`
};

void drawCalls(engine::SdlRenderer& renderer, const Frame& frame) {
    for (std::size_t i = 0; i < frame.drawings.size(); ++i) {
        int at = static_cast<int>(i);
        const engine::Rect* clip = nullptr;
        for (const auto& [drawing, rect] : frame.clips) {
            clip = drawing == at ? &rect : clip;
        }
        // Runs are pushed before the drawing's own clip and popped after it, which keeps the clip
        // stack in order: the inner clip always comes off first.
        for (const Frame::Run& run : frame.runs) {
            if (run.first == at) {
                renderer.pushClip(run.clip);
            }
        }
        if (clip) {
            renderer.pushClip(*clip);
        }
        const Drawing& d = frame.drawings[i];
        renderer.drawTriangles(d.texture, d.vertices.data(), static_cast<int>(d.vertices.size()));
        if (clip) {
            renderer.popClip();
        }
        for (const Frame::Run& run : frame.runs) {
            // One pop for each run ending here. Which run it belongs to is not said to the
            // renderer; it follows from the nesting.
            if (run.last == at) {
                renderer.popClip();
            }
        }
    }
}

void draw(engine::SdlRenderer& renderer, const Frame& frame) {
    renderer.beginFrame();
    drawCalls(renderer, frame);
    renderer.endFrame();
}

constexpr Color4 ClearColor{20, 40, 60, 255};

std::unique_ptr<engine::SdlRenderer> surface() {
    auto renderer = engine::SdlRenderer::createOffscreen(Width, Height);
    renderer->setPixelsPerPoint(1);
    renderer->setClearColor(ClearColor);
    return renderer;
}

// A scene narrower than the surface, between bars the drawings are clipped away from.
std::unique_ptr<engine::SdlRenderer> surfaceWithBars() {
    auto renderer = engine::SdlRenderer::createOffscreen(Width, Height);
    // The layout is 200 wide on a surface of 240, while the stories' full-size quads stay 240
    // wide. They therefore run past the edge of the scene, where they must be cut.
    renderer->setLayout(engine::Size(Width - 40, Height));
    renderer->setClearColor(ClearColor);
    return renderer;
}

using Surface = std::function<std::unique_ptr<engine::SdlRenderer>()>;

// Every call drawn as it comes, nothing recorded, nothing left out.
std::vector<std::uint8_t> drawnDirectly(const Frame& frame, const Surface& make) {
    auto renderer = make();
    // With the clear of each frame turned off, the surface has to be cleared by hand before
    // drawing; otherwise blended drawings would mix with whatever it held at first.
    renderer->setClearsEachFrame(false);
    renderer->clear(ClearColor);
    draw(*renderer, frame);
    return renderer->readPixels();
}

struct Story {
    std::string name;
    // Frame `step` of the story.
    std::function<Frame(const Pictures&, int step)> frame;
};

// Built once, at the first call. The pictures are handed to each frame function instead of being
// captured, so the lasting list holds no texture pointers beyond one story.
const std::vector<Story>& stories() {
    static const std::vector<Story> all = {
        {"a blended sprite moves over a background",
         [](const Pictures& p, int step) {
             // Steps of 7.5 put the sprite between pixels at odd steps: 17.5 at step 1, 32.5 at
             // step 3.
             return Frame{{{p.background, quad(0, 0, Width, Height)},
                           {p.sprite, quad(10.0f + step * 7.5f, 30, 32, 24)}}};
         }},
        {"it moves over the clear colour, with no background",
         [](const Pictures& p, int step) {
             // Nothing lies beneath the sprite, so the place it leaves must go back to the clear
             // colour.
             return Frame{{{p.sprite, quad(5.0f + step * 9, 20.25f, 32, 24)}}};
         }},
        {"it passes the edge of a picture SDL scales",
         [](const Pictures& p, int step) {
             // The 40 by 40 picture is shown at 57 by 61. From step 2 on, when the sprite spans 72
             // to 104, the area drawn again cuts into it, and the part must be scaled just as the
             // whole would be.
             return Frame{{{p.background, quad(0, 0, Width, Height)},
                           {p.other, quad(100, 40, 57, 61)},
                           {p.sprite, quad(60.0f + step * 6, 50, 32, 24)}}};
         }},
        {"it crosses a turned picture, and one that turns",
         [](const Pictures& p, int step) {
             // The second turned picture starts upright and gains 11 degrees a step, up to 77, so
             // its outline changes although its centre stays.
             return Frame{{{p.background, quad(0, 0, Width, Height)},
                           {p.other, quad(120, 60, 40, 40, Plain, 30)},
                           {p.other, quad(40, 90, 40, 40, Plain, step * 11.0f)},
                           {p.sprite, quad(80.0f + step * 5, 70, 32, 24)}}};
         }},
        {"two opaque halves scroll under a sprite",
         [](const Pictures& p, int step) {
             // The halves move left by 13 a step and together end at column 240 + x. At step 7 x
             // is -91, so the clear colour shows from column 149 on.
             float x = -static_cast<float>(step * 13 % (Width / 2));
             return Frame{{{p.half, quad(x, 0, Width / 2, Height)},
                           {p.half, quad(x + Width / 2, 0, Width / 2, Height)},
                           {p.sprite, quad(50, 50, 32, 24)}}};
         }},
        {"a tinted sprite fades, a shade over it",
         [](const Pictures& p, int step) {
             // Alpha falls from 250 to 40 over the eight steps and so stays within a byte.
             Color4 fading{218, 15, 0, static_cast<std::uint8_t>(250 - step * 30)};
             // The shade covers the whole surface at alpha 120. Laid over pixels that already
             // carry it, it would darken them twice, so an area must be built up again from the
             // background.
             return Frame{{{p.background, quad(0, 0, Width, Height)},
                           {p.sprite, quad(140, 20, 32, 24, fading)},
                           {nullptr, quad(0, 0, Width, Height, {0, 0, 0, 120})},
                           {p.other, quad(30, 30, 40, 40)}}};
         }},
        {"sprites come and go",
         [](const Pictures& p, int step) {
             Frame f{{{p.background, quad(0, 0, Width, Height)}}};
             // The count goes 0, 1, 2, 3 and back to 0, so step 4 drops three sprites at once. The
             // picture added last moves to another index in the list although it looks the same.
             for (int i = 0; i < step % 4; ++i) {
                 f.drawings.push_back({p.sprite, quad(20.0f + 40 * i, 100, 32, 24)});
             }
             f.drawings.push_back({p.other, quad(180, 10, 40, 40)});
             return f;
         }},
        {"sprites far apart move at once, one over a picture SDL scales",
         [](const Pictures& p, int step) {
             // Three pictures change in each step, in separate places: one going right, one left
             // and one down. The one going left overlaps the scaled picture.
             return Frame{{{p.background, quad(0, 0, Width, Height)},
                           {p.other, quad(150, 100, 51, 47)},
                           {p.sprite, quad(2.0f + step, 2, 32, 24)},
                           {p.other, quad(200.0f - step * 2, 120, 40, 40)},
                           {p.sprite, quad(160, 10.0f + step * 3, 32, 24)}}};
         }},
        {"a clip around a sprite changes",
         [](const Pictures& p, int step) {
             Frame f{{{p.background, quad(0, 0, Width, Height)}, {p.sprite, quad(40, 40, 32, 24)}}};
             // Only the clip differs between steps, growing in width from 10 to 31; the vertices
             // are the same. A comparison of drawings that ignored clips would see no change here.
             f.clips.push_back({1, engine::Rect(40, 40, 10.0f + step * 3, 20)});
             return f;
         }},
    };
    return all;
}

TEST(PartialRedraw, AfterAnyRunOfFramesTheSurfaceHoldsTheLastFrameAsAFreshDrawingWould) {
    for (const Story& story : stories()) {
        Pictures pictures;
        auto running = surface();
        for (int step = 0; step < 8; ++step) {
            Frame frame = story.frame(pictures, step);
            draw(*running, frame);
            // A new surface has no earlier frame to build on, so this one is drawn whole.
            auto fresh = surface();
            draw(*fresh, frame);
            ASSERT_EQ(running->readPixels(), fresh->readPixels()) << story.name << ", frame " << step;
        }
        // The frames point at the textures up to the last step, so the pool is drained only after
        // the story is over.
        engine::AutoreleasePool::shared().drain();
    }
}

const std::vector<Story>& coveredStories() {
    static const std::vector<Story> all = {
        {"a sprite moves under a panel with rounded corners and out past its edge, under a shade",
         [](const Pictures& p, int step) {
             // The panel spans columns 60 to 170. The sprite starts at 30 to 62, mostly outside
             // it, and from step 3, at 72 to 104, its whole width lies beneath.
             return Frame{{{p.background, quad(0, 0, Width, Height)},
                           {p.sprite, quad(30.0f + step * 14, 50, 32, 24)},
                           {nullptr, quad(0, 0, Width, Height, {0, 0, 0, 200})},
                           {p.panel, quad(60, 40, 110, 80)},
                           {p.other, quad(90, 60, 40, 40)}}};
         }},
        {"a sky fades above hills that hide the lower rows",
         [](const Pictures& p, int step) {
             Color4 fading{255, 255, 255, static_cast<std::uint8_t>(240 - step * 25)};
             // The outline of the hills lies between rows 70 and 78. The sprite starts at row 60,
             // across it, and from step 2, at row 78, is wholly hidden.
             return Frame{{{p.background, quad(0, 0, Width, Height)},
                           {p.half, quad(0, 0, Width, Height, fading)},
                           {p.sprite, quad(150.0f - step * 9, 60.0f + step * 9, 32, 24)},
                           {p.hills, quad(0, 0, Width, Height)},
                           {p.sprite, quad(40, 120, 32, 24)}}};
         }},
        {"an opaque fill between pixels hides a moving sprite",
         [](const Pictures& p, int step) {
             // The fill runs from 20.6 to 170.8 across and from 30.4 to 111.1 down. What counts as
             // hidden at these edges must agree with the pixels the fill really writes, or a strip
             // of the sprite would go missing.
             return Frame{{{p.background, quad(0, 0, Width, Height)},
                           {p.sprite, quad(10.0f + step * 11, 40, 32, 24)},
                           {nullptr, quad(20.6f, 30.4f, 150.2f, 80.7f, {10, 200, 30, 255})},
                           {p.sprite, quad(60, 50, 32, 24)}}};
         }},
        {"a tinted opaque picture stretched over a moving sprite",
         [](const Pictures& p, int step) {
             // The tint changes the colours but has alpha 255, so the picture still hides what is
             // beneath it, even scaled and starting at 30.5.
             return Frame{{{p.background, quad(0, 0, Width, Height)},
                           {p.sprite, quad(10.0f + step * 13, 30, 32, 24)},
                           {p.half, quad(30.5f, 20, 170, 110, {200, 180, 160, 255})},
                           {p.other, quad(100.0f - step * 5, 60, 40, 40)}}};
         }},
        {"a mirrored opaque picture over a moving sprite",
         [](const Pictures& p, int step) {
             // Here u runs from 1 to 0 across both covers, so opacity has to be looked up at the
             // mirrored place. The sprite reaches the second cover from step 5 on, when it spans
             // 80 to 112.
             return Frame{{{p.background, quad(0, 0, Width, Height)},
                           {p.sprite, quad(20.0f + step * 12, 70, 32, 24)},
                           {p.panel, mirrored(quad(40, 50, 110, 80))},
                           {p.half, mirrored(quad(100, 0, Width / 2, Height, {90, 255, 255, 255}))}}};
         }},
        // Were the clip pushed beneath the cover left out, its pop would take the area's own clip away.
        {"a clip pushed beneath the cover holds on above it",
         [](const Pictures& p, int step) {
             Frame f{{{p.background, quad(0, 0, Width, Height)},
                      {p.sprite, quad(20.0f + step * 12, 70, 32, 24)},
                      {p.half, quad(0, 0, Width / 2, Height)},
                      {p.other, quad(40, 60, 40, 40)},
                      {p.sprite, quad(45, 75, 32, 24)}}};
             // The run takes in the hidden sprite, the cover and the picture above it, then ends,
             // so the last sprite is drawn without the clip.
             f.runs.push_back({1, 3, engine::Rect(10, 10, 110.5f, 120)});
             return f;
         }},
        {"a cover cut by a clip hides only what the clip keeps",
         [](const Pictures& p, int step) {
             Frame f{{{p.background, quad(0, 0, Width, Height)},
                      {p.sprite, quad(20.0f + step * 12, 70, 32, 24)},
                      {p.half, quad(0, 0, Width / 2, Height)}}};
             // The cover is 120 wide, but the clip keeps only 40.5 to 90.5 of it. Beside that the
             // sprite stays visible: at step 0 it spans 20 to 52.
             f.clips.push_back({2, engine::Rect(40.5f, 60, 50, 40.25f)});
             return f;
         }},
    };
    return all;
}

// Drawn in pieces from their covers up, a frame gives the very pixels drawing every call of it gives.
TEST(PartialRedraw, WhatAnOpaqueCoverHidesIsLeftOutToTheSamePixels) {
    const std::pair<const char*, Surface> surfaces[] = {{"", surface}, {" between bars", surfaceWithBars}};
    for (const auto& [where, make] : surfaces) {
        for (const Story& story : coveredStories()) {
            Pictures pictures;
            auto running = make();
            for (int step = 0; step < 8; ++step) {
                Frame frame = story.frame(pictures, step);
                // Only this surface carries over from step to step, so from the second step on it
                // may be drawn in part; the one made below has no earlier frame.
                draw(*running, frame);
                auto whole = make();
                draw(*whole, frame);
                std::vector<std::uint8_t> direct = drawnDirectly(frame, make);
                std::string name = story.name + where + ", frame " + std::to_string(step);
                // Both results are held against the direct drawing, so a failure tells whether the
                // partial or the whole drawing went astray.
                ASSERT_EQ(running->readPixels(), direct) << name << " drawn in part";
                ASSERT_EQ(whole->readPixels(), direct) << name << " drawn whole";
            }
            engine::AutoreleasePool::shared().drain();
        }
    }
}

TEST(PartialRedraw, WhatAnOpaqueCoverHidesIsNotDrawn) {
    Pictures p;
    auto renderer = surface();
    auto frame = [&](float x) {
        return Frame{{{p.background, quad(0, 0, Width, Height)},
                      {p.other, quad(20, 20, 40, 40)},
                      {p.sprite, quad(x, 60, 32, 24)},
                      {p.half, quad(0, 0, Width / 2, Height)},
                      {p.sprite, quad(30, 100, 32, 24)}}};
    };
    draw(*renderer, frame(10));
    // The sprite goes from columns 10 to 42 to columns 14 to 46, in rows 60 to 84. The half covers
    // columns 0 to 120, and the sprite above it starts at row 100, clear of the area.
    draw(*renderer, frame(14));
    // The moving sprite's area lies under the opaque half: only that half is drawn there.
    EXPECT_EQ(renderer->blitCalls(), 1);
    engine::AutoreleasePool::shared().drain();
}

TEST(PartialRedraw, OnlyTheDrawingsNearAChangeAreDrawnAgain) {
    Pictures p;
    auto renderer = surface();
    auto frame = [&](float x) {
        Frame f{{{p.background, quad(0, 0, Width, Height)}}};
        for (int i = 0; i < 5; ++i) {
            f.drawings.push_back({p.other, quad(190, 5.0f + 30 * i, 40, 24)});
        }
        f.drawings.push_back({p.sprite, quad(x, 60, 32, 24)});
        return f;
    };
    draw(*renderer, frame(10));
    // One background, five pictures and the sprite. The count is that of the latest frame alone,
    // or the 2 expected below could not follow a 7.
    EXPECT_EQ(renderer->blitCalls(), 7);
    draw(*renderer, frame(14));
    // The background under the sprite and the sprite; the pictures far to the right stay as they were.
    EXPECT_EQ(renderer->blitCalls(), 2);
    engine::AutoreleasePool::shared().drain();
}

TEST(RedrawAreas, AreasStayApartAndFewAndHoldWhatMayNotBeCut) {
    engine::RedrawAreas areas(PixelRect{0, 0, 1000, 1000});
    areas.add(engine::Rect(10, 10, 20, 20));
    areas.add(engine::Rect(500, 500, 20, 20));
    ASSERT_EQ(areas.areas().size(), 2u);
    // With a pixel to spare around each drawing, within the surface.
    EXPECT_EQ(areas.areas()[0].x, 9);
    // One spare pixel on either side: 20 + 2.
    EXPECT_EQ(areas.areas()[0].w, 22);
    // With its spare pixel this starts at 24, inside the first area, which ends at 31, so the two
    // become one.
    areas.add(engine::Rect(25, 25, 10, 10));
    EXPECT_EQ(areas.areas().size(), 2u) << "overlapping areas are joined";
    // This drawing ends at row 510 and so reaches into the second area, which starts at 499. That
    // area must grow to hold the whole drawing and its spare pixel.
    EXPECT_TRUE(areas.holdWhole(engine::Rect(490, 400, 100, 110)));
    EXPECT_TRUE(areas.areas()[1].holds({489, 399, 102, 112}));
    EXPECT_FALSE(areas.holdWhole(engine::Rect(700, 10, 50, 50))) << "a drawing no area reaches stays out";
    // These lie 40 apart and do not touch, so the limit is kept only by joining areas that do not
    // overlap.
    for (int i = 0; i < 20; ++i) {
        areas.add(engine::Rect(40.0f * i, 900, 10, 10));
    }
    EXPECT_EQ(areas.areas().size(), static_cast<std::size_t>(engine::RedrawAreas::MostAreas));
    // Joining must not leave areas overlapping: a pixel in two of them would have blended drawings
    // laid on it twice.
    for (std::size_t i = 0; i < areas.areas().size(); ++i) {
        for (std::size_t j = i + 1; j < areas.areas().size(); ++j) {
            EXPECT_TRUE(areas.areas()[i].overlap(areas.areas()[j]).empty());
        }
    }
}

PixelRect rect(int x, int y, int w, int h) {
    return {x, y, w, h};
}

int area(const std::vector<PixelRect>& pieces) {
    // A plain sum: pixels shared by two pieces would count twice, so it gives the covered area
    // only when the pieces lie apart.
    int sum = 0;
    for (const PixelRect& r : pieces) {
        sum += r.w * r.h;
    }
    return sum;
}

TEST(PendingClear, WhatOpaqueCopiesLeaveUncoveredIsAllThatIsCleared) {
    struct Case {
        const char* name;
        std::vector<PixelRect> copies;
        int leftArea;
    };
    // Copies may reach past the area of 100 by 50, and only the part inside counts. The hole takes
    // 20 * 20 = 400 away; the overlapping copies reach column 80 together, leaving 20 * 50, their
    // shared columns counted once.
    const Case cases[] = {
        {"nothing copied", {}, 100 * 50},
        {"one copy covers all", {rect(-5, -5, 200, 100)}, 0},
        {"two halves meet", {rect(-30, 0, 70, 50), rect(40, 0, 70, 50)}, 0},
        {"a hole in the middle", {rect(10, 10, 20, 20)}, 100 * 50 - 400},
        {"overlapping copies", {rect(0, 0, 60, 50), rect(50, 0, 30, 50)}, 20 * 50},
        {"outside the area", {rect(200, 200, 10, 10)}, 100 * 50},
    };
    for (const Case& c : cases) {
        engine::PendingClear pending;
        pending.start(rect(0, 0, 100, 50));
        for (const PixelRect& copy : c.copies) {
            pending.covered(copy);
        }
        // Taking the pieces also ends the pending clear, as the check after the loops shows.
        std::vector<PixelRect> left = pending.take();
        EXPECT_EQ(area(left), c.leftArea) << c.name;
        for (const PixelRect& piece : left) {
            for (const PixelRect& copy : c.copies) {
                // Right and bottom edges are exclusive, so a piece ending at column 40 and a copy
                // starting there are apart. The total area alone would not show a piece lying in
                // the wrong place.
                bool apart = piece.right() <= copy.x || copy.right() <= piece.x || piece.bottom() <= copy.y ||
                             copy.bottom() <= piece.y;
                EXPECT_TRUE(apart) << c.name << ": a piece left to clear lies under a copy";
            }
        }
        EXPECT_FALSE(pending.any());
    }
}

} // namespace
