// The software renderer's pixel loops, each version (SSE2, AVX2) against the plain one-pixel-at-a-time
// reference, to the bit: rows of every alpha and of the edge alphas 0, 1, 254 and 255, clear and solid runs
// at the ends and across the vector widths, odd counts; stretches up and down; and the parts of a stretched
// row told to be clear, which are skipped, must come out clear.
#include "render/AlphaBlend.h"
#include "render/LinearStretch.h"
#include "render/ModulatedBlend.h"

#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

namespace {

using engine::Color4;
using engine::LinearStretch;
using engine::SimdPath;

constexpr SimdPath FastPaths[] = {SimdPath::Sse2, SimdPath::Avx2};

const char* nameOf(SimdPath path) {
    return path == SimdPath::Avx2 ? "AVX2" : "SSE2";
}

std::uint32_t argb(std::uint32_t alpha, std::uint32_t colour) {
    return alpha << 24 | (colour & 0xFFFFFF);
}

// A row of ARGB pixels of random colours, each alpha chosen by `alphaAt` from its place and a random number.
template <typename AlphaAt> std::vector<std::uint32_t> rowOf(int count, unsigned seed, AlphaAt alphaAt) {
    std::mt19937 random(seed);
    std::vector<std::uint32_t> row(static_cast<std::size_t>(count));
    for (int x = 0; x < count; ++x) {
        std::uint32_t r = random();
        row[static_cast<std::size_t>(x)] = argb(alphaAt(x, r) & 0xFF, r >> 8);
    }
    return row;
}

struct Pattern {
    const char* name;
    std::vector<std::uint32_t> pixels;
};

constexpr int RowLength = 80;

// What a blended row holds: the art's wholly clear and wholly solid runs broken by soft edges.
std::vector<Pattern> sourceRows() {
    auto edge = [](int, std::uint32_t r) { return std::uint32_t{0x00FEFF01u >> (r % 4 * 8)}; };
    return {
        {"every alpha", rowOf(RowLength, 1, [](int x, std::uint32_t) { return x * 37u; })},
        {"alphas 0, 1, 254, 255", rowOf(RowLength, 2, edge)},
        {"clear at both ends",
         rowOf(RowLength, 3, [](int x, std::uint32_t r) { return x < 11 || x >= RowLength - 13 ? 0 : r; })},
        {"solid but for one clear and one soft pixel in eight",
         rowOf(RowLength, 4,
               [](int x, std::uint32_t) { return x % 8 == 3   ? 0u
                                                 : x % 8 == 6 ? 254u
                                                              : 255u; })},
        {"solid but for clear runs across the vector widths",
         rowOf(RowLength, 5, [](int x, std::uint32_t) { return x % 19 < 9 ? 0u : 255u; })},
        {"wholly clear", rowOf(RowLength, 6, [](int, std::uint32_t) { return 0u; })},
        {"wholly solid", rowOf(RowLength, 7, [](int, std::uint32_t) { return 255u; })},
        {"alpha 1 only", rowOf(RowLength, 8, [](int, std::uint32_t) { return 1u; })},
    };
}

const std::vector<std::uint32_t> Destination =
    rowOf(RowLength, 9, [](int x, std::uint32_t r) { return x % 3 == 0 ? 255u : r; });

// Starts and counts that end the vector loops at every remainder.
constexpr int Starts[] = {0, 1, 3};
constexpr int Counts[] = {0, 1, 2, 3, 4, 5, 7, 8, 9, 12, 15, 16, 17, 31, 33, 64, 77};

// The mods a sprite is drawn with: untouched, faded from gone to nearly whole, tinted, both.
constexpr Color4 Mods[] = {
    {255, 255, 255, 255}, {255, 255, 255, 0}, {255, 255, 255, 1}, {255, 255, 255, 128}, {255, 255, 255, 254},
    {0, 0, 0, 255},       {218, 15, 0, 9},    {17, 99, 201, 77},  {1, 255, 127, 254},   {255, 255, 254, 255}};

template <typename Blend, typename Reference>
void expectSameBlend(Blend blend, Reference reference, const std::string& what) {
    for (const Pattern& source : sourceRows()) {
        for (int start : Starts) {
            for (int count : Counts) {
                if (start + count > RowLength) {
                    continue;
                }
                std::vector<std::uint32_t> expected = Destination;
                reference(source.pixels.data() + start, expected.data() + start, count);
                for (SimdPath path : FastPaths) {
                    std::vector<std::uint32_t> drawn = Destination;
                    blend(source.pixels.data() + start, drawn.data() + start, count, path);
                    EXPECT_EQ(drawn, expected) << what << ", " << nameOf(path) << ", " << source.name
                                               << ", from " << start << ", " << count << " pixels";
                }
            }
        }
    }
}

TEST(PixelKernels, AlphaBlendMatchesThePlainBlendOnEveryPath) {
    expectSameBlend(
        [](const std::uint32_t* s, std::uint32_t* d, int n, SimdPath path) {
            engine::AlphaBlend::blendRow(s, d, n, path);
        },
        [](const std::uint32_t* s, std::uint32_t* d, int n) { engine::AlphaBlend::blendRowPlain(s, d, n); },
        "plain blend");
}

TEST(PixelKernels, ModulatedBlendMatchesThePlainBlendOnEveryPathTintedAndFaded) {
    for (Color4 mod : Mods) {
        std::string what = "mod " + std::to_string(mod.r) + "," + std::to_string(mod.g) + "," +
                           std::to_string(mod.b) + "," + std::to_string(mod.a);
        expectSameBlend([mod](const std::uint32_t* s, std::uint32_t* d, int n,
                              SimdPath path) { engine::ModulatedBlend::blendRow(s, d, n, mod, path); },
                        [mod](const std::uint32_t* s, std::uint32_t* d, int n) {
                            engine::ModulatedBlend::blendRowPlain(s, d, n, mod);
                        },
                        what);
    }
}

TEST(PixelKernels, ClearPixelsLeaveTheDestinationOnEveryBlend) {
    std::vector<std::uint32_t> clear(RowLength, 0x00FFFFFFu);
    for (Color4 mod : Mods) {
        for (SimdPath path : {SimdPath::Plain, SimdPath::Sse2, SimdPath::Avx2}) {
            std::vector<std::uint32_t> drawn = Destination;
            if (mod.r == 255 && mod.g == 255 && mod.b == 255 && mod.a == 255) {
                engine::AlphaBlend::blendRow(clear.data(), drawn.data(), RowLength, path);
            } else {
                engine::ModulatedBlend::blendRow(clear.data(), drawn.data(), RowLength, mod, path);
            }
            EXPECT_EQ(drawn, Destination) << "mod alpha " << int(mod.a);
        }
    }
}

constexpr int PictureWidth = 23;
constexpr int PictureHeight = 17;

struct Picture {
    const char* name;
    std::vector<std::uint32_t> pixels;
    LinearStretch::Picture view() const { return {pixels.data(), PictureWidth, PictureWidth, PictureHeight}; }
};

std::vector<std::uint32_t> pictureOf(unsigned seed, std::uint32_t (*alphaAt)(int x, int y, std::uint32_t r)) {
    std::mt19937 random(seed);
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(PictureWidth * PictureHeight));
    for (int y = 0; y < PictureHeight; ++y) {
        for (int x = 0; x < PictureWidth; ++x) {
            std::uint32_t r = random();
            pixels[static_cast<std::size_t>(y * PictureWidth + x)] = argb(alphaAt(x, y, r) & 0xFF, r >> 8);
        }
    }
    return pixels;
}

