#pragma once

#include "engine/render/PixelRect.h"
#include "engine/render/Texture.h"
#include "render/FrameTurns.h"
#include "render/TextureUpload.h"

#include <array>
#include <cstdint>
#include <future>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// What one texture holds in memory, each byte counted in PictureMemory: its pixels decoded whole; or, decoded
// ahead on a worker taking turns with the frames, packed in runs of equal pixels (see TextureRuns); or, once
// a renderer copied them, only which of them are opaque and, per part, the part's pixels packed; and the
// renderers' copies. For the render code only: the rest of the engine sees a Texture's pixels and sizes.
class TextureMemory {
public:
    explicit TextureMemory(const Texture& owner) : owner_(owner) {}
    ~TextureMemory();
    TextureMemory(const TextureMemory&) = delete;
    TextureMemory& operator=(const TextureMemory&) = delete;

    // The renderers' copies of these pixels; a renderer sets it, the texture destroys it last.
    std::unique_ptr<TextureUpload> uploaded;

    // Read from a file: decoded on first use.
    void awaitDecoding() { decoded_ = false; }
    void holdPixels(std::vector<std::uint8_t> rgba) const;
    const std::vector<std::uint8_t>& pixels() const;
    // Frees the pixels of a picture read from a file, keeping its opacity and its parts packed; others
    // keep theirs.
    void releasePixels();
    void decodeInBackground();
    bool isDecodeFinished() const;
    void writePixels(std::uint8_t* target, int pitch, PixelOrder order, PixelRect area) const;
    bool isRegionOpaque(int x, int y, int width, int height) const;
    // The same, but false when telling would mean decoding or waiting for a decode.
    bool isRegionKnownOpaque(int x, int y, int width, int height) const;
    // The parts changed: their packed pixels go.
    void forgetParts(std::size_t parts);

private:
    struct Decoded {
        std::vector<std::uint32_t> runs;
        std::vector<std::uint64_t> opacity;
    };
    static Decoded decodeInTurns(const std::string& path, int width, int height, FrameTurns::Worker& turns);
    // One bit per pixel of `rows` rows, written at `mask`.
    static void maskRows(const std::uint8_t* rgba, int pitch, int width, int rows, std::uint64_t* mask);
    void finishBackgroundDecoding() const;
    void unpackRuns() const;
    void makeOpacityMask() const;
    bool rowOpaque(int row, int x, int width) const;
    void packParts() const;
    bool unpackPart(PixelRect area, std::uint8_t* target, int pitch, PixelOrder order) const;
    std::size_t ownBytes() const;

    const Texture& owner_;
    mutable std::vector<std::uint8_t> pixels_;
    mutable bool decoded_ = true;
    // One bit per pixel, rows of whole 64-bit words: set where alpha is 255. Made when pixels are released.
    mutable std::vector<std::uint64_t> opacity_;
    mutable std::future<Decoded> decoding_;
    // The worker's turns with the frames; hurried once something waits for it.
    std::shared_ptr<FrameTurns::Worker> turns_;
    // The pixels decoded ahead, packed; empty once unpacked or uploaded.
    mutable std::vector<std::uint32_t> runs_;
    // Per part, its pixels packed once the picture lets its own go.
    mutable std::vector<std::vector<std::uint32_t>> partRuns_;
    mutable std::map<std::array<int, 4>, bool> opaqueRegions_;
};

} // namespace engine
