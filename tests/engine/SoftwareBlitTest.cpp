// The software renderer's own loops for blended pictures (plain, tinted or faded, scaled or not) and the
// dialog shade give the very bits the slow paths gave: SDL's own blit for pictures, the shade's rounding
// formula for fills.
#include "RandomPixels.h"
#include "SdlReference.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/Texture.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace {

using engine::Color4;
using engine::Vertex;

constexpr int Width = 203;
constexpr int Height = 97;

using rendertest::randomPixels;

// The two triangles of an upright rectangle in one colour, showing the texture between two corners.
std::vector<Vertex> rectangle(float x, float y, float w, float h, Color4 color, float u0 = 0, float v0 = 0,
                              float u1 = 1, float v1 = 1) {
    Vertex a{x, y, color, u0, v0}, b{x + w, y, color, u1, v0}, c{x + w, y + h, color, u1, v1},
        d{x, y + h, color, u0, v1};
    return {a, b, c, a, c, d};
}

// Where the picture goes: its corner, its size (the picture's own when 0) and the part of it shown (all of it
// when empty), cut by a clip or not.
struct Placement {
    float x, y;
    bool clipped;
    float w = 0, h = 0;
    SDL_Rect part = {0, 0, 0, 0};
    int flip = SDL_FLIP_NONE; // mirrored as a flipped sprite (or one turned half a turn) is
};

SDL_Rect shownPart(const Placement& at, int side) {
    return at.part.w > 0 ? at.part : SDL_Rect{0, 0, side, side};
}

SDL_FRect target(const Placement& at, int side) {
    return {at.x, at.y, at.w > 0 ? at.w : static_cast<float>(side),
            at.h > 0 ? at.h : static_cast<float>(side)};
}

// SDL's software renderer drawing the same background and picture, through its own blits.
std::vector<std::uint8_t> drawnBySdl(const std::vector<std::uint8_t>& background,
                                     const std::vector<std::uint8_t>& picture, int side, Placement at,
                                     Color4 mod) {
    rendertest::SdlReference sdl(Width, Height);
    SDL_Renderer* renderer = sdl.renderer();
    SDL_Texture* back = sdl.texture(background, Width, Height);
    SDL_Texture* front = sdl.texture(picture, side, side);
    SDL_SetTextureColorMod(front, mod.r, mod.g, mod.b);
    SDL_SetTextureAlphaMod(front, mod.a);
    SDL_RenderCopy(renderer, back, nullptr, nullptr);
    if (at.clipped) {
        SDL_Rect clip{20, 10, 100, 50};
        SDL_RenderSetClipRect(renderer, &clip);
    }
    SDL_Rect part = shownPart(at, side);
    SDL_FRect to = target(at, side);
    SDL_RenderCopyExF(renderer, front, &part, &to, 0, nullptr, static_cast<SDL_RendererFlip>(at.flip));
    SDL_RenderSetClipRect(renderer, nullptr);
    return sdl.readPixels();
}

// The engine drawing the same as a sprite of that colour and opacity, on its own surface.
std::vector<std::uint8_t> drawnByEngine(const std::vector<std::uint8_t>& background,
                                        const std::vector<std::uint8_t>& picture, int side, Placement at,
                                        Color4 mod) {
    auto renderer = engine::SdlRenderer::createOffscreen(Width, Height);
    // Point for pixel, whatever layout an earlier test left: only the blending is under test.
    renderer->setPixelsPerPoint(1);
    // Cleared as SDL's new surface is, for backgrounds that let it show.
    renderer->setClearColor({0, 0, 0, 0});
    engine::Texture* back = engine::Texture::createFromPixels(Width, Height, background);
    engine::Texture* front = engine::Texture::createFromPixels(side, side, picture);
    renderer->beginFrame();
    std::vector<Vertex> whole = rectangle(0, 0, Width, Height, {255, 255, 255, 255});
    renderer->drawTriangles(back, whole.data(), 6);
    if (at.clipped) {
        renderer->pushClip(engine::Rect(20, 10, 100, 50));
    }
    SDL_Rect part = shownPart(at, side);
    SDL_FRect to = target(at, side);
    auto share = [side](int pixels) { return static_cast<float>(pixels) / static_cast<float>(side); };
    float u0 = share(part.x), v0 = share(part.y), u1 = share(part.x + part.w), v1 = share(part.y + part.h);
    if (at.flip & SDL_FLIP_HORIZONTAL) {
        std::swap(u0, u1);
    }
    if (at.flip & SDL_FLIP_VERTICAL) {
        std::swap(v0, v1);
    }
    std::vector<Vertex> quad = rectangle(to.x, to.y, to.w, to.h, mod, u0, v0, u1, v1);
    renderer->drawTriangles(front, quad.data(), 6);
    if (at.clipped) {
        renderer->popClip();
    }
    renderer->endFrame();
    std::vector<std::uint8_t> out = renderer->readPixels();
    engine::AutoreleasePool::shared().drain();
    return out;
}

