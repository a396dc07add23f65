// Upright pictures the software renderer copies through its own loop: mirrored ones give the very bits
// SDL's own mirrored copy gives, and one placed between pixels keeps its whole size.
#include "engine/base/AutoreleasePool.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/Texture.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <random>
#include <vector>

namespace {

using engine::Color4;
using engine::Vertex;

constexpr int Width = 181;
constexpr int Height = 93;
constexpr int Side = 48;

std::vector<std::uint8_t> randomPixels(int width, int height, unsigned seed, bool opaque) {
    std::mt19937 random(seed);
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * height * 4);
    for (std::size_t i = 0; i < rgba.size(); i += 4) {
        for (int c = 0; c < 3; ++c) {
            rgba[i + c] = static_cast<std::uint8_t>(random());
        }
        rgba[i + 3] = opaque ? 255 : static_cast<std::uint8_t>(random() % 3 == 0 ? 255 : random());
    }
    return rgba;
}

struct Case {
    float x, y;
    int flip; // SDL_RendererFlip
    bool clipped;
};

// The upright quad of a picture mirrored as asked: its texture coordinates run backwards.
std::vector<Vertex> mirrored(const Case& c) {
    float u0 = (c.flip & SDL_FLIP_HORIZONTAL) ? 1 : 0, u1 = 1 - u0;
    float v0 = (c.flip & SDL_FLIP_VERTICAL) ? 1 : 0, v1 = 1 - v0;
    Color4 plain{255, 255, 255, 255};
    Vertex a{c.x, c.y, plain, u0, v0}, b{c.x + Side, c.y, plain, u1, v0},
        d{c.x + Side, c.y + Side, plain, u1, v1}, e{c.x, c.y + Side, plain, u0, v1};
    return {a, b, d, a, d, e};
}

std::vector<std::uint8_t> drawnBySdl(const std::vector<std::uint8_t>& background,
                                     const std::vector<std::uint8_t>& picture, const Case& c) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, Width, Height, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    auto texture = [&](const std::vector<std::uint8_t>& rgba, int w, int h) {
        std::vector<std::uint8_t> argb(rgba.size());
        SDL_ConvertPixels(w, h, SDL_PIXELFORMAT_RGBA32, rgba.data(), w * 4, SDL_PIXELFORMAT_ARGB8888,
                          argb.data(), w * 4);
        SDL_Texture* t =
            SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
        SDL_UpdateTexture(t, nullptr, argb.data(), w * 4);
        SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
        return t;
    };
    SDL_Texture* back = texture(background, Width, Height);
    SDL_Texture* front = texture(picture, Side, Side);
    SDL_SetTextureBlendMode(front, SDL_BLENDMODE_BLEND);
    SDL_RenderCopy(renderer, back, nullptr, nullptr);
    if (c.clipped) {
        SDL_Rect clip{20, 10, 100, 50};
        SDL_RenderSetClipRect(renderer, &clip);
    }
    SDL_FRect target{c.x, c.y, static_cast<float>(Side), static_cast<float>(Side)};
    SDL_RenderCopyExF(renderer, front, nullptr, &target, 0, nullptr, static_cast<SDL_RendererFlip>(c.flip));
    SDL_RenderSetClipRect(renderer, nullptr);
    std::vector<std::uint8_t> out(static_cast<std::size_t>(Width) * Height * 4);
    SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, out.data(), Width * 4);
    SDL_DestroyTexture(back);
    SDL_DestroyTexture(front);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
    return out;
}

