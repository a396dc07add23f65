#pragma once

#include "AtlasPlist.h"
#include "SheetPackOptions.h"
#include "SvgFrame.h"

#include <cairo.h>
#include <filesystem>
#include <string>
#include <vector>

namespace tools {

// Turns the SVG files of one sheet into its texture, its frame list and its preview, or one SVG into a
// plain image.
class SheetBuilder {
public:
    explicit SheetBuilder(SheetPackOptions options);

    bool run(std::string& error);

private:
    bool loadFrames(std::string& error);
    bool refuseSharedNames(std::string& error) const;
    bool buildSheet(std::string& error);
    bool buildImage(std::string& error);
    bool writePicture(cairo_surface_t* image, const std::filesystem::path& target, std::string& error) const;

    SheetPackOptions options_;
    std::vector<SvgFrame> frames_;
};

} // namespace tools
