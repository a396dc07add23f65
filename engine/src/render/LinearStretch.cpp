#include "render/LinearStretch.h"

#include "render/PixelMath.h"

#include <algorithm>

#ifdef WOBBLIX_X86
#include <immintrin.h>
#endif

namespace engine {

LinearStretch::LinearStretch(const Picture& picture, SDL_Rect from, int width, int height)
    : picture_(picture), columns_(taps(from.x, from.w, width, picture.width)),
      rows_(taps(from.y, from.h, height, picture.height)) {
    if (columns_.empty()) {
        return;
    }
    // Columns tap the picture left to right, never going back.
    int leftmost = columns_.front().index;
    firstTapping_.assign(static_cast<std::size_t>(columns_.back().index - leftmost + 2), width);
    std::size_t at = 0;
    for (int n = 0; n < width; ++n) {
        for (; leftmost + static_cast<int>(at) <= columns_[static_cast<std::size_t>(n)].index; ++at) {
            firstTapping_[at] = n;
        }
    }
}

// A pixel at the picture's last column or row carries the whole weight; it is read as the right or lower
// one of a pair, so that no read goes past the picture.
std::vector<LinearStretch::Tap> LinearStretch::taps(int start, int sourceSize, int size, int limit) {
    std::vector<Tap> taps(static_cast<std::size_t>(size));
    // size must be above zero, as it divides here. Widened to 64 bits because the shift would
    // overflow an int from a source size of 32768 on. Stretching 2 pixels to 4 gives a step of
    // 32768 and positions -16384, 16384, 49152 and 81920, so the right pixel's final weights are
    // 0, 32, 96 and 128 out of 128.
    std::int64_t step = (static_cast<std::int64_t>(sourceSize) << 16) / size;
    for (int n = 0; n < size; ++n) {
        std::int64_t position = n * step + (step + 1) / 2 - 32768;
        int index = 0;
        int fraction = 0;
        // A centre left of the first pixel's centre keeps index 0 and fraction 0; shifting its
        // negative position would give index -1.
        if (position >= 0) {
            index = static_cast<int>(position >> 16);
            fraction = static_cast<int>((position & 0xFFFF) >> 9);
        }
        // Stops at the rectangle's own last pixel, so its neighbour outside the rectangle is not
        // mixed in.
        if (index >= sourceSize - 1) {
            index = sourceSize - 1;
            fraction = 0;
        }
        // From here on the index counts from the picture's edge and not from the rectangle's,
        // which is why the next limit is the picture's.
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

// The four weights add up to 128 * 128 = 16384, so shifting by 14 divides by their sum and no
// channel can pass 255 and spill into the next. With 0 on the left, 255 on the right, across 32
// and down 0, the sum is 255 * 32 * 128 = 1044480, which gives 63.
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
// The two rows weighed into one, per channel: (128 - down) * top + down * bottom, at most 32640. Summing
// these across afterwards gives the very sums of the four products, so the order changes no bit.
void weighDown(const std::uint32_t* top, const std::uint32_t* bottom, int count, int down,
               std::int16_t* out) {
    const __m128i up = _mm_set1_epi16(static_cast<short>(128 - down));
    const __m128i downWeight = _mm_set1_epi16(static_cast<short>(down));
    const __m128i zero = _mm_setzero_si128();
    int n = 0;
    // Whole groups of four, so that neither the loads nor the stores run past count; up to three
    // pixels are left to the loop below.
    for (; n + 4 <= count; n += 4) {
        __m128i t = _mm_loadu_si128(reinterpret_cast<const __m128i*>(top + n));
        __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bottom + n));
        // Bytes are widened to 16 bits before multiplying. The weighed sum stays below 32768,
        // which matters because weighAcross multiplies these lanes as signed numbers.
        __m128i low = _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(t, zero), up),
                                    _mm_mullo_epi16(_mm_unpacklo_epi8(b, zero), downWeight));
        __m128i high = _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(t, zero), up),
                                     _mm_mullo_epi16(_mm_unpackhi_epi8(b, zero), downWeight));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + n * 4), low);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + n * 4 + 8), high);
    }
    for (; n < count; ++n) {
        for (int channel = 0; channel < 4; ++channel) {
            int shift = channel * 8;
            out[n * 4 + channel] = static_cast<std::int16_t>(((top[n] >> shift) & 0xFF) * (128 - down) +
                                                             ((bottom[n] >> shift) & 0xFF) * down);
        }
    }
}

