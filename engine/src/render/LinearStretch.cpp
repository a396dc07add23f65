#include "render/LinearStretch.h"

#if defined(__x86_64__) || defined(_M_X64)
#define WOBBLIX_X86 1
#include <emmintrin.h>
#endif

namespace engine {

LinearStretch::LinearStretch(const Picture& picture, SDL_Rect from, int width, int height)
    : picture_(picture), columns_(taps(from.x, from.w, width, picture.width)),
      rows_(taps(from.y, from.h, height, picture.height)) {}

// A pixel at the picture's last column or row carries the whole weight; it is read as the right or lower
// one of a pair, so that no read goes past the picture.
std::vector<LinearStretch::Tap> LinearStretch::taps(int start, int sourceSize, int size, int limit) {
    std::vector<Tap> taps(static_cast<std::size_t>(size));
    std::int64_t step = (static_cast<std::int64_t>(sourceSize) << 16) / size;
    for (int n = 0; n < size; ++n) {
        std::int64_t position = n * step + (step + 1) / 2 - 32768;
        int index = 0;
        int fraction = 0;
        if (position >= 0) {
            index = static_cast<int>(position >> 16);
            fraction = static_cast<int>((position & 0xFFFF) >> 9);
        }
        if (index >= sourceSize - 1) {
            index = sourceSize - 1;
            fraction = 0;
        }
        index += start;
        if (index >= limit - 1) {
            index = limit - 2;
            fraction = 128;
        }
        taps[static_cast<std::size_t>(n)] = {index, fraction};
    }
    return taps;
}

namespace {

std::uint32_t weigh(std::uint32_t topLeft, std::uint32_t topRight, std::uint32_t bottomLeft,
                    std::uint32_t bottomRight, int across, int down) {
    std::uint32_t a = static_cast<std::uint32_t>(across);
    std::uint32_t d = static_cast<std::uint32_t>(down);
    std::uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        std::uint32_t sum = ((topLeft >> shift) & 0xFF) * (128 - a) * (128 - d) +
                            ((topRight >> shift) & 0xFF) * a * (128 - d) +
                            ((bottomLeft >> shift) & 0xFF) * (128 - a) * d +
                            ((bottomRight >> shift) & 0xFF) * a * d;
        out |= (sum >> 14) << shift;
    }
    return out;
}

#ifdef WOBBLIX_X86
// Two neighbouring pixels as 16-bit lanes paired per channel: blue, blue, green, green, red, red, alpha,
// alpha.
__m128i pairs(const std::uint32_t* at) {
    __m128i wide =
        _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(at)), _mm_setzero_si128());
    return _mm_unpacklo_epi16(wide, _mm_srli_si128(wide, 8));
}

// One destination pixel's four channel sums as 32-bit lanes, already shifted.
__m128i weighWide(const std::uint32_t* top, const std::uint32_t* bottom, __m128i across, __m128i up,
                  __m128i down) {
    __m128i upper = _mm_madd_epi16(pairs(top), _mm_mullo_epi16(across, up));
    __m128i lower = _mm_madd_epi16(pairs(bottom), _mm_mullo_epi16(across, down));
    return _mm_srli_epi32(_mm_add_epi32(upper, lower), 14);
}

__m128i acrossWeights(int fraction) {
    return _mm_set1_epi32(static_cast<int>(static_cast<std::uint32_t>(fraction) << 16 |
                                           static_cast<std::uint32_t>(128 - fraction)));
}
#endif

} // namespace

void LinearStretch::rowPlain(int y, int first, int count, std::uint32_t* out) const {
    const Tap& down = rows_[static_cast<std::size_t>(y)];
    const std::uint32_t* top = picture_.pixels + static_cast<std::ptrdiff_t>(down.index) * picture_.pitch;
    const std::uint32_t* bottom = top + picture_.pitch;
    for (int n = 0; n < count; ++n) {
        const Tap& across = columns_[static_cast<std::size_t>(first + n)];
        int x = across.index;
        out[n] = weigh(top[x], top[x + 1], bottom[x], bottom[x + 1], across.fraction, down.fraction);
    }
}

void LinearStretch::row(int y, int first, int count, std::uint32_t* out) const {
    int n = 0;
#ifdef WOBBLIX_X86
    const Tap& down = rows_[static_cast<std::size_t>(y)];
    const std::uint32_t* top = picture_.pixels + static_cast<std::ptrdiff_t>(down.index) * picture_.pitch;
    const std::uint32_t* bottom = top + picture_.pitch;
    const __m128i up = _mm_set1_epi16(static_cast<short>(128 - down.fraction));
    const __m128i downWeight = _mm_set1_epi16(static_cast<short>(down.fraction));
    for (; n + 2 <= count; n += 2) {
        const Tap& left = columns_[static_cast<std::size_t>(first + n)];
        const Tap& right = columns_[static_cast<std::size_t>(first + n + 1)];
        __m128i a =
            weighWide(top + left.index, bottom + left.index, acrossWeights(left.fraction), up, downWeight);
        __m128i b =
            weighWide(top + right.index, bottom + right.index, acrossWeights(right.fraction), up, downWeight);
        __m128i packed = _mm_packs_epi32(a, b);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out + n), _mm_packus_epi16(packed, packed));
    }
#endif
    rowPlain(y, first + n, count - n, out + n);
}

} // namespace engine
