#pragma once

#include <cairo.h>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

typedef struct _RsvgHandle RsvgHandle;

namespace tools {

// One SVG file, rasterised at the size its width and height attributes give, since that size becomes
// the frame's size in the game and hit boxes are taken from it.
class SvgFrame {
public:
    static std::optional<SvgFrame> load(const std::filesystem::path& file, std::string& error);

    const std::filesystem::path& file() const { return file_; }
    // The name the game asks for: the file's stem with ".png", whatever the sheet's folder.
    const std::string& name() const { return name_; }
    int width() const { return width_; }
    int height() const { return height_; }

    bool render(cairo_t* cr, int x, int y, std::string& error) const;

private:
    struct HandleRelease {
        void operator()(RsvgHandle* handle) const;
    };

    SvgFrame(std::filesystem::path file, RsvgHandle* handle, double width, double height);

    std::filesystem::path file_;
    std::string name_;
    std::shared_ptr<RsvgHandle> handle_;
    double exactWidth_;
    double exactHeight_;
    int width_;
    int height_;
};

} // namespace tools
