/*
 * Reads an image's size from the first 24 bytes without decoding it. A short, missing or foreign
 * file gives nothing.
 */
#include "PngInfo.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <string>

namespace {

// The first byte weighs most: 0, 0, 4, 0 gives 1024.
int bigEndian(const unsigned char* bytes) {
    return (bytes[0] << 24) | (bytes[1] << 16) | (bytes[2] << 8) | bytes[3];
}

} // namespace

std::optional<PixelSize> PngInfo::readSize(const std::filesystem::path& file) {
    static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::array<unsigned char, 24> header{};
    std::ifstream in(file, std::ios::binary);
    if (!in.read(reinterpret_cast<char*>(header.data()), header.size())) {
        return std::nullopt;
    }
    // The header chunk must come first in a PNG: its type is at byte 12, width at 16, height at
    // 20.
    if (!std::equal(signature, signature + 8, header.begin()) ||
        std::string(header.begin() + 12, header.begin() + 16) != "IHDR") {
        return std::nullopt;
    }
    return PixelSize{bigEndian(&header[16]), bigEndian(&header[20])};
}
