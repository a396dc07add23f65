/*
 * Lays one colour at one alpha over a row of opaque 32-bit pixels. blendRow picks a loop from the
 * path asked for and what the processor runs. The AVX2 loop takes eight pixels a step and hands
 * its remainder to the SSE2 loop, which takes four and hands its own to the plain one. A row can
 * thus pass through all three, so a change to the rounding in one must be made in the others too.
 */
#include "render/ShadeFill.h"

#include "render/PixelMath.h"

#ifdef WOBBLIX_X86
#include <immintrin.h>
#endif

namespace engine {

namespace {

std::uint32_t blendChannel(std::uint32_t channel, std::uint32_t keep, std::uint32_t added) {
    // Black at alpha 128 over a channel of 200 gives 200 * 127 + 127 = 25527, and so 100.
    return divideBy255(channel * keep + added);
}

void blendPlain(std::uint32_t* row, int count, Color4 color) {
    std::uint32_t keep = 255u - color.a;
    std::uint32_t red = color.r * color.a + 127u;
    std::uint32_t green = color.g * color.a + 127u;
    std::uint32_t blue = color.b * color.a + 127u;
    for (int x = 0; x < count; ++x) {
        std::uint32_t p = row[x];
        row[x] = 0xFF000000u | blendChannel((p >> 16) & 0xFF, keep, red) << 16 |
                 blendChannel((p >> 8) & 0xFF, keep, green) << 8 | blendChannel(p & 0xFF, keep, blue);
    }
}

#ifdef WOBBLIX_X86
// Lanes of one pixel in memory order: blue, green, red, alpha.
__m128i addedLanes(Color4 color) {
    // A sum above 32767 turns negative as a short, but its 16 bits stay the same and the later
    // shifts read them as unsigned.
    auto lane = [&](std::uint8_t c) { return static_cast<short>(c * color.a + 127); };
    short b = lane(color.b), g = lane(color.g), r = lane(color.r);
    return _mm_setr_epi16(b, g, r, 0, b, g, r, 0);
}

// Divides by 255 as (x + 1 + (x >> 8)) >> 8. The largest x is 255 * 255 + 127 = 65152, which makes
// the sum 65407, so 16 bits hold it. An x of 25527 gives 25627 >> 8 = 100.
__m128i blend8(__m128i wide, __m128i keep, __m128i added) {
    __m128i x = _mm_add_epi16(_mm_mullo_epi16(wide, keep), added);
    __m128i one = _mm_set1_epi16(1);
    return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, one), _mm_srli_epi16(x, 8)), 8);
}

void blendSse2(std::uint32_t* row, int count, Color4 color) {
    __m128i keep = _mm_set1_epi16(static_cast<short>(255 - color.a));
    __m128i added = addedLanes(color);
    __m128i zero = _mm_setzero_si128();
    __m128i opaque = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    int x = 0;
    for (; x + 4 <= count; x += 4) {
        auto* at = reinterpret_cast<__m128i*>(row + x);
        __m128i p = _mm_loadu_si128(at);
        __m128i low = blend8(_mm_unpacklo_epi8(p, zero), keep, added);
        __m128i high = blend8(_mm_unpackhi_epi8(p, zero), keep, added);
        // The lanes hold at most 255, so the saturating pack alters none. The alpha lanes come out
        // as keep, which the OR turns into 255.
        _mm_storeu_si128(at, _mm_or_si128(_mm_packus_epi16(low, high), opaque));
    }
    blendPlain(row + x, count - x, color);
}

__attribute__((target("avx2"))) __m256i blend16(__m256i wide, __m256i keep, __m256i added) {
    __m256i x = _mm256_add_epi16(_mm256_mullo_epi16(wide, keep), added);
    __m256i one = _mm256_set1_epi16(1);
    return _mm256_srli_epi16(_mm256_add_epi16(_mm256_add_epi16(x, one), _mm256_srli_epi16(x, 8)), 8);
}

__attribute__((target("avx2"))) void blendAvx2(std::uint32_t* row, int count, Color4 color) {
    __m256i keep = _mm256_set1_epi16(static_cast<short>(255 - color.a));
    __m256i added = _mm256_broadcastsi128_si256(addedLanes(color));
    __m256i zero = _mm256_setzero_si256();
    __m256i opaque = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
    int x = 0;
    for (; x + 8 <= count; x += 8) {
        auto* at = reinterpret_cast<__m256i*>(row + x);
        __m256i p = _mm256_loadu_si256(at);
        // Unpacking and packing both work within 128-bit halves, so the pixel order comes back as it was.
        __m256i low = blend16(_mm256_unpacklo_epi8(p, zero), keep, added);
        __m256i high = blend16(_mm256_unpackhi_epi8(p, zero), keep, added);
        _mm256_storeu_si256(at, _mm256_or_si256(_mm256_packus_epi16(low, high), opaque));
    }
    blendSse2(row + x, count - x, color);
}
#endif

} // namespace

ShadeFill::Path ShadeFill::fastest() {
    return fastestSimdPath();
}

void ShadeFill::blendRow(std::uint32_t* row, int count, Color4 color, Path path) {
#ifdef WOBBLIX_X86
    // AVX2 instructions fault on a processor without them, so a request for them is checked here
    // and otherwise drops to SSE2.
    if (path == Path::Avx2 && fastest() == Path::Avx2) {
        blendAvx2(row, count, color);
        return;
    }
    if (path != Path::Plain) {
        blendSse2(row, count, color);
        return;
    }
#else
    (void)path;
#endif
    blendPlain(row, count, color);
}

} // namespace engine
