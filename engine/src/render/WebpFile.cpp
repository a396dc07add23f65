#include "render/WebpFile.h"

#include "engine/base/Log.h"
#include "engine/render/SheetPlist.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>
#if WOBBLIX_HAS_WEBP
#include <webp/decode.h>
#endif

namespace engine {

bool WebpFile::holds(const std::uint8_t* header, std::size_t size) {
    return size >= 12 && std::memcmp(header, "RIFF", 4) == 0 && std::memcmp(header + 8, "WEBP", 4) == 0;
}

#if WOBBLIX_HAS_WEBP

std::optional<std::pair<std::uint32_t, std::uint32_t>> WebpFile::sizeIn(const std::uint8_t* header,
                                                                        std::size_t size) {
    int width = 0;
    int height = 0;
    if (!holds(header, size) || !WebPGetInfo(header, size, &width, &height)) {
        return std::nullopt;
    }
    return std::make_pair(static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height));
}

namespace {

struct Encoded {
    std::vector<std::uint8_t> bytes;
    int width = 0;
    int height = 0;
};

// The whole file, once its header declares a size within the limit.
std::optional<Encoded> readEncoded(const std::string& path, std::string& error) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        error = "cannot open " + path;
        return std::nullopt;
    }
    Encoded encoded;
    encoded.bytes.resize(WebpFile::HeaderBytes);
    encoded.bytes.resize(std::fread(encoded.bytes.data(), 1, encoded.bytes.size(), file));
    auto size = WebpFile::sizeIn(encoded.bytes.data(), encoded.bytes.size());
    if (!size || size->first > kMaxSheetPixels || size->second > kMaxSheetPixels) {
        std::fclose(file);
        error = size
                    ? Log::format("its header declares %ux%u pixels, beyond the %d a side a picture may have",
                                  size->first, size->second, kMaxSheetPixels)
                    : "not a WebP picture";
        return std::nullopt;
    }
    // What is read is what lies on the disk, never the length a damaged RIFF header claims.
    std::fseek(file, 0, SEEK_END);
    long length = std::ftell(file);
    std::fseek(file, 0, SEEK_SET);
    encoded.bytes.resize(length > 0 ? static_cast<std::size_t>(length) : 0);
    encoded.bytes.resize(std::fread(encoded.bytes.data(), 1, encoded.bytes.size(), file));
    std::fclose(file);
    encoded.width = static_cast<int>(size->first);
    encoded.height = static_cast<int>(size->second);
    return encoded;
}

constexpr const char* Damaged = "its WebP data is damaged or cut short";

} // namespace

bool WebpFile::readRows(const std::string& path, std::string& error,
                        const std::function<void(const RgbaRows&)>& use) {
    std::optional<Encoded> encoded = readEncoded(path, error);
    if (!encoded) {
        return false;
    }
    const int pitch = encoded->width * 4;
    // Each row is lent only once the decoder wrote it: the memory goes unfilled until then.
    std::size_t rgbaBytes = static_cast<std::size_t>(pitch) * static_cast<std::size_t>(encoded->height);
    auto rgba = std::make_unique_for_overwrite<std::uint8_t[]>(rgbaBytes);
    if (!WebPDecodeRGBAInto(encoded->bytes.data(), encoded->bytes.size(), rgba.get(), rgbaBytes, pitch)) {
        error = Damaged;
        return false;
    }
    std::vector<std::uint8_t>().swap(encoded->bytes);
    use(RgbaRows{encoded->width, encoded->height, pitch, rgba.get()});
    return true;
}

// A kilobyte of this art's lossless data decodes to some twenty rows of a sheet, a fraction of a
// millisecond; smaller pieces cost more in the decoder's restarts than they save. The decoder is shown
// more and more of the file in memory rather than given copies of its pieces, which it would gather in
// a buffer of its own grown a few kilobytes at a time.
bool WebpFile::readBands(const std::string& path, std::string& error,
                         const std::function<void(const RgbaRows&)>& use,
                         const std::function<void()>& between) {
    constexpr std::size_t PieceBytes = 1024;
    std::optional<Encoded> encoded = readEncoded(path, error);
    if (!encoded) {
        return false;
    }
    const int pitch = encoded->width * 4;
    // Each row is lent only once the decoder wrote it: the memory goes unfilled until then.
    std::size_t rgbaBytes = static_cast<std::size_t>(pitch) * static_cast<std::size_t>(encoded->height);
    auto rgba = std::make_unique_for_overwrite<std::uint8_t[]>(rgbaBytes);
    WebPIDecoder* decoder = WebPINewRGB(MODE_RGBA, rgba.get(), rgbaBytes, pitch);
    if (!decoder) {
        error = "no WebP decoder";
        return false;
    }
    const std::vector<std::uint8_t>& bytes = encoded->bytes;
    VP8StatusCode status = VP8_STATUS_SUSPENDED;
    int told = 0;
    for (std::size_t at = 0; status == VP8_STATUS_SUSPENDED && at < bytes.size(); at += PieceBytes) {
        status = WebPIUpdate(decoder, bytes.data(), std::min(at + PieceBytes, bytes.size()));
        int decoded = 0;
        if ((status == VP8_STATUS_SUSPENDED || status == VP8_STATUS_OK) &&
            WebPIDecGetRGB(decoder, &decoded, nullptr, nullptr, nullptr) && decoded > told) {
            use(RgbaRows{encoded->width, decoded - told, pitch,
                         rgba.get() + static_cast<std::size_t>(pitch) * static_cast<std::size_t>(told)});
            told = decoded;
        }
        between();
    }
    WebPIDelete(decoder);
    if (status != VP8_STATUS_OK || told != encoded->height) {
        error = Damaged;
        return false;
    }
    return true;
}

#else

// The web build reads PNG only: its staging turns every WebP back into PNG.
std::optional<std::pair<std::uint32_t, std::uint32_t>> WebpFile::sizeIn(const std::uint8_t*, std::size_t) {
    return std::nullopt;
}

bool WebpFile::readRows(const std::string&, std::string& error, const std::function<void(const RgbaRows&)>&) {
    error = "this build reads no WebP pictures";
    return false;
}

bool WebpFile::readBands(const std::string&, std::string& error, const std::function<void(const RgbaRows&)>&,
                         const std::function<void()>&) {
    error = "this build reads no WebP pictures";
    return false;
}

#endif

} // namespace engine
