#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/render/TextureUpload.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// Pixels of one image, kept in memory so that sizes are known without a renderer; the renderer
// uploads them on first use.
class Texture : public Ref {
public:
    // A PNG file; null (and one log line naming it) when missing or unreadable.
    static Texture* createFromFile(const std::string& path);
    // As createFromFile, but says why it failed in `error` instead of logging.
    static Texture* readFile(const std::string& path, std::string& error);
    // Straight (not premultiplied) RGBA rows, top row first.
    static Texture* createFromPixels(int width, int height, std::vector<std::uint8_t> rgba);
    ~Texture() override;

    int width() const { return width_; }
    int height() const { return height_; }
    Size size() const { return Size(static_cast<float>(width_), static_cast<float>(height_)); }
    // A PNG is decoded on first use: sizes are known from its header, so loading a sheet costs nothing
    // until something draws from it. A file that turns out broken then gives transparent pixels.
    const std::vector<std::uint8_t>& pixels() const;
    const std::string& path() const { return path_; }
    // Whether the pixel rectangle has no transparent pixel (outside the texture: no). Remembered per
    // rectangle, so a renderer may ask every frame.
    bool isRegionOpaque(int x, int y, int width, int height) const;

    // The renderers' copies of these pixels; a renderer sets it, the texture destroys it last.
    std::unique_ptr<TextureUpload> uploaded;

private:
    int width_ = 0;
    int height_ = 0;
    mutable std::vector<std::uint8_t> pixels_;
    mutable bool decoded_ = true;
    std::string path_;
    mutable std::map<std::array<int, 4>, bool> opaqueRegions_;
};

} // namespace engine
