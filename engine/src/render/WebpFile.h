#pragma once

#include "render/PngFile.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>

namespace engine {

// Lossless WebP pictures, which the resource pipeline writes under their .png names: told apart from PNG by
// their first bytes, never by the name.
class WebpFile {
public:
    // Enough of the file's start for holds() and sizeIn().
    static constexpr std::size_t HeaderBytes = 32;
    static bool holds(const std::uint8_t* header, std::size_t size);
    // The canvas size the header declares, without decoding; nullopt when it is no WebP this build reads.
    static std::optional<std::pair<std::uint32_t, std::uint32_t>> sizeIn(const std::uint8_t* header,
                                                                         std::size_t size);
    // As PngFile::read and PngFile::readRows. The size is checked against the limit before the pixels are
    // allocated.
    static std::optional<RgbaImage> read(const std::string& path, std::string& error);
    static bool readRows(const std::string& path, std::string& error,
                         const std::function<void(const RgbaRows&)>& use);
    // As readRows, a piece of the file at a time: `use` is lent each band of rows as it is decoded, top
    // to bottom, and `between` is called after each piece. False when the file turns out damaged, though
    // bands before the damage were lent.
    static bool readBands(const std::string& path, std::string& error,
                          const std::function<void(const RgbaRows&)>& use,
                          const std::function<void()>& between);
};

} // namespace engine
