/*
 * Blends a row of pixels in up to three stages, each starting at the index where the one before
 * stopped: eight at a time with AVX2, four at a time with SSE2, then the rest singly. All of them
 * must give the same bits, so the vector code repeats the plain arithmetic in 16-bit lanes,
 * including its rounding down. Pixels of alpha 0 and 255 are treated apart in every stage, because
 * the formula would not give them back exactly.
 */
#include "render/AlphaBlend.h"

#include "render/PixelMath.h"

#ifdef WOBBLIX_X86
#include <immintrin.h>
#endif

namespace engine {

namespace {

// With alpha 128, a source channel of 200 over 100 gives (25600 >> 8) + (12700 >> 8) = 100 + 49 =
// 149. The two shifts round down separately and must not be merged into one. A sum never passes
// 254, so no channel carries into the next. Over an opaque destination the alpha comes out as 127
// + 126 = 253.
std::uint32_t blendChannels(std::uint32_t s, std::uint32_t d, std::uint32_t alpha) {
    std::uint32_t out = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        std::uint32_t sc = (s >> shift) & 0xFF;
        std::uint32_t dc = (d >> shift) & 0xFF;
        out |= (((sc * alpha) >> 8) + ((dc * (255 - alpha)) >> 8)) << shift;
    }
    std::uint32_t da = d >> 24;
    return out | (((alpha * 255) >> 8) + ((da * (255 - alpha)) >> 8)) << 24;
}

#ifdef WOBBLIX_X86
// Two pixels widened to 16-bit lanes (blue, green, red, alpha each).
__m128i blendWide(__m128i source, __m128i destination) {
    // Copies lane 3 of each pixel, its alpha, into all four of that pixel's lanes.
    __m128i alpha = _mm_shufflehi_epi16(_mm_shufflelo_epi16(source, 0xFF), 0xFF);
    // The source's alpha lane is multiplied by 255, its colour lanes by its alpha.
    __m128i alphaLane = _mm_setr_epi16(0, 0, 0, -1, 0, 0, 0, -1);
    __m128i sourceFactor =
        _mm_or_si128(_mm_andnot_si128(alphaLane, alpha), _mm_and_si128(alphaLane, _mm_set1_epi16(255)));
    // For values from 0 to 255, XOR with 255 is the same as 255 - alpha.
    __m128i destinationFactor = _mm_xor_si128(alpha, _mm_set1_epi16(255));
    // A product is at most 255 * 255 = 65025, which fits an unsigned 16-bit lane; the shift must
    // be the logical one, as the top bit may be set.
    __m128i s = _mm_srli_epi16(_mm_mullo_epi16(source, sourceFactor), 8);
    __m128i d = _mm_srli_epi16(_mm_mullo_epi16(destination, destinationFactor), 8);
    return _mm_add_epi16(s, d);
}

// clear and solid hold all ones in the pixels whose alpha is 0 or 255. Those take the destination
// or the source untouched: the formula would turn a 255 channel into 65025 >> 8 = 254.
__m128i blend4(__m128i source, __m128i destination, __m128i clear, __m128i solid) {
    __m128i zero = _mm_setzero_si128();
    __m128i low = blendWide(_mm_unpacklo_epi8(source, zero), _mm_unpacklo_epi8(destination, zero));
    __m128i high = blendWide(_mm_unpackhi_epi8(source, zero), _mm_unpackhi_epi8(destination, zero));
    __m128i blended = _mm_packus_epi16(low, high);
    blended = _mm_or_si128(_mm_and_si128(solid, source), _mm_andnot_si128(solid, blended));
    return _mm_or_si128(_mm_and_si128(clear, destination), _mm_andnot_si128(clear, blended));
}

// Pictures are mostly wholly clear or wholly solid: four such pixels at once skip the arithmetic.
int blendRowSse2(const std::uint32_t* source, std::uint32_t* destination, int count, int x) {
    const __m128i alphaMask = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    const __m128i zero = _mm_setzero_si128();
    // Stops when fewer than four pixels are left and returns the index of the first one not
    // handled.
    for (; x + 4 <= count; x += 4) {
        __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + x));
        __m128i alpha = _mm_and_si128(s, alphaMask);
        __m128i clear = _mm_cmpeq_epi32(alpha, zero);
        if (_mm_movemask_epi8(clear) == 0xFFFF) {
            continue;
        }
        auto* at = reinterpret_cast<__m128i*>(destination + x);
        __m128i solid = _mm_cmpeq_epi32(alpha, alphaMask);
        if (_mm_movemask_epi8(solid) == 0xFFFF) {
            _mm_storeu_si128(at, s);
            continue;
        }
        _mm_storeu_si128(at, blend4(s, _mm_loadu_si128(at), clear, solid));
    }
    return x;
}

