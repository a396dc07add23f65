// Turned pictures of one colour, which the engine draws with its own loop on its off-screen surface, give
// the very bits SDL's software triangle path gives for the same triangles.
#include "RandomPixels.h"
#include "SdlReference.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/Texture.h"

#include <SDL2/SDL.h>
#include <array>
#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace {

using engine::Color4;
using engine::Vertex;

constexpr int Width = 203;
constexpr int Height = 97;
constexpr int SheetWidth = 96;
constexpr int SheetHeight = 80;

using rendertest::randomPixels;

// A rectangle turned about its centre, showing a part of the sheet (texel corners).
struct Turned {
    float centreX, centreY, width, height, degrees;
    SDL_Rect part;
    bool clipped; // cut by a clip of whole pixels
};

constexpr SDL_Rect Clip{20, 10, 100, 50};

// Its two triangles, as a turned sprite sends them.
std::array<Vertex, 6> trianglesOf(const Turned& t, Color4 color) {
    float turn = t.degrees * 3.14159265f / 180;
    float c = std::cos(turn), s = std::sin(turn);
    auto corner = [&](float across, float down, int texelX, int texelY) {
        float x = across * t.width / 2, y = down * t.height / 2;
        return Vertex{t.centreX + c * x - s * y, t.centreY + s * x + c * y, color,
                      static_cast<float>(texelX) / SheetWidth, static_cast<float>(texelY) / SheetHeight};
    };
    const SDL_Rect& p = t.part;
    Vertex a = corner(-1, -1, p.x, p.y), b = corner(1, -1, p.x + p.w, p.y),
           c2 = corner(1, 1, p.x + p.w, p.y + p.h), d = corner(-1, 1, p.x, p.y + p.h);
    return {a, b, c2, a, c2, d};
}

// SDL's software renderer drawing the background and then the triangles, through its triangle path.
std::vector<std::uint8_t> drawnBySdl(const std::vector<std::uint8_t>& background,
                                     const std::vector<std::uint8_t>& sheet, const Turned& turned,
                                     Color4 color) {
    rendertest::SdlReference sdl(Width, Height);
    SDL_Renderer* renderer = sdl.renderer();
    SDL_Texture* back = sdl.texture(background, Width, Height);
    SDL_Texture* front = sdl.texture(sheet, SheetWidth, SheetHeight);
    SDL_RenderCopy(renderer, back, nullptr, nullptr);
    if (turned.clipped) {
        SDL_RenderSetClipRect(renderer, &Clip);
    }
    std::array<Vertex, 6> triangles = trianglesOf(turned, color);
    std::array<SDL_Vertex, 6> corners;
    for (std::size_t i = 0; i < corners.size(); ++i) {
        const Vertex& v = triangles[i];
        corners[i] = SDL_Vertex{{v.x, v.y}, {v.color.r, v.color.g, v.color.b, v.color.a}, {v.u, v.v}};
    }
    SDL_RenderGeometry(renderer, front, corners.data(), static_cast<int>(corners.size()), nullptr, 0);
    SDL_RenderSetClipRect(renderer, nullptr);
    return sdl.readPixels();
}

// The engine drawing the same on its own surface.
std::vector<std::uint8_t> drawnByEngine(const std::vector<std::uint8_t>& background,
                                        const std::vector<std::uint8_t>& sheet, const Turned& turned,
                                        Color4 color) {
    auto renderer = engine::SdlRenderer::createOffscreen(Width, Height);
    // Point for pixel and cleared as SDL's new surface is: only the triangles are under test.
    renderer->setPixelsPerPoint(1);
    renderer->setClearColor({0, 0, 0, 0});
    engine::Texture* back = engine::Texture::createFromPixels(Width, Height, background);
    engine::Texture* front = engine::Texture::createFromPixels(SheetWidth, SheetHeight, sheet);
    renderer->beginFrame();
    Color4 white{255, 255, 255, 255};
    std::vector<Vertex> whole = {{0, 0, white, 0, 0},          {Width, 0, white, 1, 0},
                                 {Width, Height, white, 1, 1}, {0, 0, white, 0, 0},
                                 {Width, Height, white, 1, 1}, {0, Height, white, 0, 1}};
    renderer->drawTriangles(back, whole.data(), 6);
    if (turned.clipped) {
        renderer->pushClip(engine::Rect(Clip.x, Clip.y, Clip.w, Clip.h));
    }
    std::array<Vertex, 6> triangles = trianglesOf(turned, color);
    renderer->drawTriangles(front, triangles.data(), 6);
    if (turned.clipped) {
        renderer->popClip();
    }
    renderer->endFrame();
    std::vector<std::uint8_t> out = renderer->readPixels();
    engine::AutoreleasePool::shared().drain();
    return out;
}

TEST(TriangleBlend, TurnedPicturesPlainTintedAndFadedMatchSdlsTrianglePathToTheBit) {
    std::vector<std::uint8_t> sheet = randomPixels(SheetWidth, SheetHeight, 2, false);
    const std::vector<std::uint8_t> backgrounds[] = {randomPixels(Width, Height, 1, true),
                                                     randomPixels(Width, Height, 4, false)};
    // Untouched, faded, tinted, and both: the triangle path rounds all of them alike.
    const Color4 colors[] = {{255, 255, 255, 255}, {255, 255, 255, 77}, {218, 15, 0, 255}, {17, 99, 201, 9}};
    const SDL_Rect all{0, 0, SheetWidth, SheetHeight};
    const SDL_Rect part{10, 7, 33, 41};
    // A sway of a few degrees and turns of every quarter, a hair off a quarter and off upright too; grown and
    // shrunk, from a few pixels to far past every edge; corners between pixels; parts of the sheet; cut by
    // the clip.
    const Turned cases[] = {
        {100.5f, 48.25f, 60, 70, 3, all, false},          {101.3f, 47.6f, 60, 70, -4.5f, all, true},
        {40.25f, 30.75f, 33, 41, 30, part, false},        {150.6f, 60.1f, 90, 50, 97, part, true},
        {100, 50, 77.7f, 44.4f, 181.7f, all, false},      {10.5f, 90.5f, 120, 120, 263, all, false},
        {190.2f, 5.9f, 600, 40, 359.5f, part, false},     {60.5f, 40.5f, 3, 2.5f, 45, part, false},
        {120.75f, 20.25f, 7, 9, 200, all, true},          {100, 48, 200, 95, 89.99f, all, false},
        {30.1f, 70.2f, 16.5f, 5.25f, 123.4f, part, true}, {100.5f, 48.25f, 60, 70, 0.0005f, all, false}};
    for (const std::vector<std::uint8_t>& background : backgrounds) {
        for (Color4 color : colors) {
            for (const Turned& turned : cases) {
                EXPECT_EQ(drawnByEngine(background, sheet, turned, color),
                          drawnBySdl(background, sheet, turned, color))
                    << (&background == &backgrounds[0] ? "opaque" : "every alpha") << " background, colour "
                    << int(color.r) << "," << int(color.g) << "," << int(color.b) << "," << int(color.a)
                    << ", turned " << turned.degrees << " at " << turned.centreX << ", " << turned.centreY
                    << " size " << turned.width << " x " << turned.height;
            }
        }
    }
}

} // namespace
