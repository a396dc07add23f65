#include "engine/render/Texture.h"

#include "engine/base/Log.h"
#include "render/PngFile.h"

namespace engine {

Texture* Texture::createFromFile(const std::string& path) {
    std::string error;
    Texture* texture = readFile(path, error);
    if (!texture) {
        Log::warning("Image " + path + " could not be read: " + error);
    }
    return texture;
}

Texture* Texture::readFile(const std::string& path, std::string& error) {
    if (auto size = PngFile::readSize(path)) {
        auto* texture = new Texture();
        texture->width_ = size->first;
        texture->height_ = size->second;
        texture->path_ = path;
        texture->decoded_ = false;
        texture->autorelease();
        return texture;
    }
    std::optional<RgbaImage> image = PngFile::read(path, error);
    if (!image) {
        return nullptr;
    }
    Texture* texture = createFromPixels(image->width, image->height, std::move(image->pixels));
    if (texture) {
        texture->path_ = path;
    }
    return texture;
}

Texture* Texture::createFromPixels(int width, int height, std::vector<std::uint8_t> rgba) {
    if (width < 0 || height < 0 ||
        rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
        Log::error(
            Log::format("Texture of %dx%d pixels refused: %zu bytes given", width, height, rgba.size()));
        return nullptr;
    }
    auto* texture = new Texture();
    texture->width_ = width;
    texture->height_ = height;
    texture->pixels_ = std::move(rgba);
    texture->autorelease();
    return texture;
}

const std::vector<std::uint8_t>& Texture::pixels() const {
    if (decoded_) {
        return pixels_;
    }
    decoded_ = true;
    std::string error;
    std::optional<RgbaImage> image = PngFile::read(path_, error);
    if (image && image->width == width_ && image->height == height_) {
        pixels_ = std::move(image->pixels);
    } else {
        Log::warning("Image " + path_ + " could not be decoded: " + (image ? "its size changed" : error));
        pixels_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4, 0);
    }
    return pixels_;
}

Texture::~Texture() = default;

bool Texture::isRegionOpaque(int x, int y, int width, int height) const {
    std::array<int, 4> key{x, y, width, height};
    if (auto known = opaqueRegions_.find(key); known != opaqueRegions_.end()) {
        return known->second;
    }
    const std::vector<std::uint8_t>& all = pixels();
    bool opaque = x >= 0 && y >= 0 && width > 0 && height > 0 && x + width <= width_ &&
                  y + height <= height_ && !all.empty();
    for (int row = y; opaque && row < y + height; ++row) {
        const std::uint8_t* p = all.data() + (static_cast<std::size_t>(row) * width_ + x) * 4 + 3;
        for (int i = 0; i < width; ++i, p += 4) {
            if (*p != 255) {
                opaque = false;
                break;
            }
        }
    }
    opaqueRegions_.emplace(key, opaque);
    return opaque;
}

} // namespace engine
