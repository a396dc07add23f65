#include "render/WebpFile.h"

#include "engine/base/Log.h"
#include "engine/render/SheetPlist.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>
#if WOBBLIX_HAS_WEBP
#include <webp/decode.h>
#endif
#if __has_include(<sys/mman.h>) && defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#define WOBBLIX_HAS_MMAN 1
#endif

namespace engine {

bool WebpFile::holds(const std::uint8_t* header, std::size_t size) {
    return size >= 12 && std::memcmp(header, "RIFF", 4) == 0 && std::memcmp(header + 8, "WEBP", 4) == 0;
}

#if WOBBLIX_HAS_WEBP

namespace {

constexpr const char* Damaged = "its WebP data is damaged or cut short";

// The file read whole, its canvas within the limit a picture may have.
struct Encoded {
    std::vector<std::uint8_t> bytes;
    int width = 0;
    int height = 0;
};

std::optional<Encoded> readEncoded(const std::string& path, std::string& error) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        error = "cannot open " + path;
        return std::nullopt;
    }
    Encoded encoded;
    encoded.bytes.resize(WebpFile::HeaderBytes);
    encoded.bytes.resize(std::fread(encoded.bytes.data(), 1, encoded.bytes.size(), file));
    auto size = WebpFile::sizeIn(encoded.bytes.data(), encoded.bytes.size());
    if (!size || size->first > kMaxSheetPixels || size->second > kMaxSheetPixels) {
        std::fclose(file);
        error = size
                    ? Log::format("its header declares %ux%u pixels, beyond the %d a side a picture may have",
                                  size->first, size->second, kMaxSheetPixels)
                    : "not a WebP picture";
        return std::nullopt;
    }
    // What is read is what lies on the disk, never the length a damaged RIFF header claims.
    std::fseek(file, 0, SEEK_END);
    long length = std::ftell(file);
    std::fseek(file, 0, SEEK_SET);
    encoded.bytes.resize(length > 0 ? static_cast<std::size_t>(length) : 0);
    encoded.bytes.resize(std::fread(encoded.bytes.data(), 1, encoded.bytes.size(), file));
    std::fclose(file);
    // libwebp refuses a file shorter than its RIFF header says when it is given the file whole, but decodes
    // it when fed in steps: both ways of reading it refuse it alike.
    const std::vector<std::uint8_t>& bytes = encoded.bytes;
    if (bytes.size() < 12 || (bytes[4] | (bytes[5] << 8) | (bytes[6] << 16) |
                              (static_cast<std::uint32_t>(bytes[7]) << 24)) > bytes.size() - 8) {
        error = Damaged;
        return std::nullopt;
    }
    encoded.width = static_cast<int>(size->first);
    encoded.height = static_cast<int>(size->second);
    return encoded;
}

// Where the decoder writes the picture's rows: mapped on its own, and each page of rows already lent moved on
// to rows not yet written, so that only about a strip is resident beside the decoder's own copy of the
// picture, and the decoder writes into pages in memory already rather than faulting a whole picture's worth
// in.
class LentRows {
public:
    explicit LentRows(std::size_t bytes) : bytes_(bytes) {
#if WOBBLIX_HAS_MMAN
        mapped_ = (bytes + page() - 1) / page() * page();
        void* mapped = mmap(nullptr, mapped_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (mapped != MAP_FAILED) {
            base_ = static_cast<std::uint8_t*>(mapped);
            return;
        }
#endif
        fallback_.resize(bytes);
        base_ = fallback_.data();
    }
    ~LentRows() {
#if WOBBLIX_HAS_MMAN
        if (fallback_.empty()) {
            munmap(base_, mapped_);
        }
#endif
    }
    LentRows(const LentRows&) = delete;
    LentRows& operator=(const LentRows&) = delete;

    std::uint8_t* data() {
        return base_;
    }
    std::size_t size() const {
        return bytes_;
    }
    // The decoder wrote the bytes below `end`, and they were lent.
    void giveBackBelow(std::size_t end) {
#if WOBBLIX_HAS_MMAN
        std::size_t upTo = end / page() * page();
        if (!fallback_.empty() || upTo <= givenBack_) {
            return;
        }
        std::size_t pages = upTo - givenBack_;
        std::size_t to = std::max(movedEnd_, (end + page() - 1) / page() * page());
        std::size_t moving = to < mapped_ ? std::min(pages, mapped_ - to) : 0;
        if (moving > 0 && mremap(base_ + givenBack_, moving, moving, MovingFlags, base_ + to) != MAP_FAILED) {
            movedEnd_ = to + moving;
            givenBack_ += moving;
            pages -= moving;
        }
        // Near the end there is nowhere left to move them.
        if (pages > 0) {
            madvise(base_ + givenBack_, pages, MADV_DONTNEED);
            givenBack_ += pages;
        }
#else
        (void)end;
#endif
    }

private:
#if WOBBLIX_HAS_MMAN
    // The pages leave their rows mapped, empty: a plain move would unmap them, and another thread's mapping
    // could land in the gap before the whole is unmapped. Kernels without it refuse the move, and the pages
    // are dropped instead.
#ifdef MREMAP_DONTUNMAP
    static constexpr int MovingFlags = MREMAP_MAYMOVE | MREMAP_FIXED | MREMAP_DONTUNMAP;
#else
    static constexpr int MovingFlags = -1;
#endif
    static std::size_t page() {
        static const auto size = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
        return size;
    }
#endif

    std::size_t bytes_;
    std::size_t mapped_ = 0;
    std::uint8_t* base_ = nullptr;
    // Pages below this were lent and moved on or dropped; pages from the end of the rows written up to
    // movedEnd_ are the moved ones, waiting for rows.
    std::size_t givenBack_ = 0;
    std::size_t movedEnd_ = 0;
    std::vector<std::uint8_t> fallback_;
};

// The decoder is fed the file in this many steps, and lends the rows each step completes.
constexpr std::size_t StepsPerFile = 32;
constexpr std::size_t SmallestStep = 4096;

// Lossless WebP keeps the whole picture decoded inside libwebp until its last row: the rows it hands on
// are lent as they come and let go, instead of being gathered into a second whole picture. The decoder is
// shown more and more of the file in memory rather than given copies of its pieces, which it would gather in
// a buffer of its own grown a few kilobytes at a time.
bool decodeInSteps(const Encoded& encoded, std::size_t step, const std::function<void(const RgbaRows&)>& use,
                   const std::function<void()>* between, std::string& error) {
    const int pitch = encoded.width * 4;
    LentRows rows(static_cast<std::size_t>(pitch) * static_cast<std::size_t>(encoded.height));
    WebPIDecoder* decoder = WebPINewRGB(MODE_RGBA, rows.data(), rows.size(), pitch);
    if (!decoder) {
        error = Damaged;
        return false;
    }
    const std::vector<std::uint8_t>& bytes = encoded.bytes;
    VP8StatusCode status = VP8_STATUS_SUSPENDED;
    int lent = 0;
    for (std::size_t fed = 0; status == VP8_STATUS_SUSPENDED && fed < bytes.size();) {
        fed = std::min(bytes.size(), fed + step);
        status = WebPIUpdate(decoder, bytes.data(), fed);
        int done = 0;
        if (status != VP8_STATUS_OK && status != VP8_STATUS_SUSPENDED) {
            break;
        }
        WebPIDecGetRGB(decoder, &done, nullptr, nullptr, nullptr);
        if (done > lent) {
            const std::size_t start = static_cast<std::size_t>(lent) * static_cast<std::size_t>(pitch);
            use(RgbaRows{encoded.width, done - lent, pitch, rows.data() + start, lent, encoded.height});
            lent = done;
            rows.giveBackBelow(static_cast<std::size_t>(lent) * static_cast<std::size_t>(pitch));
        }
        if (between) {
            (*between)();
        }
    }
    WebPIDelete(decoder);
    if (status != VP8_STATUS_OK || lent != encoded.height) {
        error = Damaged;
        return false;
    }
    return true;
}

} // namespace

