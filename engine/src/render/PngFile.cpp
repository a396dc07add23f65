/*
 * Reads image files into straight RGBA rows and writes RGBA buffers out as PNG. Each read first
 * looks at the file's leading bytes and passes the request to WebpFile if they are WebP; otherwise
 * SDL_image decodes, and both the copying and the banded read go through the row-lending one.
 * Writing encodes in memory before the atomic file writer is called, so a failed encode leaves the
 * file at the path untouched.
 */
#include "render/PngFile.h"

#include "engine/base/Log.h"
#include "engine/platform/AtomicFile.h"
#include "render/WebpFile.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <png.h>

namespace engine {

namespace {

void appendEncoded(png_structp png, png_bytep data, png_size_t size) {
    auto* bytes = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
    bytes->insert(bytes->end(), data, data + size);
}

// The output is memory, so there is nothing to flush; given a null function, libpng would use its
// own, which takes the io pointer for a FILE.
void noFlush(png_structp) {}

// Fast zlib level, rows unfiltered: four times quicker than the default's effort on our flat-coloured
// screens, and no bigger. The pixels are the same either way.
bool encode(int width, int height, const std::uint8_t* rgba, std::vector<std::uint8_t>& out) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    // No error handler was given, so a libpng error in the calls below jumps back here. `out` may
    // then hold part of a PNG, which the caller drops on false.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &out, appendEncoded, noFlush);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, 1);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) {
        // Rows are expected without padding. The offset is computed in size_t because it can pass
        // the int range: 30000 x 30000 x 4 is 3.6 billion.
        png_write_row(png, rgba + static_cast<std::size_t>(y) * static_cast<std::size_t>(width) * 4);
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

// The first bytes of the file, fewer when it is shorter; empty when it cannot be opened.
std::vector<std::uint8_t> startOf(const std::string& path) {
    std::vector<std::uint8_t> header(WebpFile::HeaderBytes);
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        return {};
    }
    // Cut to the bytes really read, so that the size checks on the header see a short file as
    // short.
    header.resize(std::fread(header.data(), 1, header.size(), file));
    std::fclose(file);
    return header;
}

} // namespace

void PngFile::forgetThreadErrors() {
    SDL_TLSCleanup();
}

bool PngFile::readRows(const std::string& path, std::string& error,
                       const std::function<void(const RgbaRows&)>& use) {
    std::vector<std::uint8_t> header = startOf(path);
    if (WebpFile::holds(header.data(), header.size())) {
        return WebpFile::readRows(path, error, use);
    }
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) {
        error = IMG_GetError();
        return false;
    }
    SDL_Surface* rgba = loaded;
    if (loaded->format->format != SDL_PIXELFORMAT_RGBA32) {
        rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        // The decoded surface is freed whether or not the conversion worked; a failed one leaves
        // `rgba` null for the check below.
        SDL_FreeSurface(loaded);
    }
    if (!rgba) {
        error = SDL_GetError();
        return false;
    }
    SDL_LockSurface(rgba);
    use(RgbaRows{rgba->w, rgba->h, rgba->pitch, static_cast<const std::uint8_t*>(rgba->pixels), 0, rgba->h});
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return true;
}

bool PngFile::readBands(const std::string& path, std::string& error,
                        const std::function<void(const RgbaRows&)>& use,
                        const std::function<void()>& between) {
    std::vector<std::uint8_t> header = startOf(path);
    if (WebpFile::holds(header.data(), header.size())) {
        return WebpFile::readBands(path, error, use, between);
    }
    return readRows(path, error, use);
}

std::optional<RgbaImage> PngFile::read(const std::string& path, std::string& error) {
    // WebP must leave here: the lambda below takes its rows for the whole picture and ignores
    // `top`, so strips would overwrite one another.
    if (std::vector<std::uint8_t> header = startOf(path); WebpFile::holds(header.data(), header.size())) {
        return WebpFile::read(path, error);
    }
    RgbaImage image;
    bool read = readRows(path, error, [&image](const RgbaRows& rows) {
        image.width = rows.width;
        image.height = rows.height;
        std::size_t rowBytes = static_cast<std::size_t>(rows.width) * 4;
        image.pixels.resize(rowBytes * static_cast<std::size_t>(rows.height));
        for (int y = 0; y < rows.height; ++y) {
            // Copied row by row because the pitch may be larger than the row: a picture 3 wide has
            // 12 bytes of pixels in each, whatever padding follows.
            std::memcpy(image.pixels.data() + rowBytes * static_cast<std::size_t>(y),
                        rows.pixels + static_cast<std::ptrdiff_t>(rows.pitch) * y, rowBytes);
        }
    });
    if (!read) {
        return std::nullopt;
    }
    return image;
}

bool PngFile::writeAtomically(const std::string& path, int width, int height, const std::uint8_t* rgba) {
    std::vector<std::uint8_t> encoded;
    if (width <= 0 || height <= 0 || !rgba || !encode(width, height, rgba, encoded) || encoded.empty()) {
        Log::error(
            Log::format("Could not write %s: PNG encoding of %dx%d failed", path.c_str(), width, height));
        return false;
    }
    return writeFileAtomically(path, encoded.data(), encoded.size());
}

std::optional<std::pair<std::uint32_t, std::uint32_t>> PngFile::readSize(const std::string& path) {
    static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<std::uint8_t> header = startOf(path);
    if (WebpFile::holds(header.data(), header.size())) {
        return WebpFile::sizeIn(header.data(), header.size());
    }
    // The signature takes bytes 0 to 7, the chunk length 8 to 11, its type 12 to 15, the width 16
    // to 19 and the height 20 to 23, hence at least 24.
    if (header.size() < 24 || std::memcmp(header.data(), signature, 8) != 0 ||
        std::memcmp(header.data() + 12, "IHDR", 4) != 0) {
        return std::nullopt;
    }
    auto bigEndian = [&](int at) {
        // Widened before shifting, since a byte of 128 or more shifted by 24 would not fit an int.
        // Bytes 0, 0, 5, 0 give 5 * 256 = 1280.
        return (static_cast<std::uint32_t>(header[at]) << 24) |
               (static_cast<std::uint32_t>(header[at + 1]) << 16) |
               (static_cast<std::uint32_t>(header[at + 2]) << 8) | header[at + 3];
    };
    return std::make_pair(bigEndian(16), bigEndian(20));
}

} // namespace engine
