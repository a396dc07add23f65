/*
 * Lays a row of tinted, faded pixels over another in up to three passes that share one position x:
 * eight pixels at a time, then four, then one. blendRow picks the passes, and each vector pass
 * returns the index of the first pixel it left undone, where the next goes on. All of them divide
 * with the same rounded-down formula and round source and destination apart, so a pixel comes out
 * the same whichever pass reaches it. Pixels are widened to 16 bits a channel for the products and
 * packed back afterwards.
 */
#include "render/ModulatedBlend.h"

#include "render/PixelMath.h"

#ifdef WOBBLIX_X86
#include <immintrin.h>
#endif

namespace engine {

namespace {

// The two products are divided separately, which can come out one lower than dividing their sum:
// red 200 over 100 at alpha 128 gives 100 + 49 = 149, where 25600 + 12700 divided at once would
// give 150.
std::uint32_t blendPixel(std::uint32_t s, std::uint32_t d, Color4 mod) {
    std::uint32_t alpha = divideBy255((s >> 24) * mod.a);
    std::uint32_t keep = 255 - alpha;
    const std::uint32_t tints[3] = {mod.b, mod.g, mod.r};
    std::uint32_t out = 0;
    for (int channel = 0; channel < 3; ++channel) {
        int shift = channel * 8;
        std::uint32_t tinted = divideBy255(((s >> shift) & 0xFF) * tints[channel]);
        // The first term is at most alpha and the second at most keep, so the sum stays within 255
        // and cannot carry into the next channel.
        out |= (divideBy255(tinted * alpha) + divideBy255(((d >> shift) & 0xFF) * keep)) << shift;
    }
    return out | (alpha + divideBy255((d >> 24) * keep)) << 24;
}

#ifdef WOBBLIX_X86
// Lanes are unsigned 16-bit. The largest product, 255 * 255 = 65025, grows to 65025 + 1 + 254 =
// 65280 on the way, which still fits, and gives 255.
__m128i divideBy255(__m128i x) {
    return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, _mm_set1_epi16(1)), _mm_srli_epi16(x, 8)), 8);
}

// Two pixels widened to 16-bit lanes (blue, green, red, alpha each); mod holds the tint and fade in the
// same order.
__m128i blendWide(__m128i source, __m128i destination, __m128i mod) {
    __m128i tinted = divideBy255(_mm_mullo_epi16(source, mod));
    // Copies each pixel's lane 3, its faded alpha, into all four of its lanes.
    __m128i alpha = _mm_shufflehi_epi16(_mm_shufflelo_epi16(tinted, 0xFF), 0xFF);
    // The colour lanes are multiplied by the faded alpha, the alpha lane by 255, which keeps it.
    __m128i alphaLane = _mm_setr_epi16(0, 0, 0, -1, 0, 0, 0, -1);
    __m128i sourceFactor =
        _mm_or_si128(_mm_andnot_si128(alphaLane, alpha), _mm_and_si128(alphaLane, _mm_set1_epi16(255)));
    __m128i s = divideBy255(_mm_mullo_epi16(tinted, sourceFactor));
    // For a value of 0 to 255, xor with 255 is the same as 255 minus it.
    __m128i d = divideBy255(_mm_mullo_epi16(destination, _mm_xor_si128(alpha, _mm_set1_epi16(255))));
    return _mm_add_epi16(s, d);
}

// Wholly clear pixels leave the destination as it is: four of them at once skip the arithmetic.
int blendRowSse2(const std::uint32_t* source, std::uint32_t* destination, int count, Color4 mod, int x) {
    const __m128i mods = _mm_setr_epi16(mod.b, mod.g, mod.r, mod.a, mod.b, mod.g, mod.r, mod.a);
    const __m128i alphaMask = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    const __m128i zero = _mm_setzero_si128();
    for (; x + 4 <= count; x += 4) {
        __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + x));
        // Only a group whose four alphas are all 0 is skipped. A clear pixel in a mixed group goes
        // through the arithmetic unchanged: its source term is 0 and its destination is multiplied
        // by 255 / 255.
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(s, alphaMask), zero)) == 0xFFFF) {
            continue;
        }
        auto* at = reinterpret_cast<__m128i*>(destination + x);
        __m128i d = _mm_loadu_si128(at);
        __m128i low = blendWide(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero), mods);
        __m128i high = blendWide(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero), mods);
        _mm_storeu_si128(at, _mm_packus_epi16(low, high));
    }
    return x;
}

// The target attribute allows AVX2 instructions in this function alone, so it may run only on a
// processor that has them; blendRow checks that.
__attribute__((target("avx2"))) __m256i divideBy255Avx2(__m256i x) {
    return _mm256_srli_epi16(
        _mm256_add_epi16(_mm256_add_epi16(x, _mm256_set1_epi16(1)), _mm256_srli_epi16(x, 8)), 8);
}