// One destination pixel from a pair of weighed-down pixels: four 32-bit channel sums, shifted.
__m128i weighAcross(const std::int16_t* pair, int across) {
    __m128i both = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pair));
    __m128i paired = _mm_unpacklo_epi16(both, _mm_srli_si128(both, 8));
    __m128i weights = _mm_set1_epi32(static_cast<int>(static_cast<std::uint32_t>(across) << 16 |
                                                      static_cast<std::uint32_t>(128 - across)));
    return _mm_srli_epi32(_mm_madd_epi16(paired, weights), 14);
}

// The same four pixels at a time, each a 128-bit load: (128 - down) * top + down * bottom per channel.
__attribute__((target("avx2"))) void weighDownAvx2(const std::uint32_t* top, const std::uint32_t* bottom,
                                                   int count, int down, std::int16_t* out) {
    const __m256i up = _mm256_set1_epi16(static_cast<short>(128 - down));
    const __m256i downWeight = _mm256_set1_epi16(static_cast<short>(down));
    int n = 0;
    for (; n + 4 <= count; n += 4) {
        __m256i t = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(top + n)));
        __m256i b = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(bottom + n)));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + n * 4),
                            _mm256_add_epi16(_mm256_mullo_epi16(t, up), _mm256_mullo_epi16(b, downWeight)));
    }
    weighDown(top + n, bottom + n, count - n, down, out + n * 4);
}

// Two weighed-down pairs, one per 128-bit half, each weighed across by its half's weights: four 32-bit
// channel sums a half, shifted.
__attribute__((target("avx2"))) __m256i weighAcrossAvx2(const std::int16_t* low, const std::int16_t* high,
                                                        __m256i weights) {
    __m256i both = _mm256_inserti128_si256(
        _mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(low))),
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(high)), 1);
    __m256i paired = _mm256_unpacklo_epi16(both, _mm256_srli_si256(both, 8));
    return _mm256_srli_epi32(_mm256_madd_epi16(paired, weights), 14);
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

#ifdef WOBBLIX_X86
namespace {

// Four destination pixels from four taps a step (a, b, c, d): a and c go through one register's halves, b
// and d through the other's, so that packing puts them back in order.
template <typename Tap>
__attribute__((target("avx2"))) int acrossAvx2(const Tap* taps, int count, int left,
                                               const std::int16_t* weighed, std::uint32_t* out) {
    static_assert(sizeof(Tap) == 8);
    const __m256i firstAndThird = _mm256_setr_epi32(0, 0, 0, 0, 4, 4, 4, 4);
    const __m256i secondAndFourth = _mm256_setr_epi32(2, 2, 2, 2, 6, 6, 6, 6);
    int n = 0;
    for (; n + 4 <= count; n += 4) {
        // Each tap's fraction f becomes the pair of weights (128 - f, f) in one 32-bit lane.
        __m256i fractions =
            _mm256_srli_epi64(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(taps + n)), 32);
        __m256i weights = _mm256_or_si256(_mm256_slli_epi32(fractions, 16),
                                          _mm256_sub_epi32(_mm256_set1_epi32(128), fractions));
        auto at = [&](int k) { return weighed + static_cast<std::ptrdiff_t>(taps[n + k].index - left) * 4; };
        __m256i ac = weighAcrossAvx2(at(0), at(2), _mm256_permutevar8x32_epi32(weights, firstAndThird));
        __m256i bd = weighAcrossAvx2(at(1), at(3), _mm256_permutevar8x32_epi32(weights, secondAndFourth));
        __m256i packed = _mm256_packs_epi32(ac, bd);
        __m256i bytes = _mm256_permute4x64_epi64(_mm256_packus_epi16(packed, packed), 0x08);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + n), _mm256_castsi256_si128(bytes));
    }
    return n;
}

} // namespace
#endif

