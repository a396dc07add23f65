/*
 * Finds a picture's size from its first 25 bytes without decoding it. The bytes are tried as
 * lossless WebP first and then as PNG, and whatever fits neither gives no size.
 */
#include "PngInfo.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <fstream>
#include <string>

namespace {

// The first byte weighs most: 00 00 02 80 gives 2 * 256 + 128 = 640.
int bigEndian(const unsigned char* bytes) {
    return (bytes[0] << 24) | (bytes[1] << 16) | (bytes[2] << 8) | bytes[3];
}

} // namespace

std::optional<PixelSize> PngInfo::readSize(const std::filesystem::path& file) {
    static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // 25 bytes reach the last size byte of either format, byte 24 in WebP and byte 23 in PNG. A
    // shorter file fails the read and has no size.
    std::array<unsigned char, 25> header{};
    std::ifstream in(file, std::ios::binary);
    if (!in.read(reinterpret_cast<char*>(header.data()), header.size())) {
        return std::nullopt;
    }
    // Lossless WebP: the 14-bit width and height less one follow the VP8L chunk's signature byte. Lossy
    // WebP is no picture the pipeline may ship.
    if (std::string(header.begin(), header.begin() + 4) == "RIFF" &&
        std::string(header.begin() + 8, header.begin() + 16) == "WEBPVP8L" && header[20] == 0x2f) {
        // The four bytes are stored lowest first. Width fills bits 0 to 13 and height bits 14 to
        // 27, so a 640 by 480 picture stores 639 and 479.
        std::uint32_t bits = header[21] | (header[22] << 8) | (header[23] << 16) |
                             (static_cast<std::uint32_t>(header[24]) << 24);
        return PixelSize{static_cast<int>(bits & 0x3fff) + 1, static_cast<int>((bits >> 14) & 0x3fff) + 1};
    }
    if (!std::equal(signature, signature + 8, header.begin()) ||
        std::string(header.begin() + 12, header.begin() + 16) != "IHDR") {
        return std::nullopt;
    }
    return PixelSize{bigEndian(&header[16]), bigEndian(&header[20])};
}
