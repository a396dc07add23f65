/*
 * Turns one SVG into a game frame. Loading opens the document with librsvg, settles its pixel size
 * and refuses sizes it cannot use, so a frame that exists has a usable handle and size. Rendering
 * then draws it at a given place on a shared cairo surface. Both report failure through a message
 * that begins with the file's path.
 */
#include "SvgFrame.h"

#include <cmath>
#include <librsvg/rsvg.h>

namespace tools {

namespace {

constexpr double maxSide = 16384;

// Rounds up so a fractional edge still gets its pixel, while the small allowance absorbs
// floating-point noise: 32.2 gives 33, but 32.0000001 stays 32.
int wholePixels(double size) {
    return static_cast<int>(std::ceil(size - 1e-6));
}

std::string takeMessage(GError* error) {
    std::string message = error ? error->message : "unknown error";
    if (error) {
        g_error_free(error);
    }
    return message;
}

} // namespace

void SvgFrame::HandleRelease::operator()(RsvgHandle* handle) const {
    g_object_unref(handle);
}

SvgFrame::SvgFrame(std::filesystem::path file, RsvgHandle* handle, double width, double height)
    : file_(std::move(file)), name_(file_.stem().string() + ".png"), handle_(handle, HandleRelease{}),
      exactWidth_(width), exactHeight_(height), width_(wholePixels(width)), height_(wholePixels(height)) {}

std::optional<SvgFrame> SvgFrame::load(const std::filesystem::path& file, std::string& error) {
    GError* gerror = nullptr;
    RsvgHandle* handle = rsvg_handle_new_from_file(file.c_str(), &gerror);
    if (!handle) {
        error = file.string() + ": " + takeMessage(gerror);
        return std::nullopt;
    }
    rsvg_handle_set_dpi(handle, 96.0);
    double width = 0;
    double height = 0;
    if (!rsvg_handle_get_intrinsic_size_in_pixels(handle, &width, &height)) {
        g_object_unref(handle);
        error = file.string() + ": the <svg> element needs an absolute width and height (the frame size)";
        return std::nullopt;
    }
    // Written as a negated "in range" test so that a NaN size is refused too.
    if (!(width >= 1 && height >= 1 && width <= maxSide && height <= maxSide)) {
        g_object_unref(handle);
        error = file.string() + ": frame size " + std::to_string(width) + " x " + std::to_string(height) +
                " is outside 1 .. 16384 px";
        return std::nullopt;
    }
    // From here the frame owns the handle; the failure paths above had to release it by hand.
    return SvgFrame(file, handle, width, height);
}

bool SvgFrame::render(cairo_t* cr, int x, int y, std::string& error) const {
    cairo_save(cr);
    // Clip so that drawing outside the viewBox cannot bleed into a neighbouring frame.
    cairo_rectangle(cr, x, y, width_, height_);
    cairo_clip(cr);
    // The drawing keeps its exact size inside the rounded-up clip, so it is not stretched to whole
    // pixels.
    RsvgRectangle viewport{static_cast<double>(x), static_cast<double>(y), exactWidth_, exactHeight_};
    GError* gerror = nullptr;
    bool drawn = rsvg_handle_render_document(handle_.get(), cr, &viewport, &gerror);
    cairo_restore(cr);
    if (!drawn) {
        error = file_.string() + ": " + takeMessage(gerror);
    }
    return drawn;
}

} // namespace tools
