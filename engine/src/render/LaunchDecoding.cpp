/*
 * Decodes PNG files on threads of their own, one future per file name, and turns each result into
 * a texture on the thread that takes it.
 */
#include "render/LaunchDecoding.h"

#include "engine/render/Texture.h"

namespace engine {

void LaunchDecoding::start(const std::string& file, const std::string& path) {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    // No threads: the first draw decodes it, as it always did.
    return;
#endif
    if (isStarted(file)) {
        return;
    }
    // The worker holds its own copy of path, as the caller's string may be gone before it
    // finishes.
    decoding_[file] = {path, std::async(std::launch::async, [path] {
                           std::optional<RgbaImage> image;
                           // The size check an ordinary read makes before it decodes anything.
                           if (auto size = PngFile::readSize(path); size && Texture::isPlausibleSize(*size)) {
                               std::string error;
                               image = PngFile::read(path, error);
                           }
                           PngFile::forgetThreadErrors();
                           return image;
                       })};
}

Texture* LaunchDecoding::take(const std::string& file, const std::string& path) {
    auto found = decoding_.find(file);
    if (found == decoding_.end()) {
        return nullptr;
    }
    // The entry goes before the outcome is known, so a picture is handed over at most once and a
    // failed one no longer counts as started.
    Decoding decoding = std::move(found->second);
    decoding_.erase(found);
    // Waits for the worker even when the path turns out to differ.
    std::optional<RgbaImage> image = decoding.image.get();
    if (decoding.path != path || !image) {
        return nullptr;
    }
    return Texture::createFromFilePixels(path, image->width, image->height, std::move(image->pixels));
}

} // namespace engine
