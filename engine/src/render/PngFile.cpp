#include "render/PngFile.h"

#include "engine/base/Log.h"
#include "engine/platform/AtomicFile.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <cstdio>
#include <cstring>

namespace engine {

namespace {

// An SDL_RWops that appends what it is given to a byte vector, so the PNG can be written atomically.
Sint64 memorySize(SDL_RWops* ops) {
    return static_cast<Sint64>(static_cast<std::vector<std::uint8_t>*>(ops->hidden.unknown.data1)->size());
}

Sint64 memorySeek(SDL_RWops* ops, Sint64 offset, int whence) {
    // The encoder only asks where it is; it never moves back.
    return whence == RW_SEEK_CUR && offset == 0 ? memorySize(ops) : -1;
}

size_t memoryRead(SDL_RWops*, void*, size_t, size_t) {
    return 0;
}

size_t memoryWrite(SDL_RWops* ops, const void* data, size_t size, size_t count) {
    auto* bytes = static_cast<std::vector<std::uint8_t>*>(ops->hidden.unknown.data1);
    const auto* from = static_cast<const std::uint8_t*>(data);
    bytes->insert(bytes->end(), from, from + size * count);
    return count;
}

int memoryClose(SDL_RWops* ops) {
    SDL_FreeRW(ops);
    return 0;
}

SDL_RWops* writerInto(std::vector<std::uint8_t>& bytes) {
    SDL_RWops* ops = SDL_AllocRW();
    if (!ops) {
        return nullptr;
    }
    ops->type = SDL_RWOPS_UNKNOWN;
    ops->size = memorySize;
    ops->seek = memorySeek;
    ops->read = memoryRead;
    ops->write = memoryWrite;
    ops->close = memoryClose;
    ops->hidden.unknown.data1 = &bytes;
    return ops;
}

} // namespace

void PngFile::forgetThreadErrors() {
    SDL_TLSCleanup();
}

bool PngFile::readRows(const std::string& path, std::string& error,
                       const std::function<void(const RgbaRows&)>& use) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) {
        error = IMG_GetError();
        return false;
    }
    SDL_Surface* rgba = loaded;
    if (loaded->format->format != SDL_PIXELFORMAT_RGBA32) {
        rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
    }
    if (!rgba) {
        error = SDL_GetError();
        return false;
    }
    SDL_LockSurface(rgba);
    use(RgbaRows{rgba->w, rgba->h, rgba->pitch, static_cast<const std::uint8_t*>(rgba->pixels)});
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return true;
}

std::optional<RgbaImage> PngFile::read(const std::string& path, std::string& error) {
    RgbaImage image;
    bool read = readRows(path, error, [&image](const RgbaRows& rows) {
        image.width = rows.width;
        image.height = rows.height;
        std::size_t rowBytes = static_cast<std::size_t>(rows.width) * 4;
        image.pixels.resize(rowBytes * static_cast<std::size_t>(rows.height));
        for (int y = 0; y < rows.height; ++y) {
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
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(rgba), width, height,
                                                              32, width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        Log::error("Could not write " + path + ": " + SDL_GetError());
        return false;
    }
    std::vector<std::uint8_t> encoded;
    SDL_RWops* writer = writerInto(encoded);
    bool encodedOk = writer && IMG_SavePNG_RW(surface, writer, 1) == 0;
    SDL_FreeSurface(surface);
    if (!encodedOk || encoded.empty()) {
        Log::error("Could not write " + path + ": PNG encoding failed (" + IMG_GetError() + ")");
        return false;
    }
    return writeFileAtomically(path, encoded.data(), encoded.size());
}

std::optional<std::pair<std::uint32_t, std::uint32_t>> PngFile::readSize(const std::string& path) {
    static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        return std::nullopt;
    }
    unsigned char header[24];
    std::size_t got = std::fread(header, 1, sizeof header, file);
    std::fclose(file);
    if (got != sizeof header || std::memcmp(header, signature, 8) != 0 ||
        std::memcmp(header + 12, "IHDR", 4) != 0) {
        return std::nullopt;
    }
    auto bigEndian = [&](int at) {
        return (static_cast<std::uint32_t>(header[at]) << 24) |
               (static_cast<std::uint32_t>(header[at + 1]) << 16) |
               (static_cast<std::uint32_t>(header[at + 2]) << 8) | header[at + 3];
    };
    return std::make_pair(bigEndian(16), bigEndian(20));
}

} // namespace engine
