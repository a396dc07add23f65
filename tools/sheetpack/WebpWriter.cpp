/*
 * Encodes a Cairo image in memory and then writes the bytes to disk. write flushes the surface,
 * encode straightens the pixels and runs the WebP library, and collect gathers its output. Only a
 * complete encoding reaches the temporary file, which is committed once it has been written and
 * closed without error.
 */
#include "WebpWriter.h"

#include "AtomicFile.h"
#include "StraightAlpha.h"

#include <cstdio>
#include <vector>
#include <webp/encode.h>

namespace tools {

namespace {

int collect(const std::uint8_t* data, size_t size, const WebPPicture* picture) {
    auto* out = static_cast<std::vector<unsigned char>*>(picture->custom_ptr);
    // The encoder may call this several times with successive pieces, so they are appended;
    // returning 1 tells it to go on.
    out->insert(out->end(), data, data + size);
    return 1;
}

bool encode(cairo_surface_t* image, std::vector<unsigned char>& out, std::string& error) {
    int width = cairo_image_surface_get_width(image);
    int height = cairo_image_surface_get_height(image);
    std::vector<unsigned char> rgba = StraightAlpha::rgbaOf(image);
    WebPConfig config;
    WebPPicture picture;
    if (!WebPConfigInit(&config) || !WebPConfigLosslessPreset(&config, 9) || !WebPPictureInit(&picture)) {
        error = "the WebP library does not match its headers";
        return false;
    }
    config.exact = 1;
    // Set before the import, so the pixels stay ARGB instead of being converted to YUV, which
    // would lose colour detail.
    picture.use_argb = 1;
    picture.width = width;
    picture.height = height;
    picture.writer = collect;
    picture.custom_ptr = &out;
    bool encoded = WebPPictureImportRGBA(&picture, rgba.data(), width * 4) && WebPEncode(&config, &picture);
    if (!encoded) {
        error = "WebP encoding failed (error " + std::to_string(picture.error_code) + ")";
    }
    WebPPictureFree(&picture);
    return encoded;
}

} // namespace

bool WebpWriter::write(cairo_surface_t* image, const std::filesystem::path& target, std::string& error) {
    cairo_surface_flush(image);
    std::vector<unsigned char> encoded;
    if (!encode(image, encoded, error)) {
        error = target.string() + ": " + error;
        return false;
    }
    AtomicFile output(target);
    std::FILE* file = std::fopen(output.tempPath().c_str(), "wb");
    if (!file) {
        error = "cannot create " + output.tempPath().string();
        return false;
    }
    bool written = std::fwrite(encoded.data(), 1, encoded.size(), file) == encoded.size();
    // Closing flushes buffered bytes, so a full disk may show only here; it runs after a short
    // write too.
    bool closed = std::fclose(file) == 0;
    if (!written || !closed) {
        error = target.string() + ": write failed";
        return false;
    }
    return output.commit(error);
}

} // namespace tools
