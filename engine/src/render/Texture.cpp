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

Texture::~Texture() {
    if (uploaded && freeUploaded) {
        freeUploaded(uploaded);
    }
}

} // namespace engine
