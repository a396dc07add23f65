#include "render/WebpFile.h"

#include "engine/base/Log.h"
#include "engine/render/SheetPlist.h"

#include <cstdio>
#include <cstring>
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

bool WebpFile::readRows(const std::string& path, std::string& error,
                        const std::function<void(const RgbaRows&)>& use) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        error = "cannot open " + path;
        return false;
    }
    std::vector<std::uint8_t> encoded(HeaderBytes);
    encoded.resize(std::fread(encoded.data(), 1, encoded.size(), file));
    auto size = sizeIn(encoded.data(), encoded.size());
    if (!size || size->first > kMaxSheetPixels || size->second > kMaxSheetPixels) {
        std::fclose(file);
        error = size
                    ? Log::format("its header declares %ux%u pixels, beyond the %d a side a picture may have",
                                  size->first, size->second, kMaxSheetPixels)
                    : "not a WebP picture";
        return false;
    }
    // What is read is what lies on the disk, never the length a damaged RIFF header claims.
    std::fseek(file, 0, SEEK_END);
    long length = std::ftell(file);
    std::fseek(file, 0, SEEK_SET);
    encoded.resize(length > 0 ? static_cast<std::size_t>(length) : 0);
    encoded.resize(std::fread(encoded.data(), 1, encoded.size(), file));
    std::fclose(file);
    const int width = static_cast<int>(size->first);
    const int height = static_cast<int>(size->second);
    const int pitch = width * 4;
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(pitch) * static_cast<std::size_t>(height));
    if (!WebPDecodeRGBAInto(encoded.data(), encoded.size(), rgba.data(), rgba.size(), pitch)) {
        error = "its WebP data is damaged or cut short";
        return false;
    }
    std::vector<std::uint8_t>().swap(encoded);
    use(RgbaRows{width, height, pitch, rgba.data()});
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

#endif

} // namespace engine
