/*
 * Makes textures from PNG files or raw RGBA bytes and answers questions about their pixels and
 * parts. The texture itself keeps its size, path and part list, while the pixels belong to its
 * TextureMemory, to which the pixel calls are passed on. A file whose header gives a plausible
 * size yields a texture at once, with decoding still to come; other pictures arrive with their
 * pixels in hand. Part indices run through the part list, and the index just past its end means
 * the whole picture.
 */
#include "engine/render/Texture.h"

#include "engine/base/Log.h"
#include "engine/render/SheetPlist.h"
#include "render/PngFile.h"
#include "render/TextureMemory.h"

#include <atomic>

namespace engine {

Texture::Texture() : memory_(std::make_unique<TextureMemory>(*this)) {}

// Defined here because unique_ptr needs the complete TextureMemory type to delete it.
Texture::~Texture() = default;

Texture* Texture::createFromFile(const std::string& path) {
    std::string error;
    Texture* texture = readFile(path, error);
    if (!texture) {
        Log::warning("Image " + path + " could not be read: " + error);
    }
    return texture;
}

Texture* Texture::readFile(const std::string& path, std::string& error) {
    // With a readable header only the size is known on return, so damage further into the file
    // does not show up in `error`. Without one, the whole file is decoded below.
    if (auto size = PngFile::readSize(path)) {
        // A damaged header may ask for gigabytes the decoder would allocate before it finds the body short.
        auto [width, height] = *size;
        if (!isPlausibleSize(*size)) {
            error = Log::format("its header declares %ux%u pixels, beyond the %d a side a picture may have",
                                width, height, kMaxSheetPixels);
            return nullptr;
        }
        auto* texture = new Texture();
        texture->width_ = static_cast<int>(width);
        texture->height_ = static_cast<int>(height);
        texture->path_ = path;
        texture->memory_->awaitDecoding();
        texture->fromFile_ = true;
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

// Compared while still unsigned, so a huge header value is refused before readFile casts it to
// int.
bool Texture::isPlausibleSize(std::pair<std::uint32_t, std::uint32_t> size) {
    auto [width, height] = size;
    return width != 0 && height != 0 && width <= kMaxSheetPixels && height <= kMaxSheetPixels;
}

Texture* Texture::createFromFilePixels(const std::string& path, int width, int height,
                                       std::vector<std::uint8_t> rgba) {
    Texture* texture = createFromPixels(width, height, std::move(rgba));
    if (texture) {
        texture->path_ = path;
        texture->fromFile_ = true;
    }
    return texture;
}

Texture* Texture::createFromPixels(int width, int height, std::vector<std::uint8_t> rgba) {
    // Signs are tested first, since a negative side cast to size_t would become huge. A 2 × 3
    // picture needs exactly 24 bytes; 0 × 0 with no bytes passes.
    if (width < 0 || height < 0 ||
        rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
        Log::error(
            Log::format("Texture of %dx%d pixels refused: %zu bytes given", width, height, rgba.size()));
        return nullptr;
    }
    auto* texture = new Texture();
    texture->width_ = width;
    texture->height_ = height;
    texture->memory_->holdPixels(std::move(rgba));
    texture->autorelease();
    return texture;
}

std::uint64_t Texture::nextSerial() {
    // Atomic, so threads never share a number; the first one given is 1.
    static std::atomic<std::uint64_t> last{0};
    return ++last;
}

const std::vector<std::uint8_t>& Texture::pixels() const {
    return memory_->pixels();
}

bool Texture::isRegionOpaque(int x, int y, int width, int height) const {
    return memory_->isRegionOpaque(x, y, width, height);
}

bool Texture::isRegionKnownOpaque(int x, int y, int width, int height) const {
    return memory_->isRegionKnownOpaque(x, y, width, height);
}

void Texture::decodeInBackground() {
    memory_->decodeInBackground();
}

bool Texture::isDecodeFinished() const {
    return memory_->isDecodeFinished();
}

void Texture::writePixels(std::uint8_t* target, int pitch, PixelOrder order) const {
    memory_->writePixels(target, pitch, order, {0, 0, width_, height_});
}

void Texture::writePixels(std::uint8_t* target, int pitch, PixelOrder order, PixelRect area) const {
    memory_->writePixels(target, pitch, order, area);
}

void Texture::setParts(std::vector<Part> parts) {
    if (parts == parts_) {
        return;
    }
    // Skipped for an equal list. Otherwise the memory gets the new count while parts_ still holds
    // the old list.
    memory_->forgetParts(parts.size());
    parts_ = std::move(parts);
}

// The first part holding all the texels wins. With three parts and none fitting, the answer is 3,
// which partArea turns into the whole picture.
int Texture::partHolding(PixelRect texels) const {
    for (std::size_t i = 0; i < parts_.size(); ++i) {
        if (parts_[i].area.holds(texels)) {
            return static_cast<int>(i);
        }
    }
    return static_cast<int>(parts_.size());
}

PixelRect Texture::partArea(int part) const {
    if (part >= 0 && static_cast<std::size_t>(part) < parts_.size()) {
        return parts_[static_cast<std::size_t>(part)].area;
    }
    return {0, 0, width_, height_};
}

bool Texture::isPartApart(int part) const {
    if (part >= 0 && static_cast<std::size_t>(part) < parts_.size()) {
        return parts_[static_cast<std::size_t>(part)].apart;
    }
    // The whole picture counts as apart only when there are parts beside it.
    return !parts_.empty();
}

} // namespace engine