std::optional<std::pair<std::uint32_t, std::uint32_t>> WebpFile::sizeIn(const std::uint8_t* header,
                                                                        std::size_t size) {
    int width = 0;
    int height = 0;
    if (!holds(header, size) || !WebPGetInfo(header, size, &width, &height)) {
        return std::nullopt;
    }
    return std::make_pair(static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height));
}

std::optional<RgbaImage> WebpFile::read(const std::string& path, std::string& error) {
    std::optional<Encoded> encoded = readEncoded(path, error);
    if (!encoded) {
        return std::nullopt;
    }
    RgbaImage image{encoded->width, encoded->height, {}};
    const int pitch = image.width * 4;
    image.pixels.resize(static_cast<std::size_t>(pitch) * static_cast<std::size_t>(image.height));
    if (!WebPDecodeRGBAInto(encoded->bytes.data(), encoded->bytes.size(), image.pixels.data(),
                            image.pixels.size(), pitch)) {
        error = Damaged;
        return std::nullopt;
    }
    return image;
}

bool WebpFile::readRows(const std::string& path, std::string& error,
                        const std::function<void(const RgbaRows&)>& use) {
    std::optional<Encoded> encoded = readEncoded(path, error);
    return encoded && decodeInSteps(*encoded, std::max(SmallestStep, encoded->bytes.size() / StepsPerFile),
                                    use, nullptr, error);
}

// A kilobyte of this art's lossless data decodes to some twenty rows of a sheet, a fraction of a
// millisecond, the most a worker sharing the frames' core may take at a time; smaller pieces cost more in
// the decoder's restarts than they save.
bool WebpFile::readBands(const std::string& path, std::string& error,
                         const std::function<void(const RgbaRows&)>& use,
                         const std::function<void()>& between) {
    constexpr std::size_t PieceBytes = 1024;
    std::optional<Encoded> encoded = readEncoded(path, error);
    return encoded && decodeInSteps(*encoded, PieceBytes, use, &between, error);
}

#else

// The web build reads PNG only: its staging turns every WebP back into PNG.
std::optional<std::pair<std::uint32_t, std::uint32_t>> WebpFile::sizeIn(const std::uint8_t*, std::size_t) {
    return std::nullopt;
}

std::optional<RgbaImage> WebpFile::read(const std::string&, std::string& error) {
    error = "this build reads no WebP pictures";
    return std::nullopt;
}

bool WebpFile::readRows(const std::string&, std::string& error, const std::function<void(const RgbaRows&)>&) {
    error = "this build reads no WebP pictures";
    return false;
}

bool WebpFile::readBands(const std::string&, std::string& error, const std::function<void(const RgbaRows&)>&,
                         const std::function<void()>&) {
    error = "this build reads no WebP pictures";
    return false;
}

#endif

} // namespace engine