TEST(SoftwareBlit, BlendedPicturesPlainTintedAndFadedMatchSdlsOwnBlitToTheBit) {
    constexpr int Side = 64;
    std::vector<std::uint8_t> opaqueBackground = randomPixels(Width, Height, 1, true);
    std::vector<std::uint8_t> everyAlpha = randomPixels(Side, Side, 2, false);
    struct Layers {
        const std::vector<std::uint8_t> background, picture;
        const char* name;
    };
    const Layers layers[] = {
        {opaqueBackground, everyAlpha, "every alpha over an opaque background"},
        {opaqueBackground, randomPixels(Side, Side, 3, true), "opaque, as a tinted button is"},
        {randomPixels(Width, Height, 4, false), everyAlpha, "over every alpha, as in a render texture"}};
    // Untouched; faded from nearly gone to nearly whole; tinted to black, to odd values and one channel off
    // white; and both at once, as glows fade and warnings tint.
    const Color4 mods[] = {{255, 255, 255, 255}, {255, 255, 255, 0},   {255, 255, 255, 1},
                           {255, 255, 255, 4},   {255, 255, 255, 128}, {255, 255, 255, 254},
                           {0, 0, 0, 255},       {218, 15, 0, 255},    {255, 255, 254, 255},
                           {218, 15, 0, 9},      {17, 99, 201, 77},    {1, 255, 127, 254}};
    // Inside, past every edge, between pixels, and cut by a clip.
    const Placement placements[] = {
        {30, 20, false}, {-13.5f, -7.25f, false}, {170.75f, 60.5f, false}, {0.5f, 40, true}, {90, -20, true}};
    for (const Layers& layer : layers) {
        for (Color4 mod : mods) {
            for (const Placement& at : placements) {
                EXPECT_EQ(drawnByEngine(layer.background, layer.picture, Side, at, mod),
                          drawnBySdl(layer.background, layer.picture, Side, at, mod))
                    << layer.name << ", mod " << int(mod.r) << "," << int(mod.g) << "," << int(mod.b) << ","
                    << int(mod.a) << " at " << at.x << ", " << at.y;
            }
        }
    }
}

// Mostly clear, as a label is: a soft-edged disc on clear pixels that keep their colours.
std::vector<std::uint8_t> discOnClear(int side) {
    std::vector<std::uint8_t> rgba = randomPixels(side, side, 5, false);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            int distance = (x - 26) * (x - 26) + (y - 24) * (y - 24);
            rgba[static_cast<std::size_t>(y * side + x) * 4 + 3] = distance < 81    ? 255
                                                                   : distance < 121 ? 100
                                                                                    : 0;
        }
    }
    return rgba;
}

TEST(SoftwareBlit, ScaledPicturesMatchSdlsLinearStretchToTheBit) {
    constexpr int Side = 64;
    std::vector<std::uint8_t> background = randomPixels(Width, Height, 1, true);
    const std::vector<std::uint8_t> pictures[] = {randomPixels(Side, Side, 2, false),
                                                  randomPixels(Side, Side, 3, true), discOnClear(Side)};
    const char* names[] = {"every alpha", "opaque", "a disc on clear"};
    const Color4 mods[] = {{255, 255, 255, 255}, {255, 255, 255, 9}, {218, 15, 0, 255}, {17, 99, 201, 77}};
    // Grown and shrunk between pixels; past every edge; cut by the clip within the surface (where SDL
    // stretches only the part under the clip, its edges rounded: one case's width under the clip is a
    // tie) and past it; a part of a sheet, whose clipped neighbours SDL reads too; and one grown six times.
    const Placement placements[] = {
        {30.5f, 12.25f, false, 101.7f, 70.4f},    {40, 20, false, 37.3f, 29.9f},
        {-20.5f, -15.75f, false, 90, 80},         {150.2f, 50.6f, false, 80, 60},
        {10.5f, 5.5f, true, 150.3f, 80.2f},       {-30, 30, true, 120, 90},
        {60, 30, false, 99, 55, {10, 7, 33, 41}}, {25.5f, 8, true, 77.7f, 60.3f, {10, 7, 33, 41}},
        {11, 30, true, 18, 20, {0, 0, 7, 9}},     {70.5f, 10.25f, false, 102, 79.5f, {12, 14, 17, 13}}};
    for (const std::vector<std::uint8_t>& picture : pictures) {
        for (Color4 mod : mods) {
            for (const Placement& at : placements) {
                EXPECT_EQ(drawnByEngine(background, picture, Side, at, mod),
                          drawnBySdl(background, picture, Side, at, mod))
                    << names[&picture - pictures] << ", mod " << int(mod.r) << "," << int(mod.g) << ","
                    << int(mod.b) << "," << int(mod.a) << " at " << at.x << ", " << at.y << " size " << at.w
                    << " x " << at.h;
            }
        }
    }
}

