#include "render/TextureRuns.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace engine {

namespace {

constexpr std::uint32_t RunBit = 0x80000000u;
// Shorter runs cost as much as giving their pixels one by one, and would split those.
constexpr int ShortestRun = 3;

std::uint32_t pixelAt(const std::uint8_t* row, int x) {
    std::uint32_t pixel;
    std::memcpy(&pixel, row + static_cast<std::size_t>(x) * 4, 4);
    return pixel;
}

int runLength(const std::uint8_t* row, int x, int width) {
    std::uint32_t first = pixelAt(row, x);
    int end = x + 1;
    while (end < width && pixelAt(row, end) == first) {
        ++end;
    }
    return end - x;
}

// Calls given(x, count) for pixels given one by one and run(x, count) for each run, left to right.
template <class Given, class Run> void walkRow(const std::uint8_t* row, int width, Given given, Run run) {
    int x = 0;
    while (x < width) {
        int length = runLength(row, x, width);
        if (length >= ShortestRun) {
            run(x, length);
            x += length;
            continue;
        }
        // Pixels one by one up to where the next long run starts.
        int start = x;
        x += length;
        while (x < width && (length = runLength(row, x, width)) < ShortestRun) {
            x += length;
        }
        given(start, x - start);
    }
}

// Four bytes red, green, blue, alpha read as one word, made the word 0xAARRGGBB.
std::uint32_t argbWord(std::uint32_t rgba) {
    if constexpr (std::endian::native == std::endian::little) {
        return (rgba & 0xFF00FF00u) | ((rgba >> 16) & 0xFFu) | ((rgba & 0xFFu) << 16);
    } else {
        return std::rotr(rgba, 8);
    }
}

} // namespace

void TextureRuns::convert(const std::uint32_t* from, std::uint32_t* to, std::size_t count, PixelOrder order) {
    if (order == PixelOrder::Rgba) {
        std::memcpy(to, from, count * 4);
        return;
    }
    for (std::size_t i = 0; i < count; ++i) {
        to[i] = argbWord(from[i]);
    }
}

// Counted first and then written, so that the runs take no more memory than they need, even for a while.
std::vector<std::uint32_t> TextureRuns::pack(const std::uint8_t* rgba, int width, int height, int pitch) {
    auto rowBytes = static_cast<std::size_t>(pitch);
    std::size_t words = 0;
    for (int y = 0; y < height; ++y) {
        walkRow(
            rgba + rowBytes * static_cast<std::size_t>(y), width,
            [&](int, int count) { words += 1 + static_cast<std::size_t>(count); },
            [&](int, int) { words += 2; });
    }
    std::vector<std::uint32_t> runs(words);
    std::uint32_t* out = runs.data();
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* row = rgba + rowBytes * static_cast<std::size_t>(y);
        walkRow(
            row, width,
            [&](int x, int count) {
                *out++ = static_cast<std::uint32_t>(count);
                std::memcpy(out, row + static_cast<std::size_t>(x) * 4, static_cast<std::size_t>(count) * 4);
                out += count;
            },
            [&](int x, int count) {
                *out++ = RunBit | static_cast<std::uint32_t>(count);
                *out++ = pixelAt(row, x);
            });
    }
    return runs;
}

bool TextureRuns::unpack(const std::vector<std::uint32_t>& runs, int width, int height, std::uint8_t* target,
                         int pitch, PixelOrder order) {
    const std::uint32_t* word = runs.data();
    const std::uint32_t* end = word + runs.size();
    for (int y = 0; y < height; ++y) {
        std::uint8_t* rowStart = target + static_cast<std::ptrdiff_t>(pitch) * y;
        auto* pixel = reinterpret_cast<std::uint32_t*>(rowStart);
        std::uint32_t* rowEnd = pixel + width;
        while (pixel < rowEnd) {
            if (word == end) {
                return false;
            }
            std::uint32_t count = *word & ~RunBit;
            bool run = (*word & RunBit) != 0;
            ++word;
            std::size_t given = run ? 1 : count;
            if (count == 0 || count > static_cast<std::size_t>(rowEnd - pixel) ||
                given > static_cast<std::size_t>(end - word)) {
                return false;
            }
            if (run) {
                std::fill_n(pixel, count, order == PixelOrder::Rgba ? *word : argbWord(*word));
            } else {
                convert(word, pixel, count, order);
            }
            word += given;
            pixel += count;
        }
    }
    return word == end;
}

} // namespace engine
