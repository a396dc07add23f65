#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/render/PixelRect.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {

// How a renderer's copy lays out a pixel: the bytes red, green, blue, alpha, as decoded; or one 32-bit
// word 0xAARRGGBB in the machine's byte order, as SDL's software surfaces keep it.
enum class PixelOrder { Rgba, ArgbWords };

class TextureMemory;

// A picture: the pixels of one image, kept in memory so that sizes are known without a renderer; a renderer
// makes its copy of them on first use. A picture read from a file lets its pixels go once copied (the
// renderer's copy is the one drawn) and keeps only which of them are opaque; it reads them again if asked.
class Texture : public Ref {
public:
    // A PNG file; null (and one log line naming it) when missing or unreadable.
    static Texture* createFromFile(const std::string& path);
    // As createFromFile, but says why it failed in `error` instead of logging.
    static Texture* readFile(const std::string& path, std::string& error);
    // A file's pixels decoded elsewhere (on a worker at launch): the picture is as readFile's once its first
    // use has decoded it, and lets its pixels go once copied.
    static Texture* createFromFilePixels(const std::string& path, int width, int height,
                                         std::vector<std::uint8_t> rgba);
    // Whether a header's size is one a picture may have.
    static bool isPlausibleSize(std::pair<std::uint32_t, std::uint32_t> size);
    // Straight (not premultiplied) RGBA rows, top row first.
    static Texture* createFromPixels(int width, int height, std::vector<std::uint8_t> rgba);
    ~Texture() override;

    int width() const { return width_; }
    int height() const { return height_; }
    Size size() const { return Size(static_cast<float>(width_), static_cast<float>(height_)); }
    // A PNG is decoded on first use: sizes are known from its header, so loading a sheet costs nothing
    // until something draws from it. A file that turns out broken then gives transparent pixels.
    const std::vector<std::uint8_t>& pixels() const;
    const std::string& path() const { return path_; }
    // Whether the pixel rectangle has no transparent pixel (outside the texture: no). Remembered per
    // rectangle, so a renderer may ask every frame.
    bool isRegionOpaque(int x, int y, int width, int height) const;
    // The same, but false when telling would mean decoding the picture or waiting for its decoding.
    bool isRegionKnownOpaque(int x, int y, int width, int height) const;
    bool isFromFile() const { return fromFile_; }
    // A picture every screen may show (the common interface sheet) keeps its renderer copies across scene
    // changes, whether the new scene shows it yet or not.
    void setShownEverywhere(bool everywhere) { shownEverywhere_ = everywhere; }
    bool isShownEverywhere() const { return shownEverywhere_; }
    // An area of the picture a renderer copies on its own, once something draws from it. A kept one stays
    // as long as the picture; one apart (a large frame only some screens draw) goes with the screen that
    // draws it. Once the picture lets its pixels go, each part's pixels stay packed for the copies to come.
    struct Part {
        PixelRect area;
        bool apart = false;
        bool operator==(const Part&) const = default;
    };
    // No parts: the picture is copied whole. New parts take the renderers' copies of the old ones away.
    void setParts(std::vector<Part> parts);
    const std::vector<Part>& parts() const { return parts_; }
    // The part whose area holds the texels. Past the last part is the whole picture: the only copy of a
    // picture without parts, the last resort of one whose parts do not hold the texels.
    int partHolding(PixelRect texels) const;
    PixelRect partArea(int part) const;
    // Whether the screens that draw it hold the part's copy (a picture's parts apart, and its whole copy as
    // a last resort) rather than the picture's owner.
    bool isPartApart(int part) const;
    // Different for every texture ever made in this process.
    std::uint64_t serial() const { return serial_; }
    // Writes the rows at target, rows `pitch` bytes apart, in the order a renderer keeps them (decoding
    // them first if need be).
    void writePixels(std::uint8_t* target, int pitch, PixelOrder order) const;
    // The same for the pixels of one area within the picture.
    void writePixels(std::uint8_t* target, int pitch, PixelOrder order, PixelRect area) const;
    // A picture read from a file and neither decoded nor copied by a renderer yet is decoded on a worker
    // thread from now on, so that its first use finds it ready; whatever needs its pixels waits for the
    // worker. Until then it is held packed, a small part of its size.
    void decodeInBackground();
    // False while a worker decoding it has not finished: using its pixels now would wait.
    bool isDecodeFinished() const;

    // What it holds in memory, for the render code (render/TextureMemory.h).
    TextureMemory& memory() const { return *memory_; }

private:
    Texture();
    static std::uint64_t nextSerial();
    std::uint64_t serial_ = nextSerial();
    int width_ = 0;
    int height_ = 0;
    bool fromFile_ = false;
    bool shownEverywhere_ = false;
    std::vector<Part> parts_;
    std::string path_;
    std::unique_ptr<TextureMemory> memory_;
};

} // namespace engine
