#pragma once

#include "render/PngFile.h"

#include <future>
#include <map>
#include <optional>
#include <string>

namespace engine {

class Texture;

// The first scene's pictures, decoded whole on workers from the start of the program while the host opens
// its window, audio and settings, and handed over as pictures decoded where they are first drawn would be:
// their pixels held until the renderer has copied them. No packing on the way: at launch the pixels are
// wanted at once, not kept for later.
class LaunchDecoding {
public:
    void start(const std::string& file, const std::string& path);
    bool isStarted(const std::string& file) const { return decoding_.count(file) != 0; }
    // The picture decoded for file from path (waiting for its worker), or null: none started for it, it was
    // read from elsewhere, or the file turned out unreadable (the ordinary read then says why).
    Texture* take(const std::string& file, const std::string& path);
    void clear() { decoding_.clear(); }

private:
    struct Decoding {
        std::string path;
        std::future<std::optional<RgbaImage>> image;
    };
    std::map<std::string, Decoding> decoding_;
};

} // namespace engine
