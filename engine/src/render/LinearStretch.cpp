/*
 * Samples a rectangle of a picture at another size, one destination row at a time. The constructor
 * works out, per destination column and row, which source pixel to start from and how much of its
 * neighbour to mix in. row uses these taps to blend two source rows into one and then blends
 * across that, two pixels at a time, while rowPlain weighs the four neighbours directly and
 * finishes what row leaves over. weighed_ is scratch space that row rewrites, so two threads must
 * not call row on the same object at once.
 */
#include "render/LinearStretch.h"

#include "render/PixelMath.h"

#ifdef WOBBLIX_X86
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
    // Puts each channel of the left pixel beside the same channel of the right one, so that one
    // multiply-and-add yields left * (128 - across) + right * across per channel.
    __m128i paired = _mm_unpacklo_epi16(both, _mm_srli_si128(both, 8));
    // The low half of each 32-bit lane weighs the left pixel, the high half the right one.
    __m128i weights = _mm_set1_epi32(static_cast<int>(static_cast<std::uint32_t>(across) << 16 |
                                                      static_cast<std::uint32_t>(128 - across)));
    return _mm_srli_epi32(_mm_madd_epi16(paired, weights), 14);
}
#endif

} // namespace

void LinearStretch::rowPlain(int y, int first, int count, std::uint32_t* out) const {
    const Tap& down = rows_[static_cast<std::size_t>(y)];
    const std::uint32_t* top = picture_.pixels + static_cast<std::ptrdiff_t>(down.index) * picture_.pitch;
    // The row below exists because taps keeps the index at least one short of the picture's last
    // row.
    const std::uint32_t* bottom = top + picture_.pitch;
    for (int n = 0; n < count; ++n) {
        const Tap& across = columns_[static_cast<std::size_t>(first + n)];
        int x = across.index;
        out[n] = weigh(top[x], top[x + 1], bottom[x], bottom[x + 1], across.fraction, down.fraction);
    }
}

void LinearStretch::row(int y, int first, int count, std::uint32_t* out) {
    int n = 0;
#ifdef WOBBLIX_X86
    // The loop below writes pairs, so a single pixel goes straight to rowPlain.
    if (count >= 2) {
        const Tap& down = rows_[static_cast<std::size_t>(y)];
        const std::uint32_t* top = picture_.pixels + static_cast<std::ptrdiff_t>(down.index) * picture_.pitch;
        int left = columns_[static_cast<std::size_t>(first)].index;
        // Column indices never fall from left to right, so the first and last taps bound what is
        // read. Indices 10 to 13 need pixels 10 to 14, the last one's right neighbour included: 13
        // + 2 - 10 = 5.
        int span = columns_[static_cast<std::size_t>(first + count - 1)].index + 2 - left;
        weighed_.resize(static_cast<std::size_t>(span) * 4);
        weighDown(top + left, top + picture_.pitch + left, span, down.fraction, weighed_.data());
        for (; n + 2 <= count; n += 2) {
            const Tap& a = columns_[static_cast<std::size_t>(first + n)];
            const Tap& b = columns_[static_cast<std::size_t>(first + n + 1)];
            __m128i packed = _mm_packs_epi32(
                weighAcross(&weighed_[static_cast<std::size_t>(a.index - left) * 4], a.fraction),
                weighAcross(&weighed_[static_cast<std::size_t>(b.index - left) * 4], b.fraction));
            // Stores eight bytes, exactly two pixels, so nothing beyond the pair is touched in
            // out.
            _mm_storel_epi64(reinterpret_cast<__m128i*>(out + n), _mm_packus_epi16(packed, packed));
        }
    }
#endif
    // Takes the odd last pixel, or the whole row where there is no vector path.
    rowPlain(y, first + n, count - n, out + n);
}

} // namespace engine
