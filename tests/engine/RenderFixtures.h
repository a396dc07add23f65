/*
 * Gives render tests painted pixels on the way in and probed pixels on the way out. A painter
 * function is run over a grid to make straight RGBA bytes, which become a texture, a PNG or a WebP
 * file; on the way back a Picture wraps what a renderer read out and is compared with expected
 * colours within a tolerance. The fixture points the shared director at a scratch folder and a 320
 * by 640 surface before a test and takes that down afterwards. Its renderer and scene are null
 * until startDrawing has run.
 */
#pragma once

#include "PlatformScratchDir.h"
#include "engine/app/Director.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/render/FrameCache.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <cstdint>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>
#include <webp/encode.h>

namespace rendertest {

using engine::Color4;

constexpr Color4 Red{255, 0, 0, 255};
constexpr Color4 Green{0, 255, 0, 255};
constexpr Color4 Blue{0, 0, 255, 255};
constexpr Color4 White{255, 255, 255, 255};
constexpr Color4 Yellow{255, 255, 0, 255};
constexpr Color4 Black{0, 0, 0, 255};
constexpr Color4 Clear{0, 0, 0, 0};

inline std::string describe(Color4 c) {
    return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + "," +
           std::to_string(c.a) + ")";
}

// Compares channel by channel with the bound included, to leave room for rounding in blending: at
// the default tolerance 125 passes for 128 and 124 does not.
inline bool near(Color4 a, Color4 b, int tolerance = 3) {
    auto close = [tolerance](int x, int y) { return x - y <= tolerance && y - x <= tolerance; };
    return close(a.r, b.r) && close(a.g, b.g) && close(a.b, b.b) && close(a.a, b.a);
}

// Straight RGBA pixels, top row first, as a renderer reads them back.
class Picture {
public:
    Picture(int width, int height, std::vector<std::uint8_t> rgba)
        : width_(width), height_(height), rgba_(std::move(rgba)) {}
    // The pixels are read out here, so the picture keeps this frame whatever the renderer draws
    // next.
    explicit Picture(engine::SdlRenderer& renderer)
        : Picture(renderer.width(), renderer.height(), renderer.readPixels()) {}

    int width() const { return width_; }
    int height() const { return height_; }
    // The pixel under a design point when one point is one pixel (y up from the bottom edge).
    Color4 atPoint(float x, float y) const {
        // Rows count from the top, so y is flipped: in a picture 640 high, point (95, 105) is row
        // 640 - 1 - 105 = 534.
        return atPixel(static_cast<int>(x), height_ - 1 - static_cast<int>(y));
    }
    Color4 atPixel(int x, int y) const {
        // A coordinate outside the picture gives Clear, whose alpha of 0 keeps a stray probe from
        // passing where opaque Black is expected.
        if (x < 0 || y < 0 || x >= width_ || y >= height_) {
            return Clear;
        }
        std::size_t at =
            (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)) *
            4;
        return {rgba_[at], rgba_[at + 1], rgba_[at + 2], rgba_[at + 3]};
    }
    const std::vector<std::uint8_t>& rgba() const { return rgba_; }

private:
    int width_;
    int height_;
    std::vector<std::uint8_t> rgba_;
};

using PixelPainter = std::function<Color4(int x, int y)>;

// A colour expected at a design point of a picture.
struct Probe {
    engine::Point at;
    engine::Color4 expected;
};

inline void expectProbes(const Picture& picture, const std::vector<Probe>& probes, const std::string& label) {
    for (const Probe& probe : probes) {
        engine::Color4 seen = picture.atPoint(probe.at.x, probe.at.y);
        // EXPECT rather than ASSERT, so one run reports all the probes that miss.
        EXPECT_TRUE(near(seen, probe.expected))
            << label << " at (" << probe.at.x << "," << probe.at.y << "): saw " << describe(seen)
            << ", wanted " << describe(probe.expected);
    }
}

// Fills the rows from the top and each row from the left, the order that atPixel and the encoders
// below read.
inline std::vector<std::uint8_t> paint(int width, int height, const PixelPainter& painter) {
    std::vector<std::uint8_t> rgba;
    rgba.reserve(static_cast<std::size_t>(width * height * 4));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            Color4 c = painter(x, y);
            rgba.insert(rgba.end(), {c.r, c.g, c.b, c.a});
        }
    }
    return rgba;
}

// Red top-left, green top-right, blue bottom-left, white bottom-right (y down, as in the file).
inline Color4 quadrants(int x, int y, int width, int height) {
    // Integer halves give an odd middle column to the right side: at width 5, columns 0 and 1 are
    // left, 2 to 4 right.
    bool left = x < width / 2;
    bool top = y < height / 2;
    return top ? (left ? Red : Green) : (left ? Blue : White);
}

