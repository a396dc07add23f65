#include "audio/SoundCutCheck.h"

#include <cstdint>

namespace engine {

namespace {

std::uint32_t littleEndian32(const std::string& bytes, std::size_t at) {
    auto byte = [&](std::size_t k) {
        return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + k]));
    };
    return byte(0) | byte(1) << 8 | byte(2) << 16 | byte(3) << 24;
}

std::string shortBy(std::size_t wanted, std::size_t present) {
    return "cut short: " + std::to_string(present) + " of " + std::to_string(wanted) + " bytes";
}

// Bytes of the MPEG layer III frame whose header starts at `at`, or 0 when no such header is there.
std::size_t mp3FrameLength(const std::string& bytes, std::size_t at) {
    if (at + 4 > bytes.size()) {
        return 0;
    }
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(bytes[at + k]); };
    if (byte(0) != 0xFF || (byte(1) & 0xE0) != 0xE0) {
        return 0;
    }
    int version = (byte(1) >> 3) & 3; // 3: MPEG 1, 2: MPEG 2, 0: MPEG 2.5
    int layer = (byte(1) >> 1) & 3;   // 1: layer III
    int bitrateIndex = byte(2) >> 4;
    int rateIndex = (byte(2) >> 2) & 3;
    if (version == 1 || layer != 1 || bitrateIndex == 0 || bitrateIndex == 15 || rateIndex == 3) {
        return 0;
    }
    static const int mpeg1Kbps[] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320};
    static const int mpeg2Kbps[] = {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160};
    static const int mpeg1Rates[] = {44100, 48000, 32000};
    bool mpeg1 = version == 3;
    int rate = mpeg1Rates[rateIndex] >> (mpeg1 ? 0 : version == 2 ? 1 : 2);
    long bitrate = 1000L * (mpeg1 ? mpeg1Kbps[bitrateIndex] : mpeg2Kbps[bitrateIndex]);
    int padding = (byte(2) >> 1) & 1;
    return static_cast<std::size_t>((mpeg1 ? 144 : 72) * bitrate / rate + padding);
}

std::uint32_t bigEndian32(const std::string& bytes, std::size_t at) {
    auto byte = [&](std::size_t k) {
        return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + k]));
    };
    return byte(0) << 24 | byte(1) << 16 | byte(2) << 8 | byte(3);
}

// The stream's length in bytes as the encoder's "Xing"/"Info" frame states it (a cut on a frame boundary
// leaves nothing else to tell), or 0 when the first frame carries none.
std::size_t statedStreamBytes(const std::string& bytes, std::size_t frame) {
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(bytes[frame + k]); };
    bool mpeg1 = ((byte(1) >> 3) & 3) == 3;
    bool mono = (byte(3) >> 6) == 3;
    std::size_t tag = frame + 4 + (mpeg1 ? (mono ? 17 : 32) : (mono ? 9 : 17));
    if (tag + 16 > bytes.size() ||
        (bytes.compare(tag, 4, "Xing") != 0 && bytes.compare(tag, 4, "Info") != 0)) {
        return 0;
    }
    std::uint32_t flags = bigEndian32(bytes, tag + 4);
    if ((flags & 2) == 0) {
        return 0;
    }
    return bigEndian32(bytes, tag + ((flags & 1) != 0 ? 12 : 8));
}

std::size_t id3Length(const std::string& bytes) {
    if (bytes.size() < 10 || bytes.compare(0, 3, "ID3") != 0) {
        return 0;
    }
    auto sync = [&](std::size_t k) {
        return static_cast<std::size_t>(static_cast<unsigned char>(bytes[6 + k]) & 0x7F);
    };
    bool footer = (static_cast<unsigned char>(bytes[5]) & 0x10) != 0;
    return 10 + (sync(0) << 21 | sync(1) << 14 | sync(2) << 7 | sync(3)) + (footer ? 10 : 0);
}

} // namespace

std::string SoundCutCheck::findCut(const std::string& bytes) {
    if (bytes.size() >= 12 && bytes.compare(0, 4, "RIFF") == 0 && bytes.compare(8, 4, "WAVE") == 0) {
        return findWavCut(bytes);
    }
    if (bytes.compare(0, 4, "OggS") == 0) {
        return findOggCut(bytes);
    }
    return findMp3Cut(bytes);
}

// Walks the pages: the last one must end within the file and close the stream (a cut on a page boundary
// leaves only the missing end-of-stream mark to tell). Whatever is not a page ends the walk.
std::string SoundCutCheck::findOggCut(const std::string& bytes) {
    constexpr std::size_t kHeader = 27;
    constexpr unsigned char kLastPage = 0x04;
    std::size_t at = 0;
    bool closed = false;
    while (at + kHeader <= bytes.size() && bytes.compare(at, 4, "OggS") == 0) {
        std::size_t segments = static_cast<unsigned char>(bytes[at + 26]);
        if (at + kHeader + segments > bytes.size()) {
            return shortBy(at + kHeader + segments, bytes.size());
        }
        std::size_t length = kHeader + segments;
        for (std::size_t k = 0; k < segments; ++k) {
            length += static_cast<unsigned char>(bytes[at + kHeader + k]);
        }
        if (at + length > bytes.size()) {
            return shortBy(at + length, bytes.size());
        }
        closed = (static_cast<unsigned char>(bytes[at + 5]) & kLastPage) != 0;
        at += length;
    }
    return closed
               ? ""
               : "cut short: the stream stops after " + std::to_string(at) + " bytes without its last page";
}

// Walks the chunks to the sample data, whose declared size must be there in full.
std::string SoundCutCheck::findWavCut(const std::string& bytes) {
    std::size_t at = 12;
    while (at + 8 <= bytes.size()) {
        std::size_t size = littleEndian32(bytes, at + 4);
        std::size_t end = at + 8 + size;
        if (bytes.compare(at, 4, "data") == 0 || end > bytes.size()) {
            return end > bytes.size() ? shortBy(end, bytes.size()) : std::string();
        }
        at = end + (size & 1);
    }
    return at < bytes.size() ? shortBy(at + 8, bytes.size()) : std::string();
}

// Walks the frames after any ID3 tag: the last one must end within the file, and the stream must be as
// long as the encoder said. Whatever is not a frame (a closing tag, junk) ends the walk.
std::string SoundCutCheck::findMp3Cut(const std::string& bytes) {
    std::size_t start = id3Length(bytes);
    if (mp3FrameLength(bytes, start) == 0) {
        return "";
    }
    std::size_t stated = statedStreamBytes(bytes, start);
    if (stated > bytes.size() - start) {
        return shortBy(start + stated, bytes.size());
    }
    std::size_t at = start;
    while (std::size_t length = mp3FrameLength(bytes, at)) {
        if (at + length > bytes.size()) {
            return shortBy(at + length, bytes.size());
        }
        at += length;
    }
    return "";
}

} // namespace engine