// A label: clear round a solid blob with a soft edge, a lone pixel of alpha 1 and a clear gap down the
// middle of the blob; clear rows and columns at every edge.
std::uint32_t labelAlpha(int x, int y, std::uint32_t) {
    if (x == 19 && y == 3) {
        return 1;
    }
    if (x < 4 || x > 16 || y < 5 || y > 12 || x == 10) {
        return 0;
    }
    return x == 4 || x == 16 || y == 5 || y == 12 ? 128 : 255;
}

const std::vector<Picture>& pictures() {
    static const std::vector<Picture> all = {
        {"every alpha", pictureOf(11, [](int x, int y, std::uint32_t) { return (x * 31u + y * 7u); })},
        {"label", pictureOf(12, labelAlpha)},
        {"opaque", pictureOf(13, [](int, int, std::uint32_t) { return 255u; })},
        {"alphas 0, 1, 254, 255",
         pictureOf(14, [](int, int, std::uint32_t r) { return std::uint32_t{0x00FEFF01u >> (r % 4 * 8)}; })},
    };
    return all;
}

struct Stretch {
    const char* name;
    SDL_Rect from;
    int width, height;
};

// Grown six times as the coin label flies in, grown unevenly, shrunk, kept, a part of a sheet, and thin.
const Stretch Stretches[] = {
    {"six times", {0, 0, PictureWidth, PictureHeight}, PictureWidth * 6, PictureHeight * 6},
    {"1.3 by 1.9", {0, 0, PictureWidth, PictureHeight}, 30, 32},
    {"shrunk", {0, 0, PictureWidth, PictureHeight}, 9, 7},
    {"kept", {0, 0, PictureWidth, PictureHeight}, PictureWidth, PictureHeight},
    {"part, grown", {3, 2, 11, 9}, 41, 29},
    {"part, shrunk", {5, 4, 15, 12}, 6, 5},
    {"one pixel wide", {0, 0, PictureWidth, PictureHeight}, 1, 20},
    {"three pixels wide", {2, 1, 7, 7}, 3, 9},
};