TEST(SoftwareBlit, MirroredPicturesMatchSdlsOwnMirroredCopyToTheBit) {
    constexpr int Side = 64;
    std::vector<std::uint8_t> background = randomPixels(Width, Height, 1, true);
    const std::vector<std::uint8_t> pictures[] = {randomPixels(Side, Side, 2, false),
                                                  randomPixels(Side, Side, 3, true)};
    const Color4 mods[] = {{255, 255, 255, 255}, {218, 15, 0, 9}};
    constexpr int Across = SDL_FLIP_HORIZONTAL, Upside = SDL_FLIP_VERTICAL, Both = Across | Upside;
    // Each way, inside, past the edges and cut by the clip.
    const Placement placements[] = {
        {30, 20, false, 0, 0, {}, Across},         {30, 20, false, 0, 0, {}, Upside},
        {30, 20, false, 0, 0, {}, Both},           {-13.5f, -7.25f, false, 0, 0, {}, Across},
        {170.75f, 60.5f, false, 0, 0, {}, Upside}, {0.5f, 40, true, 0, 0, {}, Both},
        {90, -20, true, 0, 0, {}, Across},         {100, 30, true, 0, 0, {}, Upside}};
    for (const std::vector<std::uint8_t>& picture : pictures) {
        for (Color4 mod : mods) {
            for (const Placement& at : placements) {
                EXPECT_EQ(drawnByEngine(background, picture, Side, at, mod),
                          drawnBySdl(background, picture, Side, at, mod))
                    << (picture == pictures[0] ? "every alpha" : "opaque") << ", mod " << int(mod.a)
                    << ", flip " << at.flip << " at " << at.x << ", " << at.y;
            }
        }
    }
}

// The shade's colour over each channel value c: (c * (255 - a) + colour * a + 127) / 255, alpha 255.
std::uint8_t shaded(std::uint8_t channel, std::uint8_t colour, std::uint8_t alpha) {
    return static_cast<std::uint8_t>((channel * (255 - alpha) + colour * alpha + 127) / 255);
}

TEST(SoftwareBlit, ShadeOverEveryChannelValueKeepsItsRounding) {
    // Rows of every channel value, an odd width so that the loops' ends are reached too.
    constexpr int Side = 257;
    std::vector<std::uint8_t> background(static_cast<std::size_t>(Side) * Side * 4);
    for (int i = 0; i < Side * Side; ++i) {
        background[i * 4] = static_cast<std::uint8_t>(i);
        background[i * 4 + 1] = static_cast<std::uint8_t>(i / 7);
        background[i * 4 + 2] = static_cast<std::uint8_t>(255 - i);
        background[i * 4 + 3] = 255;
    }
    for (Color4 shade : {Color4{0, 0, 0, 128}, Color4{255, 255, 255, 1}, Color4{12, 200, 77, 254},
                         Color4{90, 0, 255, 255}}) {
        auto renderer = engine::SdlRenderer::createOffscreen(Side, Side);
        // Point for pixel, so that no layout's bars clip the square surface: only the shade's sums matter.
        renderer->setPixelsPerPoint(1);
        engine::Texture* back = engine::Texture::createFromPixels(Side, Side, background);
        renderer->beginFrame();
        std::vector<Vertex> whole = rectangle(0, 0, Side, Side, {255, 255, 255, 255});
        renderer->drawTriangles(back, whole.data(), 6);
        std::vector<Vertex> fill = rectangle(0, 0, Side, Side, shade);
        renderer->drawTriangles(nullptr, fill.data(), 6);
        renderer->endFrame();
        std::vector<std::uint8_t> drawn = renderer->readPixels();
        std::vector<std::uint8_t> expected = background;
        for (std::size_t i = 0; i < expected.size(); i += 4) {
            expected[i] = shaded(background[i], shade.r, shade.a);
            expected[i + 1] = shaded(background[i + 1], shade.g, shade.a);
            expected[i + 2] = shaded(background[i + 2], shade.b, shade.a);
        }
        EXPECT_EQ(drawn, expected) << "alpha " << int(shade.a);
        engine::AutoreleasePool::shared().drain();
    }
}

} // namespace