void LinearStretch::row(int y, int first, int count, std::uint32_t* out, SimdPath path) {
    int n = 0;
#ifdef WOBBLIX_X86
    if (path != SimdPath::Plain && count >= 2) {
        bool avx2 = path == SimdPath::Avx2 && fastestSimdPath() == SimdPath::Avx2;
        const Tap& down = rows_[static_cast<std::size_t>(y)];
        const std::uint32_t* top = picture_.pixels + static_cast<std::ptrdiff_t>(down.index) * picture_.pitch;
        int left = columns_[static_cast<std::size_t>(first)].index;
        int span = columns_[static_cast<std::size_t>(first + count - 1)].index + 2 - left;
        weighed_.resize(static_cast<std::size_t>(span) * 4);
        if (avx2) {
            weighDownAvx2(top + left, top + picture_.pitch + left, span, down.fraction, weighed_.data());
            n = acrossAvx2(&columns_[static_cast<std::size_t>(first)], count, left, weighed_.data(), out);
        } else {
            weighDown(top + left, top + picture_.pitch + left, span, down.fraction, weighed_.data());
        }
        for (; n + 2 <= count; n += 2) {
            const Tap& a = columns_[static_cast<std::size_t>(first + n)];
            const Tap& b = columns_[static_cast<std::size_t>(first + n + 1)];
            __m128i packed = _mm_packs_epi32(
                weighAcross(&weighed_[static_cast<std::size_t>(a.index - left) * 4], a.fraction),
                weighAcross(&weighed_[static_cast<std::size_t>(b.index - left) * 4], b.fraction));
            _mm_storel_epi64(reinterpret_cast<__m128i*>(out + n), _mm_packus_epi16(packed, packed));
        }
    }
#else
    (void)path;
#endif
    rowPlain(y, first + n, count - n, out + n);
}

// A clear gap shorter than this stays inside a span: a span of its own costs a call and a row's set-up.
constexpr int ShortestClearGap = 16;

const std::vector<LinearStretch::Span>& LinearStretch::unclearSpans(int y, int first, int count) {
    const Tap& down = rows_[static_cast<std::size_t>(y)];
    if (down.index == spansRow_ && first == spansColumns_.first && count == spansColumns_.count) {
        return spans_;
    }
    spansRow_ = down.index;
    spansColumns_ = {first, count};
    spans_.clear();
    if (count <= 0) {
        return spans_;
    }
    const std::uint32_t* top = picture_.pixels + static_cast<std::ptrdiff_t>(down.index) * picture_.pitch;
    const std::uint32_t* bottom = top + picture_.pitch;
    int left = columns_[static_cast<std::size_t>(first)].index;
    int last = columns_[static_cast<std::size_t>(first + count - 1)].index;
    clearColumns_.resize(static_cast<std::size_t>(last - left + 2));
    for (int x = left; x <= last + 1; ++x) {
        clearColumns_[static_cast<std::size_t>(x - left)] = ((top[x] | bottom[x]) >> 24) == 0;
    }
    // Walked by source column, as a picture grown large has far fewer of them than destination columns:
    // the destination columns tapping columns a to b are firstTapping(a) up to firstTapping(b + 1).
    auto pairClear = [&](int x) {
        std::size_t at = static_cast<std::size_t>(x - left);
        return (clearColumns_[at] & clearColumns_[at + 1]) != 0;
    };
    auto firstTapping = [&](int x) {
        return firstTapping_[static_cast<std::size_t>(x - columns_.front().index)];
    };
    int end = first + count;
    for (int x = left; x <= last;) {
        while (x <= last && pairClear(x)) {
            ++x;
        }
        if (x > last) {
            break;
        }
        int start = std::max(first, firstTapping(x));
        while (x <= last && !pairClear(x)) {
            ++x;
        }
        int stop = std::min(end, firstTapping(x));
        if (stop <= start) {
            continue;
        }
        if (!spans_.empty() && start - (spans_.back().first + spans_.back().count) < ShortestClearGap) {
            spans_.back().count = stop - spans_.back().first;
        } else {
            spans_.push_back({start, stop - start});
        }
    }
    return spans_;
}

} // namespace engine