std::string caseName(const Picture& picture, const Stretch& stretch) {
    return std::string(picture.name) + " " + stretch.name;
}

TEST(PixelKernels, StretchedRowsMatchThePlainFilterOnEveryPath) {
    for (const Picture& picture : pictures()) {
        for (const Stretch& s : Stretches) {
            // One stretch per path, so that no path finds its scratch rows filled by another.
            LinearStretch stretch(picture.view(), s.from, s.width, s.height);
            LinearStretch sse2(picture.view(), s.from, s.width, s.height);
            LinearStretch avx2(picture.view(), s.from, s.width, s.height);
            // The whole row and parts of it beginning and ending anywhere, as the clear spans cut it.
            std::vector<std::pair<int, int>> parts = {{0, s.width}};
            for (int first : {0, 1, 2, 5}) {
                for (int count : {1, 2, 3, 4, 5, 6, 9, 13}) {
                    if (first + count <= s.width) {
                        parts.push_back({first, count});
                    }
                }
            }
            for (int y = 0; y < s.height; ++y) {
                for (auto [first, count] : parts) {
                    std::vector<std::uint32_t> expected(static_cast<std::size_t>(count));
                    stretch.rowPlain(y, first, count, expected.data());
                    for (SimdPath path : FastPaths) {
                        std::vector<std::uint32_t> drawn(static_cast<std::size_t>(count));
                        (path == SimdPath::Avx2 ? avx2 : sse2).row(y, first, count, drawn.data(), path);
                        ASSERT_EQ(drawn, expected) << caseName(picture, s) << ", " << nameOf(path) << ", row "
                                                   << y << " from " << first << ", " << count << " pixels";
                    }
                }
            }
        }
    }
}

int spannedPixels(const std::vector<LinearStretch::Span>& spans) {
    int pixels = 0;
    for (LinearStretch::Span span : spans) {
        pixels += span.count;
    }
    return pixels;
}

TEST(PixelKernels, EveryPixelOutsideTheUnclearSpansComesOutWhollyClear) {
    for (const Picture& picture : pictures()) {
        for (const Stretch& s : Stretches) {
            LinearStretch stretch(picture.view(), s.from, s.width, s.height);
            // Rows asked in turn for the whole width and for a part cut by a clip, as the rows grown tall
            // share their source rows.
            int cut = s.width / 3;
            for (int y = 0; y < s.height; ++y) {
                for (auto [first, count] : {std::pair{0, s.width}, std::pair{cut, s.width - cut}}) {
                    std::vector<std::uint32_t> drawn(static_cast<std::size_t>(s.width));
                    stretch.rowPlain(y, 0, s.width, drawn.data());
                    int next = first;
                    for (LinearStretch::Span span : stretch.unclearSpans(y, first, count)) {
                        ASSERT_GE(span.first, next) << caseName(picture, s) << ", row " << y;
                        ASSERT_GT(span.count, 0) << caseName(picture, s) << ", row " << y;
                        for (int x = next; x < span.first; ++x) {
                            EXPECT_EQ(drawn[static_cast<std::size_t>(x)] >> 24, 0u)
                                << caseName(picture, s) << ", row " << y << " from " << first << ", column "
                                << x;
                        }
                        next = span.first + span.count;
                    }
                    ASSERT_LE(next, first + count) << caseName(picture, s) << ", row " << y;
                    for (int x = next; x < first + count; ++x) {
                        EXPECT_EQ(drawn[static_cast<std::size_t>(x)] >> 24, 0u)
                            << caseName(picture, s) << ", row " << y << " from " << first << ", column " << x;
                    }
                }
            }
        }
    }
}

TEST(PixelKernels, ALabelGrownSixTimesSpansLittleMoreThanItsVisiblePixels) {
    const Picture& label = pictures()[1];
    const Stretch& six = Stretches[0];
    LinearStretch stretch(label.view(), six.from, six.width, six.height);
    // The clear rows above the lone pixel and below the blob, and the clear columns either side of them.
    EXPECT_TRUE(stretch.unclearSpans(0, 0, six.width).empty());
    EXPECT_TRUE(stretch.unclearSpans(six.height - 1, 0, six.width).empty());
    int spanned = 0;
    for (int y = 0; y < six.height; ++y) {
        spanned += spannedPixels(stretch.unclearSpans(y, 0, six.width));
    }
    // The blob's taps reach 14 × 9 source pixels, the lone pixel's 2 × 2: about a third of the area.
    EXPECT_LT(spanned, six.width * six.height * 2 / 5);
    EXPECT_GT(spanned, six.width * six.height / 4);
}

} // namespace
