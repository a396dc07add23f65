// An upright picture placed between pixels keeps its whole size on the software renderer.
#include "engine/base/AutoreleasePool.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/Texture.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

using engine::Color4;
using engine::Vertex;

constexpr int Width = 181;
constexpr int Height = 93;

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