inline engine::Texture* solidTexture(int width, int height, Color4 color) {
    return engine::Texture::createFromPixels(width, height,
                                             paint(width, height, [color](int, int) { return color; }));
}

inline engine::Texture* quadrantTexture(int width, int height) {
    return engine::Texture::createFromPixels(
        width, height, paint(width, height, [=](int x, int y) { return quadrants(x, y, width, height); }));
}

inline bool writePng(const std::string& path, int width, int height, const PixelPainter& painter) {
    std::vector<std::uint8_t> rgba = paint(width, height, painter);
    // The surface borrows these bytes instead of copying them, so rgba must outlive it; a row is
    // width * 4 bytes, without padding.
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(rgba.data(), width, height, 32, width * 4, SDL_PIXELFORMAT_RGBA32);
    // A null surface makes this false before IMG_SavePNG is reached, and SDL_FreeSurface accepts
    // null.
    bool written = surface && IMG_SavePNG(surface, path.c_str()) == 0;
    SDL_FreeSurface(surface);
    return written;
}

// Lossless WebP, whatever the name says, as the resource pipeline writes the game's pictures.
inline bool writeWebp(const std::string& path, int width, int height, const PixelPainter& painter) {
    std::vector<std::uint8_t> rgba = paint(width, height, painter);
    std::uint8_t* encoded = nullptr;
    // Returns 0 on failure. On success the buffer belongs to the caller and goes back through
    // WebPFree, which also accepts null.
    std::size_t size = WebPEncodeLosslessRGBA(rgba.data(), width, height, width * 4, &encoded);
    bool written = size > 0 && static_cast<bool>(std::ofstream(path, std::ios::binary)
                                                     .write(reinterpret_cast<const char*>(encoded),
                                                            static_cast<std::streamsize>(size)));
    WebPFree(encoded);
    return written;
}

inline void writeText(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// One frame of a sheet in the format-2 property-list layout.
struct PlistFrame {
    std::string name;
    std::string frame;  // "{{x,y},{w,h}}", the upright size
    std::string offset; // "{x,y}"
    bool rotated;
    std::string sourceSize; // "{w,h}"
};

// Strings are pasted in without XML escaping, so names and values must not hold characters such as
// & or <.
inline std::string sheetPlist(const std::vector<PlistFrame>& frames, const std::string& textureFile) {
    std::string xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict><key>frames</key><dict>";
    for (const PlistFrame& f : frames) {
        xml += "<key>" + f.name + "</key><dict><key>frame</key><string>" + f.frame +
               "</string><key>offset</key><string>" + f.offset + "</string><key>rotated</key>" +
               (f.rotated ? "<true/>" : "<false/>") + "<key>sourceSize</key><string>" + f.sourceSize +
               "</string></dict>";
    }
    xml += "</dict><key>metadata</key><dict><key>format</key><integer>2</integer><key>textureFileName</"
           "key><string>" +
           textureFile + "</string></dict></dict></plist>";
    return xml;
}

// Resources in a scratch folder, a fresh director state and empty caches for every test.
class RenderFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Director* director = engine::Director::get();
        // Kept before it is overwritten, because the director is shared by all tests in the
        // process and TearDown has to put it back.
        savedResources_ = director->services().resources;
        director->services().resources = engine::ResourcePaths(scratch_.path());
        director->setSurfaceSize(SurfaceWidth, SurfaceHeight);
    }

    void TearDown() override {
        engine::Director* director = engine::Director::get();
        // The director was given a plain pointer, so it lets go before reset() destroys the
        // renderer behind it.
        director->setRenderer(nullptr);
        renderer_.reset();
        director->reset();
        engine::FrameCache::shared().clear();
        engine::TextureCache::shared().clear();
        // Drained after the director and the caches have let go, so references left in the pool
        // end with this test.
        engine::AutoreleasePool::shared().drain();
        director->services().resources = savedResources_;
        director->setSurfaceSize(1340, 640);
    }

    std::string resource(const std::string& name) const { return scratch_.file(name); }

    // An off-screen surface the director draws on, and a running scene to put nodes in.
    void startDrawing(int width = SurfaceWidth, int height = SurfaceHeight) {
        renderer_ = engine::SdlRenderer::createOffscreen(width, height);
        ASSERT_NE(renderer_, nullptr);
        engine::Director::get()->setRenderer(renderer_.get());
        scene_ = engine::Scene::create();
        engine::Director::get()->startWith(scene_);
    }

    // One design point per pixel: the surface is as tall as the design.
    static constexpr int SurfaceWidth = 320;
    static constexpr int SurfaceHeight = 640;

    platformtest::PlatformScratchDir scratch_;
    engine::ResourcePaths savedResources_;
    std::unique_ptr<engine::SdlRenderer> renderer_;
    engine::Scene* scene_ = nullptr;
};

} // namespace rendertest