__attribute__((target("avx2"))) __m256i blendWideAvx2(__m256i source, __m256i destination, __m256i mod) {
    __m256i tinted = divideBy255Avx2(_mm256_mullo_epi16(source, mod));
    __m256i alpha = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(tinted, 0xFF), 0xFF);
    __m256i alphaLane = _mm256_setr_epi16(0, 0, 0, -1, 0, 0, 0, -1, 0, 0, 0, -1, 0, 0, 0, -1);
    // Takes 255 in the alpha lanes and the faded alpha in the others, in one step where the SSE2
    // version needs three.
    __m256i sourceFactor = _mm256_blendv_epi8(alpha, _mm256_set1_epi16(255), alphaLane);
    __m256i s = divideBy255Avx2(_mm256_mullo_epi16(tinted, sourceFactor));
    __m256i d =
        divideBy255Avx2(_mm256_mullo_epi16(destination, _mm256_xor_si256(alpha, _mm256_set1_epi16(255))));
    return _mm256_add_epi16(s, d);
}

__attribute__((target("avx2"))) int blendRowAvx2(const std::uint32_t* source, std::uint32_t* destination,
                                                 int count, Color4 mod, int x) {
    const __m256i mods =
        _mm256_broadcastsi128_si256(_mm_setr_epi16(mod.b, mod.g, mod.r, mod.a, mod.b, mod.g, mod.r, mod.a));
    const __m256i alphaMask = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
    const __m256i zero = _mm256_setzero_si256();
    // Untinted, an opaque pixel keeps its colours and takes the fade as its alpha, so every lane, its alpha
    // too, is source * fade / 255 + destination * (255 - fade) / 255.
    const bool untinted = mod.r == 255 && mod.g == 255 && mod.b == 255;
    const __m256i fade = _mm256_set1_epi16(mod.a);
    const __m256i keep = _mm256_set1_epi16(static_cast<short>(255 - mod.a));
    // A lambda is a function of its own, so it carries the target attribute too.
    auto fadeWide = [&](__m256i source, __m256i destination) __attribute__((target("avx2"))) {
        return _mm256_add_epi16(divideBy255Avx2(_mm256_mullo_epi16(source, fade)),
                                divideBy255Avx2(_mm256_mullo_epi16(destination, keep)));
    };
    for (; x + 8 <= count; x += 8) {
        __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(source + x));
        if (_mm256_testz_si256(s, alphaMask)) {
            continue;
        }
        auto* at = reinterpret_cast<__m256i*>(destination + x);
        __m256i d = _mm256_loadu_si256(at);
        // Unpacking and packing both work within 128-bit halves, so the pixel order comes back as it was.
        __m256i sLow = _mm256_unpacklo_epi8(s, zero), sHigh = _mm256_unpackhi_epi8(s, zero);
        __m256i dLow = _mm256_unpacklo_epi8(d, zero), dHigh = _mm256_unpackhi_epi8(d, zero);
        // True when all eight alphas are 255; a single translucent pixel sends the group through
        // the full blend.
        if (untinted && _mm256_testc_si256(s, alphaMask)) {
            _mm256_storeu_si256(at, _mm256_packus_epi16(fadeWide(sLow, dLow), fadeWide(sHigh, dHigh)));
            continue;
        }
        _mm256_storeu_si256(
            at, _mm256_packus_epi16(blendWideAvx2(sLow, dLow, mods), blendWideAvx2(sHigh, dHigh, mods)));
    }
    return x;
}
#endif

} // namespace

void ModulatedBlend::blendRowPlain(const std::uint32_t* source, std::uint32_t* destination, int count,
                                   Color4 mod) {
    for (int x = 0; x < count; ++x) {
        if (source[x] >> 24 != 0) {
            destination[x] = blendPixel(source[x], destination[x], mod);
        }
    }
}

void ModulatedBlend::blendRow(const std::uint32_t* source, std::uint32_t* destination, int count, Color4 mod,
                              SimdPath path) {
    int x = 0;
#ifdef WOBBLIX_X86
    // Asking for Avx2 on a processor without it falls through to the SSE2 pass below.
    if (path == SimdPath::Avx2 && fastestSimdPath() == SimdPath::Avx2) {
        x = blendRowAvx2(source, destination, count, mod, x);
    }
    // Also takes over what the AVX2 pass left: of 15 pixels, AVX2 does 8, SSE2 the next 4 and the
    // plain loop the last 3.
    if (path != SimdPath::Plain) {
        x = blendRowSse2(source, destination, count, mod, x);
    }
#else
    (void)path;
#endif
    blendRowPlain(source + x, destination + x, count - x, mod);
}

} // namespace engine