// The target attribute allows AVX2 instructions in this function alone, so it may run only after
// the processor has been found to have them. The sums are those of blendWide, for four pixels.
__attribute__((target("avx2"))) __m256i blendWideAvx2(__m256i source, __m256i destination) {
    __m256i alpha = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(source, 0xFF), 0xFF);
    __m256i alphaLane = _mm256_setr_epi16(0, 0, 0, -1, 0, 0, 0, -1, 0, 0, 0, -1, 0, 0, 0, -1);
    __m256i sourceFactor = _mm256_blendv_epi8(alpha, _mm256_set1_epi16(255), alphaLane);
    __m256i destinationFactor = _mm256_xor_si256(alpha, _mm256_set1_epi16(255));
    __m256i s = _mm256_srli_epi16(_mm256_mullo_epi16(source, sourceFactor), 8);
    __m256i d = _mm256_srli_epi16(_mm256_mullo_epi16(destination, destinationFactor), 8);
    return _mm256_add_epi16(s, d);
}

__attribute__((target("avx2"))) int blendRowAvx2(const std::uint32_t* source, std::uint32_t* destination,
                                                 int count, int x) {
    const __m256i alphaMask = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
    const __m256i zero = _mm256_setzero_si256();
    for (; x + 8 <= count; x += 8) {
        __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(source + x));
        // Every alpha 0, and every alpha 255, each told by one test of the alpha bits.
        if (_mm256_testz_si256(s, alphaMask)) {
            continue;
        }
        auto* at = reinterpret_cast<__m256i*>(destination + x);
        if (_mm256_testc_si256(s, alphaMask)) {
            _mm256_storeu_si256(at, s);
            continue;
        }
        __m256i alpha = _mm256_and_si256(s, alphaMask);
        __m256i clear = _mm256_cmpeq_epi32(alpha, zero);
        __m256i solid = _mm256_cmpeq_epi32(alpha, alphaMask);
        __m256i d = _mm256_loadu_si256(at);
        // Unpacking and packing both work within 128-bit halves, so the pixel order comes back as it was.
        __m256i blended =
            _mm256_packus_epi16(blendWideAvx2(_mm256_unpacklo_epi8(s, zero), _mm256_unpacklo_epi8(d, zero)),
                                blendWideAvx2(_mm256_unpackhi_epi8(s, zero), _mm256_unpackhi_epi8(d, zero)));
        // Solid pixels take the source here and clear ones the destination in the store below, as
        // in blend4.
        blended = _mm256_blendv_epi8(blended, s, solid);
        _mm256_storeu_si256(at, _mm256_blendv_epi8(blended, d, clear));
    }
    return x;
}
#endif

} // namespace

void AlphaBlend::blendRowPlain(const std::uint32_t* source, std::uint32_t* destination, int count) {
    for (int x = 0; x < count; ++x) {
        std::uint32_t s = source[x];
        std::uint32_t alpha = s >> 24;
        if (alpha == 255) {
            destination[x] = s;
        } else if (alpha != 0) {
            destination[x] = blendChannels(s, destination[x], alpha);
        }
    }
}

void AlphaBlend::blendRow(const std::uint32_t* source, std::uint32_t* destination, int count, SimdPath path) {
    int x = 0;
#ifdef WOBBLIX_X86
    // The path is only a request: asking for AVX2 where it is not the fastest path found falls
    // through to SSE2.
    if (path == SimdPath::Avx2 && fastestSimdPath() == SimdPath::Avx2) {
        x = blendRowAvx2(source, destination, count, x);
    }
    // Also runs after AVX2 to take four of its leftovers: a row of 15 goes as 8, then 4, then 3 in
    // the plain loop.
    if (path != SimdPath::Plain) {
        x = blendRowSse2(source, destination, count, x);
    }
#else
    (void)path;
#endif
    blendRowPlain(source + x, destination + x, count - x);
}

} // namespace engine
