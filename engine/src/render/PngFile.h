#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace engine {

struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels; // straight RGBA rows, top row first
};

// Decoded rows lent for a moment: straight RGBA, rows `pitch` bytes apart, `height` of them from the
// picture's row `top` on, of a picture `pictureHeight` rows high.
struct RgbaRows {
    int width = 0;
    int height = 0;
    int pitch = 0;
    const std::uint8_t* pixels = nullptr;
    int top = 0;
    int pictureHeight = 0;
};

// PNG files in and out through SDL_image, always as straight RGBA. A file that holds WebP whatever its name,
// as the resource pipeline builds them, is read through WebpFile instead.
class PngFile {
public:
    // Any image SDL_image reads; nullopt with the reason in `error`.
    static std::optional<RgbaImage> read(const std::string& path, std::string& error);
    // As read, but lends the decoded rows to `use` instead of copying them out, in strips from the top down
    // (a PNG in one): a picture turned into another form at once is never held whole beside the decoder's
    // own. False (the reason in `error`) when it cannot be read, which may be after some strips were lent.
    // SDL keeps an error message per thread, and frees it only for threads it started itself: a worker
    // that decoded a broken file calls this before it ends.
    static void forgetThreadErrors();
    static bool readRows(const std::string& path, std::string& error,
                         const std::function<void(const RgbaRows&)>& use);
    // As readRows in bands of rows, `between` called between pieces of the work, for a worker that takes
    // turns with the frames (see WebpFile::readBands); a PNG is one band. False when it cannot be read, even
    // after bands were lent.
    static bool readBands(const std::string& path, std::string& error,
                          const std::function<void(const RgbaRows&)>& use,
                          const std::function<void()>& between);
    // The size a PNG or WebP file's header declares, without decoding it, however absurd; nullopt when it is
    // neither.
    static std::optional<std::pair<std::uint32_t, std::uint32_t>> readSize(const std::string& path);
    // Encodes the pixels and replaces the file at path in one step (temp file, then rename).
    static bool writeAtomically(const std::string& path, int width, int height, const std::uint8_t* rgba);
};

} // namespace engine