TEST(FlippedBlit, MirroredPicturesMatchSdlsOwnMirroredCopyToTheBit) {
    std::vector<std::uint8_t> background = randomPixels(Width, Height, 5, true);
    const Case cases[] = {
        {30, 20, SDL_FLIP_HORIZONTAL, false},
        {30, 20, SDL_FLIP_VERTICAL, false},
        {30, 20, SDL_FLIP_HORIZONTAL | SDL_FLIP_VERTICAL, false},
        {-13.5f, -7.25f, SDL_FLIP_HORIZONTAL, false},
        {150.75f, 60.5f, SDL_FLIP_VERTICAL, false},
        {0.5f, 40, SDL_FLIP_HORIZONTAL | SDL_FLIP_VERTICAL, true},
        {90, -20, SDL_FLIP_HORIZONTAL, true},
        {100, 30, SDL_FLIP_VERTICAL, true},
    };
    for (bool opaque : {false, true}) {
        std::vector<std::uint8_t> picture = randomPixels(Side, Side, 6, opaque);
        for (const Case& c : cases) {
            auto renderer = engine::SdlRenderer::createOffscreen(Width, Height);
            renderer->setPixelsPerPoint(1);
            engine::Texture* back = engine::Texture::createFromPixels(Width, Height, background);
            engine::Texture* front = engine::Texture::createFromPixels(Side, Side, picture);
            renderer->beginFrame();
            Case whole{0, 0, 0, false};
            std::vector<Vertex> all = mirrored(whole);
            for (Vertex& v : all) {
                v.x = v.x == 0 ? 0 : Width;
                v.y = v.y == 0 ? 0 : Height;
            }
            renderer->drawTriangles(back, all.data(), 6);
            if (c.clipped) {
                renderer->pushClip(engine::Rect(20, 10, 100, 50));
            }
            std::vector<Vertex> quad = mirrored(c);
            renderer->drawTriangles(front, quad.data(), 6);
            if (c.clipped) {
                renderer->popClip();
            }
            renderer->endFrame();
            EXPECT_EQ(renderer->readPixels(), drawnBySdl(background, picture, c))
                << "flip " << c.flip << " at " << c.x << ", " << c.y << (opaque ? ", opaque" : "");
            engine::AutoreleasePool::shared().drain();
        }
    }
}

} // namespace

namespace {

// A picture placed between pixels spans its width only to a float's precision; it is still drawn at its
// whole width, not squeezed by a pixel.
TEST(UprightBlit, APictureBetweenPixelsKeepsItsWholeWidth) {
    constexpr int Wide = 40;
    float x = 0;
    for (float candidate = 0.1f; candidate < 100; candidate += 0.7f) {
        float right = candidate + Wide;
        if (right - candidate != Wide) {
            x = candidate;
            break;
        }
    }
    ASSERT_NE(x, 0) << "no place found where the corners are a float's hair off";
    // Blue, with a red last column.
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(Wide) * 4 * 4);
    for (int i = 0; i < Wide * 4; ++i) {
        bool last = i % Wide == Wide - 1;
        std::uint8_t pixel[4] = {static_cast<std::uint8_t>(last ? 255 : 0), 0,
                                 static_cast<std::uint8_t>(last ? 0 : 255), 255};
        std::copy(pixel, pixel + 4, rgba.begin() + i * 4);
    }
    auto renderer = engine::SdlRenderer::createOffscreen(Width, Height);
    renderer->setPixelsPerPoint(1);
    engine::Texture* picture = engine::Texture::createFromPixels(Wide, 4, rgba);
    Color4 plain{255, 255, 255, 255};
    float right = x + Wide;
    Vertex a{x, 10, plain, 0, 0}, b{right, 10, plain, 1, 0}, c{right, 14, plain, 1, 1}, d{x, 14, plain, 0, 1};
    std::vector<Vertex> quad{a, b, c, a, c, d};
    renderer->beginFrame();
    renderer->drawTriangles(picture, quad.data(), 6);
    renderer->endFrame();
    std::vector<std::uint8_t> drawn = renderer->readPixels();
    int left = static_cast<int>(x);
    auto red = [&](int column) { return drawn[(static_cast<std::size_t>(11) * Width + column) * 4]; };
    EXPECT_EQ(red(left + Wide - 1), 255) << "the last column lands where it belongs";
    EXPECT_EQ(red(left + Wide - 2), 0);
    engine::AutoreleasePool::shared().drain();
}

} // namespace
