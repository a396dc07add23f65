/*
 * Loads the SVG sources, sorts them by name and draws them into one Cairo image, which is written
 * out as a sheet with its frame list, or as a single picture. run loads first, since both build
 * paths read frames_, and then picks the path from the options. A step that fails leaves its
 * reason in error and the steps after it are skipped. A builder serves one run: loading appends to
 * frames_, so a second run would meet its own frames again and refuse them as shared names.
 */
#include "SheetBuilder.h"

#include "AtomicFile.h"
#include "PngWriter.h"
#include "SheetLayout.h"
#include "SheetPreview.h"
#include "WebpWriter.h"

#include <algorithm>
#include <memory>

namespace tools {

namespace {

struct SurfaceRelease {
    void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceRelease>;

// Cairo hands back a surface object even on failure, so the status tells success from failure, not
// the pointer. A new ARGB32 image starts zeroed, which is fully transparent, so nothing has to be
// cleared.
Surface transparentImage(int width, int height, std::string& error) {
    Surface surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) {
        error = "cannot make a " + std::to_string(width) + " x " + std::to_string(height) + " image";
        return nullptr;
    }
    return surface;
}

bool ensureParent(const std::filesystem::path& file, std::string& error) {
    std::error_code code;
    // A bare file name has no folder to make; code then stays clear and the result is true. A
    // folder that already exists is no error either.
    if (file.has_parent_path()) {
        std::filesystem::create_directories(file.parent_path(), code);
    }
    if (code) {
        error = "cannot create " + file.parent_path().string() + ": " + code.message();
    }
    return !code;
}

} // namespace

bool SheetBuilder::writePicture(cairo_surface_t* image, const std::filesystem::path& target,
                                std::string& error) const {
    return options_.webp ? WebpWriter::write(image, target, error) : PngWriter::write(image, target, error);
}

SheetBuilder::SheetBuilder(SheetPackOptions options) : options_(std::move(options)) {}

bool SheetBuilder::run(std::string& error) {
    if (!loadFrames(error)) {
        return false;
    }
    return options_.singleImage() ? buildImage(error) : buildSheet(error);
}

bool SheetBuilder::loadFrames(std::string& error) {
    for (const auto& source : options_.sources) {
        if (source.extension() != ".svg") {
            error = source.string() + ": not an .svg file";
            return false;
        }
        std::optional<SvgFrame> frame = SvgFrame::load(source, error);
        if (!frame) {
            return false;
        }
        frames_.push_back(std::move(*frame));
    }
    // Sorted by name so that the same sources always give the same sheet, whatever order the build lists
    // them.
    std::stable_sort(frames_.begin(), frames_.end(),
                     [](const SvgFrame& a, const SvgFrame& b) { return a.name() < b.name(); });
    // The sort has to come first, because the check compares neighbours only.
    return refuseSharedNames(error);
}

bool SheetBuilder::refuseSharedNames(std::string& error) const {
    for (size_t i = 1; i < frames_.size(); ++i) {
        // Names drop the folder, so a/x.svg and b/x.svg both become x.png and clash.
        if (frames_[i].name() == frames_[i - 1].name()) {
            error = "two frames named \"" + frames_[i].name() + "\": " + frames_[i - 1].file().string() +
                    " and " + frames_[i].file().string();
            return false;
        }
    }
    return true;
}

bool SheetBuilder::buildSheet(std::string& error) {
    std::vector<FrameSize> sizes;
    for (const SvgFrame& frame : frames_) {
        // Kept in the order of frames_, so that places[i] belongs to frames_[i] below.
        sizes.push_back({frame.width(), frame.height()});
    }
    std::optional<Layout> layout = SheetLayout::arrange(sizes);
    if (!layout) {
        // The number repeats SheetLayout::largestSide and must change with it.
        error = "the frames of " + options_.sheetName + " do not fit on one 16384 px sheet";
        return false;
    }
    Surface sheet = transparentImage(layout->width, layout->height, error);
    if (!sheet) {
        return false;
    }
    cairo_t* cr = cairo_create(sheet.get());
    std::vector<PlacedFrame> placed;
    bool drawn = true;
    for (size_t i = 0; i < frames_.size() && drawn; ++i) {
        const PackRect& place = layout->places[i];
        drawn = frames_[i].render(cr, place.x, place.y, error);
        placed.push_back({frames_[i].name(), place});
    }
    cairo_destroy(cr);
    if (!drawn) {
        return false;
    }
    const std::string texture = options_.sheetName + ".png";
    const auto& dir = options_.outputDir;
    // The texture goes first, so a failure here leaves no new frame list describing a picture that
    // was not written.
    if (!ensureParent(dir / texture, error) || !writePicture(sheet.get(), dir / texture, error)) {
        return false;
    }
    AtomicFile plist(dir / (options_.sheetName + ".plist"));
    if (!plist.writeText(AtlasPlist::format(placed, texture, layout->width, layout->height), error) ||
        !plist.commit(error)) {
        return false;
    }
    if (options_.previewFile.empty()) {
        return true;
    }
    // A failed preview fails the run, though the texture and the frame list are already in place.
    return ensureParent(options_.previewFile, error) &&
           SheetPreview::write(sheet.get(), placed, options_.previewFile, error);
}

bool SheetBuilder::buildImage(std::string& error) {
    // front() needs a frame: option parsing lets image mode through only with exactly one source.
    const SvgFrame& frame = frames_.front();
    Surface image = transparentImage(frame.width(), frame.height(), error);
    if (!image) {
        return false;
    }
    cairo_t* cr = cairo_create(image.get());
    bool drawn = frame.render(cr, 0, 0, error);
    cairo_destroy(cr);
    return drawn && ensureParent(options_.imageFile, error) &&
           writePicture(image.get(), options_.imageFile, error);
}

} // namespace tools
