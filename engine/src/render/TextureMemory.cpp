/*
 * Moves a picture between its forms in memory and keeps PictureMemory's count in step. A
 * background decode yields packed runs and an opacity mask, which finishBackgroundDecoding takes
 * over when something first needs them. pixels() then unpacks the runs, or reads the file if there
 * are none. releasePixels goes the other way: it packs the parts, makes the mask and lets the
 * pixels go. Reading methods are const yet change the mutable members, so a call that only asks
 * may wait for the worker or decode a file.
 */
#include "render/TextureMemory.h"

#include "engine/base/Log.h"
#include "engine/render/PictureMemory.h"
#include "render/FrameTurns.h"
#include "render/PngFile.h"
#include "render/TextureRuns.h"

#include <algorithm>
#include <chrono>

namespace engine {

namespace {

constexpr int BitsPerWord = 64;

int wordsPerRow(int width) {
    // Rounded up, so that each row starts on a new word: 64 pixels take one word, 65 take two.
    return (width + BitsPerWord - 1) / BitsPerWord;
}

} // namespace

TextureMemory::~TextureMemory() {
    if (decoding_.valid()) {
        // The worker must be done before the texture goes. Its runs were counted on the worker but
        // never reached runs_, so ownBytes would miss them; its mask was not counted yet.
        turns_->hurry();
        PictureMemory::remove(decoding_.get().runs.size() * sizeof(std::uint32_t));
    }
    PictureMemory::remove(ownBytes());
}

void TextureMemory::forgetParts(std::size_t parts) {
    uploaded.reset();
    for (const auto& runs : partRuns_) {
        PictureMemory::remove(runs.size() * sizeof(std::uint32_t));
    }
    // One empty slot per new part: packParts and unpackPart index partRuns_ by the part's place in
    // owner_.parts().
    partRuns_.assign(parts, {});
}

std::size_t TextureMemory::ownBytes() const {
    std::size_t bytes =
        pixels_.size() + opacity_.size() * sizeof(std::uint64_t) + runs_.size() * sizeof(std::uint32_t);
    for (const auto& runs : partRuns_) {
        bytes += runs.size() * sizeof(std::uint32_t);
    }
    return bytes;
}

void TextureMemory::holdPixels(std::vector<std::uint8_t> rgba) const {
    // The old size is taken off before the move replaces the vector. An empty vector therefore
    // uncounts and frees the pixels.
    PictureMemory::remove(pixels_.size());
    pixels_ = std::move(rgba);
    PictureMemory::add(pixels_.size());
}

void TextureMemory::decodeInBackground() {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    // No threads to decode on: the picture is read where it is first drawn, as without a head start.
    return;
#endif
    // Nothing to gain when the pixels, their runs or a renderer's copy exist already, or when a
    // worker is on it.
    if (!owner_.isFromFile() || decoded_ || decoding_.valid() || !runs_.empty() || uploaded) {
        return;
    }
    turns_ = FrameTurns::newWorker();
    // Path and sizes are copied and the turns shared, so the worker never touches owner_ or this
    // object's members.
    decoding_ = std::async(std::launch::async, [path = owner_.path(), width = owner_.width(),
                                                height = owner_.height(), turns = turns_] {
        Decoded out = decodeInTurns(path, width, height, *turns);
        PngFile::forgetThreadErrors();
        return out;
    });
}

// Packed a few rows at a time as the bands come, between turns with the frames; counted in PictureMemory
// once whole, as any picture in memory. The packed rows are gathered in pieces and joined once, into a
// block of their exact size: grown as they came, they would leave the worker's heap strewn with the
// blocks they outgrew.
TextureMemory::Decoded TextureMemory::decodeInTurns(const std::string& path, int width, int height,
                                                    FrameTurns::Worker& turns) {
    constexpr int RowsAtOnce = 16;
    turns.pause();
    std::string error;
    Decoded out;
    std::size_t wholeMask = static_cast<std::size_t>(wordsPerRow(width)) * static_cast<std::size_t>(height);
    // Reserved whole, as the check below keeps the mask from growing past it: resizing then never
    // moves the words already written.
    out.opacity.reserve(wholeMask);
    std::vector<std::vector<std::uint32_t>> pieces;
    std::size_t words = 0;
    bool fits = true;
    auto pack = [&](const RgbaRows& band) {
        // Once false, fits stays false, and the bands that follow are skipped.
        fits = fits && band.width == width;
        // A band of 40 rows goes in steps of 16, 16 and 8, with a pause after each to let the
        // frames have their turn.
        for (int y = 0; fits && y < band.height; y += RowsAtOnce) {
            int rows = std::min(RowsAtOnce, band.height - y);
            const std::uint8_t* first = band.pixels + static_cast<std::ptrdiff_t>(band.pitch) * y;
            std::size_t at = out.opacity.size();
            std::size_t adding =
                static_cast<std::size_t>(wordsPerRow(width)) * static_cast<std::size_t>(rows);
            // Checked before anything is written: a file with more rows than the texture was told
            // of would overrun the mask.
            fits = at + adding <= wholeMask;
            if (!fits) {
                break;
            }
            out.opacity.resize(at + adding);
            maskRows(first, band.pitch, width, rows, out.opacity.data() + at);
            pieces.push_back(TextureRuns::pack(first, width, rows, band.pitch));
            words += pieces.back().size();
            turns.pause();
        }
    };
    bool read = PngFile::readBands(path, error, pack, [&turns] { turns.pause(); });
    // A failed read, a wrong width, and too many or too few rows all end in an empty result, which
    // finishBackgroundDecoding takes as failure.
    if (!read || !fits || out.opacity.size() != wholeMask) {
        return {};
    }
    out.runs.reserve(words);
    for (const std::vector<std::uint32_t>& piece : pieces) {
        out.runs.insert(out.runs.end(), piece.begin(), piece.end());
    }
    // Counted here on the worker, so whoever takes the runs must not add them again. The mask is
    // left for the taker to count.
    PictureMemory::add(out.runs.size() * sizeof(std::uint32_t));
    return out;
}

bool TextureMemory::isDecodeFinished() const {
    // True as well when no decode was started. Waiting zero seconds only asks, without blocking.
    return !decoding_.valid() || decoding_.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

// A worker that failed leaves the picture undecoded: the next use reads it again and says why.
void TextureMemory::finishBackgroundDecoding() const {
    // Hurried before get blocks this thread. get also leaves decoding_ invalid, so callers that
    // test valid() come here once per decode.
    turns_->hurry();
    Decoded done = decoding_.get();
    if (done.runs.empty()) {
        return;
    }
    runs_ = std::move(done.runs);
    // A mask from an earlier release is kept and already counted; the new one is then dropped.
    if (opacity_.empty()) {
        opacity_ = std::move(done.opacity);
        PictureMemory::add(opacity_.size() * sizeof(std::uint64_t));
    }
}

void TextureMemory::unpackRuns() const {
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(owner_.width()) *
                                   static_cast<std::size_t>(owner_.height()) * 4);
    TextureRuns::unpack(runs_, owner_.width(), owner_.height(), rgba.data(), owner_.width() * 4,
                        PixelOrder::Rgba);
    // Uncounted while runs_ still has its size, then emptied.
    PictureMemory::remove(runs_.size() * sizeof(std::uint32_t));
    runs_ = {};
    holdPixels(std::move(rgba));
    decoded_ = true;
}

// The cheapest source comes first: pixels at hand, then packed runs, then the file. The reference
// shows other contents once holdPixels runs again, as in releasePixels.
const std::vector<std::uint8_t>& TextureMemory::pixels() const {
    if (decoding_.valid()) {
        finishBackgroundDecoding();
    }
    if (decoded_) {
        return pixels_;
    }
    if (!runs_.empty()) {
        unpackRuns();
        return pixels_;
    }
    // Set before reading, so a file that fails is not read again on every call.
    decoded_ = true;
    std::string error;
    std::optional<RgbaImage> image = PngFile::read(owner_.path(), error);
    if (image && image->width == owner_.width() && image->height == owner_.height()) {
        holdPixels(std::move(image->pixels));
    } else {
        Log::warning("Image " + owner_.path() +
                     " could not be decoded: " + (image ? "its size changed" : error));
        // Transparent pixels of the expected size stand in, so callers may index by the texture's
        // width and height either way.
        holdPixels(std::vector<std::uint8_t>(
            static_cast<std::size_t>(owner_.width()) * static_cast<std::size_t>(owner_.height()) * 4, 0));
    }
    return pixels_;
}

// Before the picture lets its pixels go: the parts are packed, as a screen that draws one later would
// otherwise wait for the whole file to be decoded again.
void TextureMemory::packParts() const {
    for (std::size_t i = 0; i < owner_.parts().size(); ++i) {
        // Packed at an earlier release and still valid, as forgetParts empties the slots when the
        // parts change.
        if (!partRuns_[i].empty()) {
            continue;
        }
        PixelRect area = owner_.parts()[i].area;
        const std::uint8_t* rgba = pixels().data();
        partRuns_[i] =
            TextureRuns::pack(rgba + (static_cast<std::size_t>(area.y) * owner_.width() + area.x) * 4, area.w,
                              area.h, owner_.width() * 4);
        PictureMemory::add(partRuns_[i].size() * sizeof(std::uint32_t));
    }
}

void TextureMemory::releasePixels() {
    // Other pictures have no file to decode again, so their pixels must stay.
    if (!owner_.isFromFile()) {
        return;
    }
    if (decoding_.valid()) {
        finishBackgroundDecoding();
    }
    // Parts are packed only from pixels or runs at hand; otherwise releasing would itself decode
    // the file.
    if (decoded_ || !runs_.empty()) {
        packParts();
    }
    PictureMemory::remove(runs_.size() * sizeof(std::uint32_t));
    runs_ = {};
    // Tested after packParts, which may have unpacked the runs and so set decoded_. If it is still
    // false, there are no whole pixels to let go.
    if (!decoded_) {
        return;
    }
    // The mask needs the pixels, so it comes before they are dropped. One that exists already is
    // kept.
    makeOpacityMask();
    holdPixels({});
    pixels_.shrink_to_fit();
    decoded_ = false;
}

bool TextureMemory::unpackPart(PixelRect area, std::uint8_t* target, int pitch, PixelOrder order) const {
    for (std::size_t i = 0; i < owner_.parts().size(); ++i) {
        const Texture::Part& part = owner_.parts()[i];
        // Only an area equal to a part's is served. A smaller one inside it gets false, and
        // writePixels falls back on the whole pixels.
        if (part.area == area && !partRuns_[i].empty()) {
            return TextureRuns::unpack(partRuns_[i], area.w, area.h, target, pitch, order);
        }
    }
    return false;
}

void TextureMemory::writePixels(std::uint8_t* target, int pitch, PixelOrder order, PixelRect area) const {
    // Cut to the picture first. The target's first row and column are then those of the cut area.
    area = area.overlap({0, 0, owner_.width(), owner_.height()});
    if (decoding_.valid()) {
        finishBackgroundDecoding();
    }
    bool whole = area == PixelRect{0, 0, owner_.width(), owner_.height()};
    // The whole picture goes from the runs straight to the target, without a full copy of pixels
    // in between; the runs stay.
    if (!decoded_ && !runs_.empty() && whole &&
        TextureRuns::unpack(runs_, owner_.width(), owner_.height(), target, pitch, order)) {
        return;
    }
    // Packed parts serve when neither pixels nor runs are left. Otherwise pixels() below may read
    // the file again.
    if (!decoded_ && runs_.empty() && unpackPart(area, target, pitch, order)) {
        return;
    }
    const auto* rgba = reinterpret_cast<const std::uint32_t*>(pixels().data());
    // Row by row, as the target's pitch need not match the picture's width.
    for (int y = 0; y < area.h; ++y) {
        TextureRuns::convert(
            rgba + static_cast<std::size_t>(owner_.width()) * static_cast<std::size_t>(area.y + y) + area.x,
            reinterpret_cast<std::uint32_t*>(target + static_cast<std::ptrdiff_t>(pitch) * y),
            static_cast<std::size_t>(area.w), order);
    }
}

void TextureMemory::maskRows(const std::uint8_t* rgba, int pitch, int width, int rows, std::uint64_t* mask) {
    int words = wordsPerRow(width);
    for (int row = 0; row < rows; ++row) {
        const std::uint8_t* pixel = rgba + static_cast<std::ptrdiff_t>(pitch) * row;
        std::uint64_t* bits = mask + static_cast<std::size_t>(row) * words;
        for (int word = 0; word * BitsPerWord < width; ++word) {
            // The last word may be partly used: at width 70 the second word takes 6 pixels in its
            // lowest bits, and the rest stay 0.
            int count = std::min(BitsPerWord, width - word * BitsPerWord);
            std::uint64_t set = 0;
            for (int bit = 0; bit < count; ++bit, pixel += 4) {
                // The leftmost pixel is the lowest bit. Alpha 254 already counts as not opaque.
                set |= std::uint64_t{pixel[3] == 255} << bit;
            }
            bits[word] = set;
        }
    }
}

void TextureMemory::makeOpacityMask() const {
    if (!opacity_.empty() || pixels_.empty()) {
        return;
    }
    opacity_.assign(
        static_cast<std::size_t>(wordsPerRow(owner_.width())) * static_cast<std::size_t>(owner_.height()), 0);
    maskRows(pixels_.data(), owner_.width() * 4, owner_.width(), owner_.height(), opacity_.data());
    PictureMemory::add(opacity_.size() * sizeof(std::uint64_t));
}

// Does not check its range: isRegionOpaque has made sure that the row and columns lie in the
// picture and that a mask or pixels exist.
bool TextureMemory::rowOpaque(int row, int x, int width) const {
    if (opacity_.empty()) {
        const std::uint8_t* p = pixels_.data() + (static_cast<std::size_t>(row) * owner_.width() + x) * 4 + 3;
        for (int i = 0; i < width; ++i, p += 4) {
            if (*p != 255) {
                return false;
            }
        }
        return true;
    }
    const std::uint64_t* bits = opacity_.data() + static_cast<std::size_t>(row) * wordsPerRow(owner_.width());
    // Whole words at a time: x 60 and width 10 test the top 4 bits of the first word, then the
    // lowest 6 of the second.
    for (int at = x; at < x + width;) {
        int bit = at % BitsPerWord;
        int span = std::min(BitsPerWord - bit, x + width - at);
        // Shifting a 64-bit value by 64 is undefined, so a full word gets its mask separately.
        std::uint64_t wanted = (span == BitsPerWord ? ~std::uint64_t{0} : ((std::uint64_t{1} << span) - 1))
                               << bit;
        if ((bits[at / BitsPerWord] & wanted) != wanted) {
            return false;
        }
        at += span;
    }
    return true;
}

bool TextureMemory::isRegionOpaque(int x, int y, int width, int height) const {
    if (decoding_.valid()) {
        finishBackgroundDecoding();
    }
    std::array<int, 4> key{x, y, width, height};
    if (auto known = opaqueRegions_.find(key); known != opaqueRegions_.end()) {
        return known->second;
    }
    // The order matters: an empty or outlying region is refused before anything is decoded, and
    // with a mask at hand pixels() is not called, so a released picture stays released.
    bool opaque = x >= 0 && y >= 0 && width > 0 && height > 0 && x + width <= owner_.width() &&
                  y + height <= owner_.height() && (!opacity_.empty() || !pixels().empty());
    for (int row = y; opaque && row < y + height; ++row) {
        opaque = rowOpaque(row, x, width);
    }
    opaqueRegions_.emplace(key, opaque);
    return opaque;
}

bool TextureMemory::isRegionKnownOpaque(int x, int y, int width, int height) const {
    // A false given for want of data is not remembered in opaqueRegions_, so the same question can
    // get true later.
    bool atHand = !decoding_.valid() && (!opacity_.empty() || !pixels_.empty());
    return atHand && isRegionOpaque(x, y, width, height);
}

} // namespace engine
